/*
 * Turns the float records of live particles into textured quads in a vertex array and hands that
 * array to TRenderer. Draw makes room with Reserve, decides whether texture corners must be
 * written, builds the quads and submits them. The array is static, so what one renderer leaves in
 * it is seen by the next: mVertBufferIndexed tells which corner layout it holds, and mUvWritten
 * how many vertices carry corners other than the default ones. Code that writes vertices or
 * changes the layout has to keep both in step.
 */
#include "core/particles/2dparticlerenderer.h"

#include <algorithm>
#include <array>

#include "core/foundation/color.h"
#include "core/foundation/debug.h"
#include "core/particles/particlemachine.h"
#include "core/platform/platform.h"
#include "core/render/animatedtexture.h"
#include "core/render/renderer.h"
#include "core/render/texture.h"

namespace {
// The corners of a quad around its centre (x, y in quad sizes), and the texture corner
// each one takes (0: left or top, 1: right or bottom). Four corners for the indexed
// form, six (two triangles) for the unindexed one.
const float sOffsets[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}};
// Entry i belongs to entry i of sOffsets, so the two tables must keep the same corner order.
const float sOffsetsI[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
// The triangles take corners 0, 1, 2 and 1, 3, 2 of the indexed table, the same split as the index
// pattern in Reserve.
const float sOffsetsV[6][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f},
                               {0.5f, -0.5f},  {0.5f, 0.5f},  {-0.5f, 0.5f}};
const float sOffsetsVI[6][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 1}};

// The most vertices the shared array may hold: 2^24 of 32 bytes, 512 MB.
constexpr size_t kMaxVerts = size_t(1) << 24;

// The corners of one particle's quad: turned by its up direction, sized by the renderer's
// scale times its own, tinted by its colour with the alpha scaled by alpha. With uv the
// texture corners are written too.
template <int N>
void BuildQuad(TTransformedLitVert* v, const float* p, const TVec2& scale, const TVec3& origin,
               const float (&offsets)[N][2], const float (&selectors)[N][2], const TVec2* uv, float alpha) {
    const float sx = scale.x * p[T2dParticleRenderer::kScale], sy = scale.y * p[T2dParticleRenderer::kScale];
    const float cx = p[T2dParticleRenderer::kPosition] + origin.x, cy = p[T2dParticleRenderer::kPosition + 1] + origin.y;
    const float ux = p[T2dParticleRenderer::kUp], uy = p[T2dParticleRenderer::kUp + 1];
    const float* c = p + T2dParticleRenderer::kColor;
    TColor32 colour(TColor(c[0], c[1], c[2], c[3]));
    // Clamped before the conversion: a draw alpha above 1, below 0 or NaN stays a byte.
    colour.SetAlpha(static_cast<unsigned char>(std::min(ParticleFloatToUnsigned(colour.Alpha() * alpha), 255u)));
    for (int i = 0; i < N; ++i) {
        const float ox = offsets[i][0], oy = offsets[i][1];
        // An up direction of (0, -1) leaves the quad upright: with sizes 32 by 16 the corner
        // (-0.5, -0.5) lands at (cx - 16, cy - 8). With up (1, 0) it is turned a quarter and lands
        // at (cx + 8, cy - 16). The direction is not normalised, so its length scales the quad as
        // well.
        v[i].pos = TVec3(cx - sx * uy * ox - sy * ux * oy, cy - sy * uy * oy + sx * ux * ox, origin.z);
        v[i].diffuse = colour;
        if (uv) v[i].uv = TVec2(selectors[i][0] != 0 ? uv[1].x : uv[0].x, selectors[i][1] != 0 ? uv[1].y : uv[0].y);
    }
}

// A texture's surface size, to which texture coordinates refer (never 0).
TVec2 SurfaceSize(const TTexture& texture) {
    const TTextureData* d = texture.GetData();
    // Without data the size is 1 by 1, so that callers can divide by it.
    if (!d) return TVec2(1, 1);
    return TVec2(static_cast<float>(std::max<uint32_t>(d->mSurfaceWidth, 1)),
                 static_cast<float>(std::max<uint32_t>(d->mSurfaceHeight, 1)));
}
}  // namespace

