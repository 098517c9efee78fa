// A ".mesh" file of any bytes: a model that loads has only indices of its own vertices.

#include <cstdint>

#include "core/foundation/debug.h"
#include "core/platform/file.h"
#include "core/render/model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetDbgSink([](const char*) {});
    TFile::AddMemoryFile("fuzz.mesh", size ? data : reinterpret_cast<const uint8_t*>(""), size);
    TModel model;
    if (!model.Init("fuzz.mesh")) return 0;
    const TModelData* d = model.GetData();
    if (d->mIndices.size() % 3 != 0) __builtin_trap();
    for (uint16_t index : d->mIndices)
        if (index >= d->mVertices.size()) __builtin_trap();
    return 0;
}
