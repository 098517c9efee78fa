#pragma once
// T2dParticleRenderer: draws every live particle of an effect as a textured quad of
// screen-space vertices, turned by the particle's up direction and tinted by its colour,
// in one indexed draw call per effect. With an animated texture each particle shows the
// frame its pFrame member names.
//
// The vertex and index arrays are shared by all 2D renderers: they grow to twice the
// room the largest pool has needed, never shrink, and are freed with the last renderer.

#include <cstdint>
#include <memory>

#include "core/foundation/str.h"
#include "core/foundation/vector.h"
#include "core/particles/particlerenderer.h"
#include "core/render/vertexset.h"

class TAnimatedTexture;
class TTexture;

class T2dParticleRenderer : public TParticleRenderer {
public:
    // The members every particle starts with, in record order: pPosition (2), pUp (2),
    // pScale (1), pColor (4), pFrame (1).
    static constexpr int kPrototypeSize = 10;
    enum EMember { kPosition = 0, kUp = 2, kScale = 4, kColor = 5, kFrame = 9 };
    // The most quads one indexed draw call takes: their vertex numbers must fit the 16-bit
    // indices. Larger effects are drawn in several calls.
    static constexpr unsigned kQuadsPerCall = 65536 / 4;

    T2dParticleRenderer();
    ~T2dParticleRenderer() override;
    T2dParticleRenderer(const T2dParticleRenderer&) = delete;
    T2dParticleRenderer& operator=(const T2dParticleRenderer&) = delete;

    // Inside a 2D block: draws the live records in order shifted by offset, their alpha
    // scaled by alpha; count (the pool's size) sizes the shared arrays.
    void Draw(const TVec3& offset, float alpha, const float* first, int live, int strideFloats,
              int count) override;
    // A texture also sets the quad size of a particle of scale 1 to the texture's size.
    void SetTexture(std::shared_ptr<TTexture> texture) override;
    // Only "blendmode" is known: values[0] as a TRenderer::EBlendMode.
    void SetRendererOption(str name, const float (&values)[4]) override;
    const float* GetPrototypeParticle() const override { return mPrototype; }
    int GetPrototypeParticleSize() const override { return kPrototypeSize; }
    str GetLuaInitString() const override;

    unsigned GetBlendMode() const { return mBlendMode; }
    const TVec2& GetScale() const { return mScale; }
    const std::shared_ptr<TTexture>& GetTexture() const { return mTexture; }
    // Set from the configuration value "brokenindexedverts": six unindexed vertices per
    // particle instead of four indexed ones.
    bool UsesUnindexedVerts() const { return mBrokenIndexedVerts; }

    // The shared arrays: capacity in vertices, the vertices and the indices.
    static unsigned GetVertBufferSize() { return mVertBufferSize; }
    static const TTransformedLitVert* GetVertBuffer() { return mVertBuffer; }
    static const unsigned short* GetIndices() { return mIndices; }

    // The quad of one particle: 4 corners (indexed forms, ending in i) or 6 (two
    // triangles); the forms ending in uv also write the texture corners, taken from uv0
    // (top left) and uv1 (bottom right); the others keep the ones the array was made with.
    void MakeQuad2di(TTransformedLitVert* verts, const float* particle, const TVec3& origin, float alpha) const;
    void MakeQuad2diuv(TTransformedLitVert* verts, const float* particle, const TVec3& origin, const TVec2& uv0,
                       const TVec2& uv1, float alpha) const;
    void MakeQuad2d(TTransformedLitVert* verts, const float* particle, const TVec3& origin, float alpha) const;
    void MakeQuad2duv(TTransformedLitVert* verts, const float* particle, const TVec3& origin, const TVec2& uv0,
                      const TVec2& uv1, float alpha) const;

private:
    // The quad of one particle with N corners (4 or 6); with uv, its texture corners too.
    template <int N>
    void MakeQuad(TTransformedLitVert* verts, const float* particle, const TVec3& origin, const TVec2* uv,
                  float alpha) const;
    // Builds the quads of the live records into the shared array, N corners each.
    template <int N>
    void MakeQuads(const float* first, size_t live, int strideFloats, const TVec3& origin, float alpha,
                   bool writeCorners) const;
    // Makes room for count particles (twice that when growing); false when the arrays
    // cannot be had.
    bool Reserve(size_t count, unsigned vertsPerParticle);
    static void FreeArrays();
    // Gives the first count vertices the texture corners of their corner selectors again.
    static void ResetCorners(unsigned count);
    // Texture corners of a plain texture: its picture within the surface it sits in.
    void PlainTextureCorners(TVec2* uv1, bool* whole) const;

    unsigned mBlendMode = 0;
    TVec2 mScale{1, 1};
    float mPrototype[kPrototypeSize] = {0, 0, 0, -1, 1, 1, 1, 1, 1, 0};
    std::shared_ptr<TTexture> mTexture;
    std::shared_ptr<TAnimatedTexture> mAnimated;  // mTexture when it is animated
    bool mBrokenIndexedVerts = false;

    static inline int mParticleSystems = 0;
    static inline TTransformedLitVert* mVertBuffer = nullptr;
    static inline unsigned mVertBufferSize = 0;
    static inline bool mVertBufferIndexed = false;  // the layout the array was made for
    // Vertices from the start of the array whose texture corners a uv form has written
    // since they were last set to the corner selectors.
    static inline unsigned mUvWritten = 0;
    static inline unsigned short* mIndices = nullptr;
};
