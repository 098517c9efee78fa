// String files on any bytes, plain or "ZXML", then look-ups with placeholders.

#include <cstdint>
#include <list>

#include "core/foundation/debug.h"
#include "core/foundation/stringtable.h"
#include "core/platform/file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetDbgSink([](const char*) {});
    const char* text = reinterpret_cast<const char*>(data);
    TFile::AddMemoryFile("strings.xml", size ? text : "", size);
    TStringTable table;
    table.LoadStringTable("strings.xml");
    table.MergeText(text, size);
    // Labels the seeds use, and one made of the input's first bytes.
    str first(text, size < 6 ? size : 6);
    for (const str& label : {str("A"), str("B"), str("C"), first}) {
        table.GetString(label);
        table.GetString(label, "%A%", "%%", "%B", "x", "");
    }
    std::list<str> flash;
    table.GetFlashStrings(flash);
    return 0;
}
