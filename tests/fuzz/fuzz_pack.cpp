// A pack file of any bytes: its table is entered into the file map, and every member it
// names is read in both modes, by lines and with seeks.

#include <cstdint>
#include <vector>

#include "core/foundation/debug.h"
#include "core/platform/file.h"
#include "core/platform/flatfile.h"
#include "core/platform/kxfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetDbgSink([](const char*) {});
    TFile::ShutDownFileSystem();
    TFile::AddMemoryFile("fuzz.kxp", size ? data : reinterpret_cast<const uint8_t*>(""), size);
    TFlatFile::ReadFlatFile(TFile::mResourceMap, "fuzz.kxp");
    std::vector<str> names;
    for (const auto& entry : TFile::mResourceMap)
        if (entry.second.c_str()[0] == '@') names.push_back(entry.first);
    char buffer[64];
    for (const str& name : names) {
        for (int mode : {kFileRead, kFileReadText}) {
            TFile* f = kx_open(name.c_str(), mode);
            if (!f) continue;
            while (kx_gets(f, buffer, sizeof buffer)) {
            }
            kx_seek(f, -3, kSeekEnd);
            kx_ungetc(f);
            kx_read(f, buffer, sizeof buffer);
            kx_seek(f, -1, kSeekStart);
            kx_getc(f);
            kx_close(f);
        }
    }
    return 0;
}
