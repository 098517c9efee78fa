#pragma once
// Vertex formats (32 bytes each) and TVertexSet, the handle through which callers hand
// their own vertex arrays to the renderer. The vertices stay the caller's and must outlive
// the draw call.

#include <cstdint>

#include "core/foundation/color.h"
#include "core/foundation/vector.h"

// Type 0: drawn through the current projection, lit, no vertex colour.
struct TVert {
    TVec3 pos;
    TVec3 normal;
    TVec2 uv;
};

// Type 1: drawn through the current projection, unlit, with a vertex colour.
struct TLitVert {
    TVec3 pos;
    uint32_t reserved1 = 0;
    TColor32 diffuse;
    uint32_t reserved2 = 0;
    TVec2 uv;
};

// Type 2: screen pixels relative to the current viewport. rhw and specular are carried
// but not read.
struct TTransformedLitVert {
    TVec3 pos;
    float rhw;  // left unset by the constructor
    TColor32 diffuse;
    TColor32 specular;
    TVec2 uv;
    TTransformedLitVert() : pos(), diffuse(), specular(), uv() {}
};

// Type 3: pixels of the whole display or render target, ignoring the viewport's origin.
struct TPreScaledTransformedLitVert : TTransformedLitVert {};

static_assert(sizeof(TVert) == 32 && sizeof(TLitVert) == 32 && sizeof(TTransformedLitVert) == 32 &&
              sizeof(TPreScaledTransformedLitVert) == 32);

// Four vertices of one colour over {left, top, right, bottom} (top left, top right, bottom
// right, bottom left), for a triangle fan.
template <class V>
void SetQuadVerts(V (&out)[4], float left, float top, float right, float bottom, TColor32 color) {
    const float xs[4] = {left, right, right, left}, ys[4] = {top, top, bottom, bottom};
    for (int i = 0; i < 4; ++i) {
        out[i].pos = TVec3(xs[i], ys[i], 0.1f);
        out[i].diffuse = color;
    }
}

class TVertexSet {
public:
    enum EVertexType : uint32_t { kVert = 0, kLitVert = 1, kTransformedLitVert = 2, kPreScaledTransformedLitVert = 3 };
    static constexpr unsigned kStride = 32;

    TVertexSet(TTransformedLitVert* verts, unsigned count);
    TVertexSet(TPreScaledTransformedLitVert* verts, unsigned count);
    TVertexSet(TVert* verts, unsigned count);
    TVertexSet(TLitVert* verts, unsigned count);
    ~TVertexSet();
    TVertexSet(const TVertexSet&) = delete;
    TVertexSet& operator=(const TVertexSet&) = delete;

    void SetCount(unsigned count);
    unsigned GetCount() const;
    EVertexType GetType() const;
    const void* GetData() const;

private:
    struct Block;
    Block* mBlock;
};
