#include "core/render/model.h"

#include <cstring>

#include "core/foundation/debug.h"
#include "core/platform/assetmanager.h"
#include "core/platform/kxfile.h"

namespace {

// Little-endian 16-bit values; bytes past the end of the file read as 0.
uint16_t ReadU16(TFile* file) {
    uint8_t b[2] = {};
    kx_read(file, b, 2);
    return static_cast<uint16_t>(b[0] | b[1] << 8);
}

}  // namespace

std::shared_ptr<TModel> TModel::Get(str name) {
    TAssetManager* manager = TAssetManager::GetInstance();
    if (std::shared_ptr<TAsset> found = manager->GetAsset(name)) return found->GetCast<TModel>();
    std::shared_ptr<TModel> model = std::make_shared<TModel>();
    if (!model->Init(name.c_str())) return nullptr;
    manager->AddAsset(name, model);
    return model;
}

void TModel::Restore() {
    if (!mData) return;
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
    const unsigned vertexCount = ReadU16(file), triangleCount = ReadU16(file);
    TModelData& d = *mData;
    d.mIndices.assign(static_cast<size_t>(triangleCount) * 3, 0);
    d.mVertices.assign(vertexCount, TVert());
    for (TVert& v : d.mVertices) {
        float* fields[8] = {&v.pos.x, &v.pos.y, &v.pos.z, &v.normal.x, &v.normal.y, &v.normal.z, &v.uv.x, &v.uv.y};
        for (float* f : fields) *f = static_cast<float>(static_cast<int16_t>(ReadU16(file)) / 1000.0);
    }
    for (uint16_t& index : d.mIndices) index = ReadU16(file);
    kx_close(file);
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