T2dParticleRenderer::T2dParticleRenderer() {
    mBrokenIndexedVerts = TPlatform::GetConfig("brokenindexedverts", "").to_int() != 0;
    ++mParticleSystems;
}

T2dParticleRenderer::~T2dParticleRenderer() {
    if (--mParticleSystems == 0) FreeArrays();
}

// Leaves mVertBufferIndexed alone: with the size at 0 the next Reserve allocates, and it sets the
// flag itself.
void T2dParticleRenderer::FreeArrays() {
    delete[] mVertBuffer;
    delete[] mIndices;
    mVertBuffer = nullptr;
    mIndices = nullptr;
    mVertBufferSize = 0;
    mUvWritten = 0;
}

// Allocate hands out offsets in call order, so these lines must match EMember and mPrototype: 0,
// 2, 4, 5 and 9.
str T2dParticleRenderer::GetLuaInitString() const {
    return "pPosition = Allocate(2);\npUp = Allocate(2);\npScale = Allocate(1);\npColor = Allocate(4);\n"
           "pFrame = Allocate(1);\n";
}

void T2dParticleRenderer::SetTexture(std::shared_ptr<TTexture> texture) {
    mTexture = std::move(texture);
    // mAnimated shares ownership with mTexture and is null for a plain texture; Draw and MakeQuads
    // choose their path by it.
    mAnimated = mTexture && mTexture->IsKindOf(TAnimatedTexture::ClassId())
                    ? std::static_pointer_cast<TAnimatedTexture>(mTexture)
                    : nullptr;
    // A null texture leaves the former quad size in place.
    if (mTexture) mScale = TVec2(static_cast<float>(mTexture->GetWidth()), static_cast<float>(mTexture->GetHeight()));
}

void T2dParticleRenderer::SetRendererOption(str name, const float (&values)[4]) {
    if (!(name == "blendmode")) return;
    unsigned mode = ParticleFloatToUnsigned(values[0]);
    // Draw casts the stored number to EBlendMode, so a number past the last mode is replaced here.
    if (mode > TRenderer::kBlendMultiply) {
        WriteDbg("T2dParticleRenderer: unknown blend mode %u, blending normally", mode);
        mode = TRenderer::kBlendNormal;
    }
    mBlendMode = mode;
}

// Vertex i gets the default corner for its place in its quad, which depends on the layout;
// mVertBufferIndexed must therefore be set before the call.
void T2dParticleRenderer::ResetCorners(unsigned count) {
    const bool indexed = mVertBufferIndexed;
    for (unsigned i = 0; i < count && i < mVertBufferSize; ++i) {
        const float* s = indexed ? sOffsetsI[i % 4] : sOffsetsVI[i % 6];
        mVertBuffer[i].uv = TVec2(s[0], s[1]);
    }
}

