/*
 * Builds a tree of nodes from XML text by recursive descent. ParseLevel reads the content of one
 * element, hands each tag to ParseTag and descends into the child it returns; the virtual handlers
 * receive what was found and by default store it in the node. A parse state shared by all levels
 * collects signs of damage, which only ParseFile turns into a message. ZXML blocks are inflated
 * first and then take the same path. The tree owns its nodes, and callers get plain pointers into
 * it.
 */
#include "core/foundation/xmlnode.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "core/foundation/debug.h"
#include "core/foundation/getchar.h"
#include "core/foundation/xmltoken.h"
#include "core/foundation/zxml.h"
#include "core/platform/file.h"
#include "core/platform/kxfile.h"

namespace {
// Real data files nest a handful of levels; deeper elements are read as content of the
// last level so that no file can exhaust the stack.
const int kMaxDepth = 256;

// The name of the last closing tag read ("/name"), for the check that it closes the element
// it names.
thread_local std::string gClosingName;

// Declarations, processing instructions and comments are leaves, whatever ends them.
bool IsSpecialTag(const str& name) {
    return name.c_str()[0] == '?' || name == "!DOCTYPE" || strncmp(name.c_str(), "!--", 3) == 0;
}

// Takes the bytes of `prefix` when the input continues with them; otherwise the input is
// left as it was.
bool TakePrefix(TGetChar* src, const char* prefix) {
    size_t taken = 0;
    for (; prefix[taken]; ++taken) {
        int c = src->DoGetChar();
        if (c == static_cast<unsigned char>(prefix[taken])) continue;
        // The bytes go back last one first, so they are read again in their old order: for "!-x"
        // against "!--", 'x' is returned first, then '-', then '!'.
        if (c >= 0) src->UngetChar(c);
        while (taken > 0) src->UngetChar(static_cast<unsigned char>(prefix[--taken]));
        return false;
    }
    return true;
}

// Reads raw bytes up to and including `end` (or the end of the input); returns what came
// before it.
std::string ReadUntil(TGetChar* src, const char* end) {
    std::string text;
    size_t n = strlen(end);
    for (int c; (c = src->DoGetChar()) >= 0;) {
        text += static_cast<char>(c);
        // The tail is compared after every byte, so an overlapping start is not missed: "a]]]>"
        // read up to "]]>" gives "a]".
        if (text.size() >= n && text.compare(text.size() - n, n, end) == 0) {
            text.resize(text.size() - n);
            break;
        }
    }
    return text;
}

// Skips a document type's internal subset: `open` brackets are open after the token that
// began it. Quoted text may hold brackets.
void SkipInternalSubset(TGetChar* src, int open) {
    char quote = 0;
    // Stops right after the bracket that brings the count to 0, leaving the tag's '>' for
    // ParseTag. In [ <!ENTITY b "]"> ] the quoted bracket does not count.
    for (int c; open > 0 && (c = src->DoGetChar()) >= 0;) {
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = static_cast<char>(c);
        } else if (c == '[') {
            ++open;
        } else if (c == ']') {
            --open;
        }
    }
}
}  // namespace

TXmlNode::~TXmlNode() = default;

str TXmlNode::TextDamage(const char* p, size_t n) {
    if (n == 0) return str("it is empty");
    for (size_t i = 0; i < n;) {
        unsigned c = static_cast<unsigned char>(p[i]);
        if (c == 0) return str::getFormatted("it holds a zero byte at byte %zu", i);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
            return str::getFormatted("it holds a control character at byte %zu", i);
        size_t more = c < 0x80 ? 0 : c >= 0xF0 && c <= 0xF4 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 && c < 0xE0 ? 1 : 9;
        // Also catches a sequence cut off by the end: with the two bytes E2 82 and n 2, two more
        // bytes are needed and 0 + 2 >= 2. The loop below can then read p[i + k] without passing
        // the end.
        if (more == 9 || i + more >= n) return str::getFormatted("it is not UTF-8 text at byte %zu", i);
        for (size_t k = 1; k <= more; ++k)
            if ((static_cast<unsigned char>(p[i + k]) & 0xC0) != 0x80) return str::getFormatted("it is not UTF-8 text at byte %zu", i);
        i += more + 1;
    }
    return str();
}


TXmlNode* TXmlNode::OnOpenTag(const str& name) { return CreateChild(name.c_str()); }

void TXmlNode::OnContent(const str& text, int length) {
    if (length <= 0) return;
    if (static_cast<unsigned>(length) > text.length()) length = static_cast<int>(text.length());
    // Each piece after the first is set off by a blank, whether a word, character data or text
    // behind a child element: "a<b/>c" gives "a c". mContentLength is the position where the next
    // piece goes.
    if (mContentLength != 0) mContentLength = mContent.overlay(mContentLength, " ", 1);
    mContentLength = mContent.overlay(mContentLength, text.c_str(), static_cast<unsigned>(length));
}

