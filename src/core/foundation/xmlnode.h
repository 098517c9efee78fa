#pragma once
// TXmlNode: a small, forgiving XML reader for the data files. It never rejects input:
// element content is kept as words joined by single blanks, the five named entities and
// character references (decimal and hexadecimal, as UTF-8) are decoded, a closing tag
// closes the current element whatever its name, and declarations, processing
// instructions and comments become childless children ("?xml", "!DOCTYPE", "!--"). A
// comment ends at "-->" with nothing inside it read, character data (CDATA) is content as
// it stands, a document type's internal subset is skipped and a UTF-8 byte-order mark is
// dropped. Files may also come in the zlib-compressed "ZXML" form.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/foundation/str.h"

class TGetChar;

class TXmlNode {
public:
    TXmlNode() = default;
    virtual ~TXmlNode();
    TXmlNode(const TXmlNode&) = delete;
    TXmlNode& operator=(const TXmlNode&) = delete;

    // Handlers the parser calls; a subclass may parse into its own structures.
    virtual TXmlNode* OnOpenTag(const str& name);
    virtual void OnEndTag(const str&) {}
    virtual void OnContent(const str& text, int length);
    virtual void OnAttribute(const str& name, const str& value, bool quoted);

    // Reads a file by virtual name (plain or "ZXML"); a file that cannot be opened leaves
    // the node unchanged. A file that is plainly damaged (empty, holding zero bytes or
    // bytes that are not UTF-8 text, an element left open at its end or closed by another
    // name, no element at all) gives one debug line naming it; what could be read is kept.
    void ParseFile(const char* name);
    // Why the file of the last ParseFile was found damaged (as in its debug line), or empty
    // when it was whole or could not be opened.
    const str& GetDamage() const { return mDamage; }
    // Reads NUL-terminated text. A compressed block needs the sized form (refused here
    // with a debug line).
    void ParseString(const char* text);
    // Reads length bytes of text or a "ZXML" block.
    void ParseString(const char* text, size_t length);
    // Reads a "ZXML" block of size bytes; a damaged one gives what could be read.
    void DecompressAndParse(const char* block, size_t size);
    // Why bytes are not the text of a data file (empty, a zero byte, a control character,
    // bytes that are not UTF-8), or empty when they may be.
    static str TextDamage(const char* bytes, size_t size);
    // Whether the damage of a data file is to be told now: the first time in the run for
    // the file, by whatever name it is read (several readers take the same file, as
    // "::assets/settings.xml" and "settings.xml").
    static bool FirstDamageReport(const char* name);
    void Parse(TGetChar* src);
    TXmlNode* ParseTag(TGetChar* src, bool* closed);
    TXmlNode* CreateChild(const char* name);

    bool HasChildren() const { return !mChildren.empty(); }
    str GetContent() const { return mContent; }
    str GetName() const { return mName; }
    TXmlNode* GetChild(const char* name);
    str GetChildContent(const char* name);
    void ResetChildren() { mChildCursor = 0; }
    bool GetNextChild(str* name, TXmlNode** child);
    str GetAttribute(const char* name, bool* quoted = nullptr);
    void ResetAttributes() { mAttributeCursor = 0; }
    bool GetNextAttribute(str* name, str* value);

private:
    struct TAttribute {
        str name;
        str value;
        bool quoted;
    };
    // What a parse met that a sound file never holds.
    struct TParseState {
        bool tooDeep = false;
        bool unclosed = false;   // the input ended inside an element
        str mismatch;            // the first element closed by another name
        bool anyElement = false;
    };
    void ParseLevel(TGetChar* src, int depth, TParseState* state);

    str mContent;
    int32_t mContentLength = 0;
    str mName;
    std::vector<std::unique_ptr<TXmlNode>> mChildren;
    size_t mChildCursor = 0;
    std::vector<TAttribute> mAttributes;
    size_t mAttributeCursor = 0;
    str mDamage;
};