bool T2dParticleRenderer::Reserve(size_t count, unsigned vertsPerParticle) {
    const bool indexed = vertsPerParticle == 4;
    const size_t needed = count * vertsPerParticle;
    if (needed > kMaxVerts) {
        WriteDbg("T2dParticleRenderer: %zu particles are too many to draw", count);
        return false;
    }
    if (needed > mVertBufferSize) {
        // Doubling keeps a slowly growing pool from reallocating each time: 1000 indexed particles
        // need 4000 vertices and get 8000, capped at kMaxVerts.
        const size_t capacity = std::min(needed * 2, kMaxVerts);
        auto* verts = new (std::nothrow) TTransformedLitVert[capacity];
        if (!verts) {
            WriteDbg("T2dParticleRenderer: no memory for %zu vertices", capacity);
            return false;
        }
        // The old arrays go only once the new one exists, so a failed allocation leaves them
        // usable. The indices go too, since their number depends on the capacity.
        FreeArrays();
        mVertBuffer = verts;
        mVertBufferSize = static_cast<unsigned>(capacity);
        for (size_t i = 0; i < capacity; ++i) {
            // BuildQuad does not write rhw or specular, so setting them once per allocation is
            // enough.
            mVertBuffer[i].rhw = 0.5f;
            mVertBuffer[i].specular = TColor32(255, 255, 255, 255);
        }
        // Holding the opposite of the wanted layout makes the next test fail to match, which fills
        // in the corners of the new array.
        mVertBufferIndexed = !indexed;  // the corners are set below
    }
    // Also reached without growth, when a renderer with the other vertex form uses the array. The
    // whole capacity is rewritten, so no custom corners remain and mUvWritten returns to 0.
    if (indexed != mVertBufferIndexed) {
        mVertBufferIndexed = indexed;
        ResetCorners(mVertBufferSize);
        mUvWritten = 0;
    }
    if (indexed && !mIndices) {
        // Every call draws at most kQuadsPerCall quads from its own start in the array, so
        // one run of indices serves them all.
        const unsigned quads = std::min(mVertBufferSize / 4, kQuadsPerCall);
        mIndices = new (std::nothrow) unsigned short[quads * 6];
        if (!mIndices) {
            WriteDbg("T2dParticleRenderer: no memory for %u indices", quads * 6);
            return false;
        }
        // Quad 1 gets 4, 5, 6, 5, 7, 6. The last possible quad, 16383, starts at 65532 and ends at
        // 65535, the largest 16-bit index.
        for (unsigned q = 0; q < quads; ++q) {
            const auto b = static_cast<unsigned short>(4 * q);
            unsigned short* i = mIndices + 6 * q;
            i[0] = b;
            i[1] = static_cast<unsigned short>(b + 1);
            i[2] = static_cast<unsigned short>(b + 2);
            i[3] = static_cast<unsigned short>(b + 1);
            i[4] = static_cast<unsigned short>(b + 3);
            i[5] = static_cast<unsigned short>(b + 2);
        }
    }
    return true;
}

void T2dParticleRenderer::PlainTextureCorners(TVec2* uv1, bool* whole) const {
    TVec2 corner(1, 1);
    if (mTexture && mTexture->GetData()) {
        // The picture sits in the top-left corner of a surface that may be larger (GL pads
        // pictures to powers of two): the corners span the picture only.
        const TTextureData& d = *mTexture->GetData();
        const TVec2 surface = SurfaceSize(*mTexture);
        // A picture of 100 by 60 in a surface of 128 by 64 gives the corner (0.78125, 0.9375).
        // When the sizes are equal the quotient is exactly 1, so the comparison below can be
        // exact.
        corner = TVec2(static_cast<float>(d.mWidth) / surface.x, static_cast<float>(d.mHeight) / surface.y);
    }
    if (uv1) *uv1 = corner;
    if (whole) *whole = corner.x == 1.0f && corner.y == 1.0f;
}

template <int N>
void T2dParticleRenderer::MakeQuad(TTransformedLitVert* verts, const float* particle, const TVec3& origin,
                                   const TVec2* uv, float alpha) const {
    if constexpr (N == 4) BuildQuad(verts, particle, mScale, origin, sOffsets, sOffsetsI, uv, alpha);
    else BuildQuad(verts, particle, mScale, origin, sOffsetsV, sOffsetsVI, uv, alpha);
}

void T2dParticleRenderer::MakeQuad2di(TTransformedLitVert* v, const float* p, const TVec3& o, float a) const {
    MakeQuad<4>(v, p, o, nullptr, a);
}
void T2dParticleRenderer::MakeQuad2d(TTransformedLitVert* v, const float* p, const TVec3& o, float a) const {
    MakeQuad<6>(v, p, o, nullptr, a);
}
void T2dParticleRenderer::MakeQuad2diuv(TTransformedLitVert* v, const float* p, const TVec3& o, const TVec2& uv0,
                                        const TVec2& uv1, float a) const {
    // The temporary array lives until the end of the full statement, so the pointer stays valid
    // throughout the call.
    MakeQuad<4>(v, p, o, std::array<TVec2, 2>{uv0, uv1}.data(), a);
}
void T2dParticleRenderer::MakeQuad2duv(TTransformedLitVert* v, const float* p, const TVec3& o, const TVec2& uv0,
                                       const TVec2& uv1, float a) const {
    MakeQuad<6>(v, p, o, std::array<TVec2, 2>{uv0, uv1}.data(), a);
}

