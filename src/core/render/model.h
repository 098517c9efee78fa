#pragma once
// TModel: a triangle mesh asset read from a ".mesh" file: vertices in the layout of TVert
// (position, normal, texture coordinates) and 16-bit triangle indices, shared by name
// through the asset registry. Nothing in the engine draws it; the arrays suit
// TRenderer::DrawIndexedVertices.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/foundation/str.h"
#include "core/platform/asset.h"
#include "core/render/vertexset.h"

struct TModelData {
    std::vector<TVert> mVertices;
    std::vector<uint16_t> mIndices;  // three per triangle, each below the vertex count
    str mName;                       // the file it was read from
};

class TModel : public TAsset {
    KX_ASSET_CLASS(TModel, TAsset)

public:
    TModel() = default;
    // Does nothing: the data stays in memory.
    void Release() override {}
    // Reads the file again when mesh data exists.
    void Restore() override;

    // The registered model of that name, or a new one read from the file; null when it
    // cannot be read.
    static std::shared_ptr<TModel> Get(str name);
    // Reads a ".mesh" file (the extension in lower case). A damaged file (wrong mark,
    // indices beyond the vertices) fails with a debug line.
    bool Init(const char* name);

    const TModelData* GetData() const { return mData.get(); }

private:
    std::unique_ptr<TModelData> mData;
};
