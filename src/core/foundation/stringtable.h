#pragma once
// TStringTable: localised text by label, read from spreadsheet-style XML exports (one
// "<Row" per string, its first "<Data" cell the label, its second the text), plain or in
// the "ZXML" form. Texts take placeholders between percent signs: "%1%" to "%5%" for
// arguments, "%label%" for another label's text, "%%" for a percent sign. A missing label
// or a bad placeholder gives "#####" and a debug line.

#include <list>
#include <map>

#include "core/foundation/str.h"

class TStringTable {
public:
    // The process-wide table (created on first use). The platform loads it at start-up.
    static TStringTable* GetInstance();
    // Deletes the process-wide table; the next GetInstance makes a new, empty one.
    static void DestroyInstance();

    // Empties the table, then merges the file.
    bool LoadStringTable(str file);
    // Adds the file's rows, replacing the texts of labels already present. False when the
    // file cannot be opened.
    bool MergeStringTable(str file);
    // Adds the rows of a string file held in memory (plain or "ZXML").
    void MergeText(const char* data, size_t size);

    str GetString(str label, unsigned count, str* args);
    str GetString(str label, str a1 = str(), str a2 = str(), str a3 = str(), str a4 = str(), str a5 = str());
    // Appends every label that begins with "FLASH_"; only when there is none, every label
    // of the form "flash%2d_%2d".
    void GetFlashStrings(std::list<str>& out);

    size_t Count() const { return mEntries.size(); }

private:
    // Looks a label up; null when it is missing.
    const str* Find(const str& label) const;

    std::map<str, str> mEntries;
};