template <int N>
void T2dParticleRenderer::MakeQuads(const float* first, size_t live, int strideFloats, const TVec3& origin,
                                    float alpha, bool writeCorners) const {
    // A plain texture has one pair of corners for all particles, worked out before the loop; an
    // animated one replaces the pair for each particle from its frame's rectangle.
    TVec2 uv[2] = {TVec2(0, 0), TVec2(1, 1)};
    if (!mAnimated) PlainTextureCorners(&uv[1], nullptr);
    const TVec2 surface = mAnimated ? SurfaceSize(*mAnimated) : TVec2(1, 1);
    TTransformedLitVert* v = mVertBuffer;
    const float* p = first;
    for (size_t i = 0; i < live; ++i, p += strideFloats) {
        if (mAnimated) {
            const TRect frame = mAnimated->GetFrameRect(ParticleFloatToInt(p[kFrame]));
            uv[0] = TVec2(static_cast<float>(frame.left) / surface.x, static_cast<float>(frame.top) / surface.y);
            uv[1] = TVec2(static_cast<float>(frame.right) / surface.x, static_cast<float>(frame.bottom) / surface.y);
        }
        MakeQuad<N>(v, p, origin, writeCorners ? uv : nullptr, alpha);
        v += N;
    }
}

void T2dParticleRenderer::Draw(const TVec3& offset, float alpha, const float* first, int live, int strideFloats,
                               int count) {
    // A stride below the prototype size would make the quad builder read past the end of a record.
    if (count <= 0 || live <= 0 || !first || strideFloats < kPrototypeSize) return;
    const bool indexed = !mBrokenIndexedVerts;
    const unsigned perParticle = indexed ? 4 : 6;
    const size_t n = static_cast<size_t>(live);
    // Room is made for the whole pool, not just the live particles, so the array does not have to
    // grow again as the effect fills up.
    if (!Reserve(std::max(static_cast<size_t>(count), n), perParticle)) return;

    TRenderer* renderer = TRenderer::GetInstance();
    renderer->SetTexture(mTexture);
    renderer->SetBlendMode(static_cast<TRenderer::EBlendMode>(mBlendMode));

    bool whole = true;
    if (!mAnimated) PlainTextureCorners(nullptr, &whole);
    // The default corners span the full surface, so they serve only a plain texture whose picture
    // fills it. Then the corner writes are skipped for the whole batch.
    const bool writeCorners = mAnimated || !whole;
    const unsigned used = static_cast<unsigned>(n * perParticle);
    if (!writeCorners && mUvWritten > 0) {
        // An earlier effect wrote its own corners into the shared array.
        ResetCorners(mUvWritten);
        mUvWritten = 0;
    }
    const TVec3 origin(offset.x - 0.5f, offset.y - 0.5f, offset.z);
    if (indexed) MakeQuads<4>(first, n, strideFloats, origin, alpha, writeCorners);
    else MakeQuads<6>(first, n, strideFloats, origin, alpha, writeCorners);
    // Takes the maximum because an earlier effect may have written further: after 400 vertices, a
    // draw of 80 must leave the mark at 400.
    if (writeCorners) mUvWritten = std::max(mUvWritten, used);

    if (indexed) {
        // 40000 particles go out as 16384, 16384 and 7232 quads. Each set starts at its own first
        // vertex, so the indices begin at 0 again.
        for (size_t first = 0; first < n; first += kQuadsPerCall) {
            const auto quads = static_cast<unsigned>(std::min<size_t>(kQuadsPerCall, n - first));
            TVertexSet set(mVertBuffer + first * 4, quads * 4);
            renderer->DrawIndexedVertices(TRenderer::kDrawTriangles, set, mIndices, quads * 6);
        }
    } else {
        TVertexSet set(mVertBuffer, used);
        renderer->DrawVertices(TRenderer::kDrawTriangles, set);
    }
    // The blend mode is renderer state and outlives this call, so it is put back to normal for
    // whatever is drawn next.
    renderer->SetBlendMode(TRenderer::kBlendNormal);
}
