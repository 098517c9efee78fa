/*
 * Loads labels and texts from spreadsheet XML by searching for tag names rather than parsing, and
 * builds display strings from them. A merge reads the whole file and passes it to MergeText, which
 * unpacks it if needed and stores the first two cells of each row; a later row replaces an earlier
 * one with the same label. GetString expands placeholders in one pass, so text fetched from
 * another label goes in as written, its own placeholders unexpanded.
 */
#include "core/foundation/stringtable.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "core/foundation/debug.h"
#include "core/foundation/xmlnode.h"
#include "core/foundation/xmltoken.h"
#include "core/foundation/zxml.h"
#include "core/platform/kxfile.h"

namespace {
std::unique_ptr<TStringTable>& Instance() {
    static std::unique_ptr<TStringTable> table;
    return table;
}

// The text of the first "<Data" cell in [from, end): everything after the ">" ending its
// start tag up to the next "<", entity-decoded. npos in *next when there is no cell.
str CellText(std::string_view text, size_t from, size_t end, size_t* next) {
    // Cutting the view at the row's end keeps a missing cell from being filled from the next row,
    // while offsets still count from the start of the text.
    std::string_view row = text.substr(0, end);
    size_t cell = row.find("<Data", from);
    size_t open = cell == std::string_view::npos ? cell : row.find('>', cell);
    if (open == std::string_view::npos) {
        *next = std::string_view::npos;
        return str();
    }
    size_t start = open + 1;
    size_t stop = row.find('<', start);
    if (stop == std::string_view::npos) stop = end;
    *next = stop;
    std::string bytes(row.substr(start, stop - start));
    int n = DecodeXmlEntities(bytes.data(), static_cast<int>(bytes.size()), nullptr);
    return str(bytes.data(), static_cast<unsigned long>(n));
}

// Only plain digits count as an argument number; a name such as "1a" is looked up as a label.
bool IsNumeric(const str& name) {
    if (name.empty()) return false;
    for (const char* p = name.c_str(); *p; ++p)
        if (*p < '0' || *p > '9') return false;
    return true;
}
}  // namespace

TStringTable* TStringTable::GetInstance() {
    if (!Instance()) Instance() = std::make_unique<TStringTable>();
    return Instance().get();
}

// Pointers obtained earlier from GetInstance are invalid after this and must be fetched again.
void TStringTable::DestroyInstance() { Instance().reset(); }

bool TStringTable::LoadStringTable(str file) {
    // The old entries go before the file is opened, so a failed load leaves the table empty.
    mEntries.clear();
    return MergeStringTable(file);
}

bool TStringTable::MergeStringTable(str file) {
    TFile* f = kx_open(file.c_str(), kFileRead);
    if (!f) return false;
    kx_seek(f, 0, kSeekEnd);
    long size = kx_tell(f);
    kx_seek(f, 0, kSeekStart);
    std::vector<char> data(size > 0 ? static_cast<size_t>(size) : 0);
    // Shrinks to the bytes really read, so a short read leaves no zero padding to be scanned.
    data.resize(kx_read(f, data.data(), data.size()));
    kx_close(f);
    // Rows are merged before the damage check, which affects only the debug line and not the
    // return value.
    MergeText(data.data(), data.size());
    if (!IsZxml(data.data(), data.size())) {
        // A table that is cut short or garbled still gives its sound rows; the damage is told.
        str damage = TXmlNode::TextDamage(data.data(), data.size());
        std::string_view text(data.data(), data.size());
        size_t lastRow = text.rfind("<Row");
        if (damage.empty() && (lastRow == std::string_view::npos || text.find("</Table>", lastRow) == std::string_view::npos))
            damage = "it ends before the end of its table (cut short?)";
        if (!damage.empty() && TXmlNode::FirstDamageReport(file.c_str()))
            WriteDbg("TStringTable: %s is damaged: %s; the rows that could be read are used", file.c_str(), damage.c_str());
    }
    return true;
}

