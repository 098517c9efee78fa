/*
 * Loads triangle meshes and shares them by name. Get asks the asset registry first and otherwise
 * builds a model with Init, which reads the mark, the two counts, the vertices and the indices in
 * that order. Restore runs Init again on the stored name.
 */
#include "core/render/model.h"

#include <cstring>

#include "core/foundation/byteorder.h"
#include "core/foundation/debug.h"
#include "core/platform/assetmanager.h"
#include "core/platform/kxfile.h"

namespace {

// n little-endian 16-bit values in one read; values past the end of the file read as 0.
std::vector<uint16_t> ReadU16s(TFile* file, size_t n) {
    std::vector<uint8_t> bytes(n * 2);
    if (n) kx_read(file, bytes.data(), bytes.size());
    std::vector<uint16_t> values(n);
    for (size_t i = 0; i < n; ++i) values[i] = LoadLE16(&bytes[2 * i]);
    return values;
}

}  // namespace

std::shared_ptr<TModel> TModel::Get(str name) {
    TAssetManager* manager = TAssetManager::GetInstance();
    if (std::shared_ptr<TAsset> found = manager->GetAsset(name)) return found->GetCast<TModel>();
    std::shared_ptr<TModel> model = std::make_shared<TModel>();
    if (!model->Init(name.c_str())) return nullptr;
    // Registration comes only after Init succeeds, so a name whose file failed is tried again by
    // the next Get.
    manager->AddAsset(name, model);
    return model;
}

void TModel::Restore() {
    if (!mData) return;
    // The name is copied out because Init first destroys the mData that holds it.
    str name = mData->mName;
    Init(name.c_str());
}

bool TModel::Init(const char* name) {
    mData.reset();
    if (!name || !strstr(name, ".mesh")) return false;
    TFile* file = kx_open(name, 0);
    if (!file) {
        WriteDbg("TModel::Init: Failed to load %s", name);
        return false;
    }
    mData = std::make_unique<TModelData>();
    char magic[4] = {};
    kx_read(file, magic, 4);
    if (memcmp(magic, "TRIS", 4) != 0) {
        WriteDbg("TModel::Init: %s is not a mesh file", name);
        kx_close(file);
        return false;
    }
    const std::vector<uint16_t> counts = ReadU16s(file, 2);
    const unsigned vertexCount = counts[0], triangleCount = counts[1];
    TModelData& d = *mData;
    d.mVertices.assign(vertexCount, TVert());
    const std::vector<uint16_t> values = ReadU16s(file, static_cast<size_t>(vertexCount) * 8);
    for (size_t i = 0; i < vertexCount; ++i) {
        TVert& v = d.mVertices[i];
        float* fields[8] = {&v.pos.x, &v.pos.y, &v.pos.z, &v.normal.x, &v.normal.y, &v.normal.z, &v.uv.x, &v.uv.y};
        // Stored values are signed thousandths: 1500 becomes 1.5, and 65036 is -500 as int16_t and
        // becomes -0.5.
        for (int k = 0; k < 8; ++k) *fields[k] = static_cast<float>(static_cast<int16_t>(values[i * 8 + k]) / 1000.0);
    }
    d.mIndices = ReadU16s(file, static_cast<size_t>(triangleCount) * 3);
    kx_close(file);
    // Indices must stay below the vertex count: with 4 vertices an index of 4 drops the whole
    // model.
    for (uint16_t index : d.mIndices) {
        if (index >= vertexCount) {
            WriteDbg("TModel::Init: %s refers to vertex %u of %u", name, index, vertexCount);
            mData.reset();
            return false;
        }
    }
    d.mName = name;
    return true;
}
