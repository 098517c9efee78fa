// The XML reader on any bytes, plain or "ZXML": read from memory and from a file, the two
// trees must be the same.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/foundation/debug.h"
#include "core/foundation/xmlnode.h"
#include "core/platform/file.h"

namespace {
// Flattens a tree into one string so that two parses can be compared at once: attributes in square
// brackets, with a quote mark added when the reader reports the value as quoted, then the content
// in braces, then each child in parentheses by recursion.
void Dump(TXmlNode* node, std::string& out) {
    str name, value;
    node->ResetAttributes();
    while (node->GetNextAttribute(&name, &value)) {
        bool quoted = false;
        node->GetAttribute(name.c_str(), &quoted);
        out += std::string("[") + name.c_str() + "=" + value.c_str() + (quoted ? "\"]" : "]");
    }
    out += "{" + std::string(node->GetContent().c_str()) + "}";
    TXmlNode* child = nullptr;
    // The node itself holds the position of the walk, so it is rewound before the loop.
    node->ResetChildren();
    while (node->GetNextChild(&name, &child)) {
        out += "(" + std::string(name.c_str());
        Dump(child, out);
        out += ")";
    }
    node->GetChildContent("a");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetDbgSink([](const char*) {});
    const char* text = reinterpret_cast<const char*>(data);
    TXmlNode fromMemory;
    fromMemory.ParseString(text, size);
    // An empty input may come with a null pointer, so a valid empty text is passed instead.
    TFile::AddMemoryFile("fuzz.xml", size ? text : "", size);
    TXmlNode fromFile;
    fromFile.ParseFile("fuzz.xml");
    std::string a, b;
    Dump(&fromMemory, a);
    Dump(&fromFile, b);
    if (a != b) abort();
    return 0;
}