void TStringTable::MergeText(const char* data, size_t size) {
    // Declared outside the branch because data and the view below point into it until the loop
    // ends.
    TZxmlText inflated;
    if (IsZxml(data, size)) {
        ZxmlInflate(data, size, &inflated);
        data = inflated.bytes.get();
        size = inflated.length;
    }
    std::string_view text(data ? data : "", data ? size : 0);
    for (size_t row = text.find("<Row"); row != std::string_view::npos;) {
        size_t nextRow = text.find("<Row", row + 4);
        size_t end = nextRow == std::string_view::npos ? text.size() : nextRow;
        size_t after = 0;
        str label = CellText(text, row, end, &after);
        // The label's end is where the search for the second cell starts. A row without a second
        // cell adds nothing.
        if (after != std::string_view::npos) mEntries[label] = CellText(text, after, end, &after);
        row = nextRow;
    }
}

const str* TStringTable::Find(const str& label) const {
    auto it = mEntries.find(label);
    return it == mEntries.end() ? nullptr : &it->second;
}

str TStringTable::GetString(str label, unsigned count, str* args) {
    const str* text = Find(label);
    bool ok = text != nullptr;
    str result;
    if (text) {
        const char* p = text->c_str();
        std::string out;
        while (*p) {
            if (*p != '%') {
                out += *p++;
                continue;
            }
            // Signs pair up from left to right, so in "50% of %1%" the name found is " of "; a
            // literal percent sign must be written "%%".
            const char* close = strchr(p + 1, '%');
            if (!close) {
                // An unclosed percent sign is kept with the rest of the text as written.
                WriteDbg("Non-matched percent (%%) escape found in string %s, '%s'", label.c_str(), text->c_str());
                out += p;
                break;
            }
            str name(p + 1, static_cast<unsigned long>(close - p - 1));
            p = close + 1;
            if (name.empty()) {
                out += '%';
            } else if (IsNumeric(name)) {
                // Over nine digits counts as 0 and fails the range check, so strtoul sees only
                // short numbers.
                unsigned long n = name.length() > 9 ? 0 : strtoul(name.c_str(), nullptr, 10);
                if (n < 1 || n > count) {
                    // One bad placeholder discards the whole result at the end, though the scan
                    // continues.
                    ok = false;
                    continue;
                }
                const str& arg = args[n - 1];
                unsigned len = arg.length();
                // An ordinary or empty argument is copied as it is; one that starts with a percent
                // sign must be "%%" or a label reference.
                if (arg.c_str()[0] != '%') {
                    out += arg.c_str();
                } else if (arg == "%%") {
                    out += '%';
                } else if (len >= 3 && arg.c_str()[len - 1] == '%') {
                    // Strips both percent signs: "%NAME%" has length 6, so 4 bytes from index 1
                    // give "NAME".
                    const str* ref = Find(arg.substr(1, static_cast<int>(len) - 2));
                    if (ref) out += ref->c_str();
                    else ok = false;
                } else {
                    ok = false;
                }
            } else {
                const str* ref = Find(name);
                if (ref) out += ref->c_str();
                else ok = false;
            }
        }
        result = str(out.c_str());
    }
    if (!ok) {
        WriteDbg(" ##### : Missing string for label '%s'", label.c_str());
        return str("#####");
    }
    return result;
}

str TStringTable::GetString(str label, str a1, str a2, str a3, str a4, str a5) {
    str args[5] = {a1, a2, a3, a4, a5};
    // The count is 5 even when arguments are omitted, so "%5%" then expands to nothing, while
    // "%6%" gives "#####".
    return GetString(label, 5, args);
}

void TStringTable::GetFlashStrings(std::list<str>& out) {
    bool any = false;
    for (const auto& entry : mEntries) {
        if (strncmp(entry.first.c_str(), "FLASH_", 6) == 0) {
            out.push_back(entry.first);
            any = true;
        }
    }
    if (any) return;
    for (const auto& entry : mEntries) {
        int a = 0, b = 0;
        // One converted number is enough, so "flash1" qualifies without the second part.
        if (sscanf(entry.first.c_str(), "flash%2d_%2d", &a, &b) >= 1) out.push_back(entry.first);
    }
}
