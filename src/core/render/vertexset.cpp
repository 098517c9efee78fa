/*
 * Keeps a caller's vertex pointer, its count and a type tag picked by the constructor overload, so
 * that four formats can be read through one untyped pointer.
 */
#include "core/render/vertexset.h"

struct TVertexSet::Block {
    EVertexType type;
    void* verts;
    unsigned count;
};

TVertexSet::TVertexSet(TTransformedLitVert* v, unsigned n) : mBlock(new Block{kTransformedLitVert, v, n}) {}
TVertexSet::TVertexSet(TPreScaledTransformedLitVert* v, unsigned n)
    : mBlock(new Block{kPreScaledTransformedLitVert, v, n}) {}
TVertexSet::TVertexSet(TVert* v, unsigned n) : mBlock(new Block{kVert, v, n}) {}
TVertexSet::TVertexSet(TLitVert* v, unsigned n) : mBlock(new Block{kLitVert, v, n}) {}
TVertexSet::~TVertexSet() { delete mBlock; }

// Only the recorded number changes; the caller's array must hold at least that many vertices.
void TVertexSet::SetCount(unsigned count) { mBlock->count = count; }
unsigned TVertexSet::GetCount() const { return mBlock->count; }
TVertexSet::EVertexType TVertexSet::GetType() const { return mBlock->type; }
const void* TVertexSet::GetData() const { return mBlock->verts; }