void TXmlNode::OnAttribute(const str& name, const str& value, bool quoted) {
    mAttributes.push_back({name, value, quoted});
}

TXmlNode* TXmlNode::CreateChild(const char* name) {
    // The child is held by pointer, so its address stays valid when the vector grows. It is a
    // plain TXmlNode even when the parent is of a subclass.
    mChildren.push_back(std::make_unique<TXmlNode>());
    TXmlNode* child = mChildren.back().get();
    child->mName = name;
    return child;
}

// A file read again and again, or by several names, says so once: it is known by where it
// lies (a disk file by its full path).
bool TXmlNode::FirstDamageReport(const char* name) {
    static std::mutex lock;
    static std::set<std::string> told;
    str where = TFile::TranslateResource(name, true);
    std::string key = where.empty() ? name : where.c_str();
    // realpath allocates its result, so it is freed here. When it gives null, as for a name that
    // is no disk file, the translated name stays the key.
    if (char* full = realpath(key.c_str(), nullptr)) {
        key = full;
        free(full);
    }
    std::lock_guard<std::mutex> hold(lock);
    return told.insert(key).second;
}

void TXmlNode::ParseFile(const char* name) {
    // Cleared before the open, so that a file that cannot be opened does not keep the damage of
    // the one before.
    mDamage = str();
    TFile* file = kx_open(name, kFileRead);
    if (!file) return;
    long size = file->Size();
    std::vector<char> bytes(size > 0 ? static_cast<size_t>(size) : 0);
    // Cut to what was really read, so a short read leaves no zero bytes at the end to be parsed or
    // taken for damage.
    bytes.resize(kx_read(file, bytes.data(), bytes.size()));
    kx_close(file);
    if (IsZxml(bytes.data(), bytes.size())) {
        DecompressAndParse(bytes.data(), bytes.size());
        return;
    }
    TGetCharString source(bytes.data(), bytes.size());
    TakePrefix(&source, "\xEF\xBB\xBF");
    TParseState state;
    // ParseLevel is called directly, not through Parse, because the state is needed afterwards for
    // the damage check.
    ParseLevel(&source, 0, &state);
    str damage = TextDamage(bytes.data(), bytes.size());
    // Damage in the bytes goes before damage in the structure, which is often only its result; an
    // empty file is thus told as empty and not as holding no element.
    if (damage.empty()) {
        if (state.unclosed) damage = "it ends inside an element (cut short?)";
        else if (!state.mismatch.empty()) damage = str("an element is closed by ") + state.mismatch;
        else if (!state.anyElement) damage = "it holds no element";
    }
    mDamage = damage;
    if (!damage.empty() && FirstDamageReport(name))
        WriteDbg("TXmlNode: %s is damaged: %s; what could be read is used", name, damage.c_str());
}

void TXmlNode::ParseString(const char* text) {
    if (!text) return;
    size_t length = strlen(text);
    // A compressed block holds zero bytes from its header on: its length must be given.
    if (IsZxml(text, length)) {
        WriteDbg("TXmlNode::ParseString: a compressed (ZXML) block needs its size; nothing is read");
        return;
    }
    ParseString(text, length);
}

void TXmlNode::ParseString(const char* text, size_t length) {
    if (!text) return;
    if (IsZxml(text, length)) {
        DecompressAndParse(text, length);
        return;
    }
    TGetCharString source(text, length);
    Parse(&source);
}

void TXmlNode::DecompressAndParse(const char* block, size_t size) {
    TZxmlText text;
    // When nothing can be inflated the node stays as it was.
    if (!ZxmlInflate(block, size, &text)) return;
    TGetCharString source(text.bytes.get(), text.length);
    Parse(&source);
}

void TXmlNode::Parse(TGetChar* src) {
    TakePrefix(src, "\xEF\xBB\xBF");  // a UTF-8 byte-order mark is no text
    TParseState state;
    ParseLevel(src, 0, &state);
}

// Reads the content of this node until its closing tag or the end of the input. The recursion goes
// through the child, so each node's own handlers receive its content.
void TXmlNode::ParseLevel(TGetChar* src, int depth, TParseState* state) {
    for (;;) {
        bool quoted = false, escaped = false;
        int length = 0;
        str token = kxGetToken(src, &quoted, &escaped, &length);
        if (length == 0) {
            if (depth > 0) state->unclosed = true;
            return;
        }
        // A '<' that came from "&lt;" is text and opens no tag; escaped tells the two apart.
        if (token.c_str()[0] != '<' || escaped) {
            OnContent(token, length);
            continue;
        }
        // A comment ends at "-->" and nothing inside it is read; it leaves a "!--" node.
        if (TakePrefix(src, "!--")) {
            // Taken before ParseTag sees it, since the tokenizer would end <!-- a > b --> at the
            // first '>'. The returned node is not descended into.
            OnOpenTag("!--");
            ReadUntil(src, "-->");
            continue;
        }
        // Character data is content as it stands.
        if (TakePrefix(src, "![CDATA[")) {
            // Read past the tokenizer, so blanks and entities stay as written: "a  &amp;" keeps
            // both blanks and the five bytes of the entity.
            std::string text = ReadUntil(src, "]]>");
            OnContent(str(text.data(), static_cast<unsigned long>(text.size())), static_cast<int>(text.size()));
            continue;
        }
        bool closed = false;
        gClosingName.clear();
        TXmlNode* child = ParseTag(src, &closed);
        // Only the first mismatch is kept. In <a><b></a> the node b meets "/a", which gives "</a>
        // for <b>". A node without a name, such as a plain root, has nothing to compare with.
        if (closed && state->mismatch.empty() && !mName.empty() && !gClosingName.empty() &&
            gClosingName != std::string("/") + mName.c_str())
            state->mismatch = str::getFormatted("<%s> for <%s>", gClosingName.c_str(), mName.c_str());
        // Null after a closing tag, a self-closed element or a special tag: there is no content to
        // descend into.
        if (child) {
            state->anyElement = true;
            if (depth < kMaxDepth) {
                child->ParseLevel(src, depth + 1, state);
            } else if (!state->tooDeep) {
                state->tooDeep = true;
                WriteDbg("TXmlNode: elements nested deeper than %d levels are read as content", kMaxDepth);
            }
        }
        if (closed) return;
    }
}

// Reads one tag after its '<'. State 0 expects the tag's name, state 1 an attribute name or the
// end, state 2 the value after '='. For <img src="a.png" alt>, img opens the child, src waits in
// pending until "a.png" completes it, and alt is dropped because no value follows. Returns the
// child whose content comes next, or null.
TXmlNode* TXmlNode::ParseTag(TGetChar* src, bool* closed) {
    int state = 0;
    TXmlNode* child = nullptr;
    bool special = false;
    bool doctype = false;
    str pending;
    for (;;) {
        bool quoted = false, escaped = false;
        int length = 0;
        str token = kxGetToken(src, &quoted, &escaped, &length);
        if (length == 0) {
            // An empty quoted value has length 0 just like the end of the input; quoted tells
            // alt="" from the end.
            if (state == 2 && quoted) {
                if (child) child->OnAttribute(pending, str(""), true);
                pending = "";
                state = 1;
                continue;
            }
            return child;
        }
        char first = escaped ? 0 : token.c_str()[0];
        if (first == '>') {
            if (pending == "/" || pending.c_str()[0] == '?' || special) {
                // A self-closed or special tag reports its end to the parent, with ">" as the
                // token; a closing tag reports it to the node being closed, with "/name".
                OnEndTag(token);
                return nullptr;
            }
            return child;
        }
        if (state == 0) {
            if (first == '/') {
                *closed = true;
                gClosingName = token.c_str();
                OnEndTag(token);
            } else {
                child = OnOpenTag(token);
                special = IsSpecialTag(token);
                doctype = token == "!DOCTYPE";
            }
            state = 1;
        } else if (state == 1 && first == '[' && doctype) {
            int open = 0;
            // The token may hold more than the first bracket: "[]" adds up to 0, and then nothing
            // is skipped.
            for (const char* p = token.c_str(); *p; ++p) open += *p == '[' ? 1 : *p == ']' ? -1 : 0;
            SkipInternalSubset(src, open);
        } else if (state == 1) {
            if (first == '=') {
                state = 2;
            } else {
                pending = token;
            }
        } else {
            if (child) child->OnAttribute(pending, token, quoted);
            pending = "";
            state = 1;
        }
    }
}

TXmlNode* TXmlNode::GetChild(const char* name) {
    for (auto& child : mChildren)
        if (child->mName == name) return child.get();
    return nullptr;
}

// A missing child and an empty one give the same result; GetChild tells them apart.
str TXmlNode::GetChildContent(const char* name) {
    TXmlNode* child = GetChild(name);
    return child ? child->mContent : str("");
}

// The cursor stays at the end once the children are used up, so a second walk needs ResetChildren
// first. Comments and declarations are handed out too.
bool TXmlNode::GetNextChild(str* name, TXmlNode** child) {
    if (mChildCursor >= mChildren.size()) return false;
    TXmlNode* node = mChildren[mChildCursor++].get();
    if (name) *name = node->mName;
    if (child) *child = node;
    return true;
}

// With duplicate names the first one counts. When there is none, *quoted is left untouched, so the
// caller must set it beforehand.
str TXmlNode::GetAttribute(const char* name, bool* quoted) {
    for (const auto& a : mAttributes) {
        if (a.name == name) {
            if (quoted) *quoted = a.quoted;
            return a.value;
        }
    }
    return str("");
}

bool TXmlNode::GetNextAttribute(str* name, str* value) {
    if (mAttributeCursor >= mAttributes.size()) return false;
    const TAttribute& a = mAttributes[mAttributeCursor++];
    if (name) *name = a.name;
    if (value) *value = a.value;
    return true;
}
