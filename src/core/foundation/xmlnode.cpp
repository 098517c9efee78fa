#include "core/foundation/xmlnode.h"

#include <cstring>
#include <vector>

#include "core/foundation/debug.h"
#include "core/foundation/getchar.h"
#include "core/foundation/xmltoken.h"
#include "core/foundation/zxml.h"
#include "core/platform/kxfile.h"

namespace {
// Real data files nest a handful of levels; deeper elements are read as content of the
// last level so that no file can exhaust the stack.
const int kMaxDepth = 256;

bool IsSpecialTag(const str& name) {
    return name == "?xml" || name == "!DOCTYPE" || strncmp(name.c_str(), "!--", 3) == 0;
}
}  // namespace

TXmlNode::~TXmlNode() = default;

TXmlNode* TXmlNode::OnOpenTag(const str& name) { return CreateChild(name.c_str()); }

void TXmlNode::OnContent(const str& text, int length) {
    if (length <= 0) return;
    if (static_cast<unsigned>(length) > text.length()) length = static_cast<int>(text.length());
    if (mContentLength != 0) mContentLength = mContent.overlay(mContentLength, " ", 1);
    mContentLength = mContent.overlay(mContentLength, text.c_str(), static_cast<unsigned>(length));
}

void TXmlNode::OnAttribute(const str& name, const str& value, bool quoted) {
    mAttributes.push_back({name, value, quoted});
}

TXmlNode* TXmlNode::CreateChild(const char* name) {
    mChildren.push_back(std::make_unique<TXmlNode>());
    TXmlNode* child = mChildren.back().get();
    child->mName = name;
    return child;
}

void TXmlNode::ParseFile(const char* name) {
    TFile* file = kx_open(name, kFileRead);
    if (!file) return;
    char magic[4];
    if (kx_read(file, magic, 4) == 4 && IsZxml(magic, 4)) {
        long size = file->Size();
        std::vector<char> block(size > 0 ? static_cast<size_t>(size) : 0);
        kx_seek(file, 0, kSeekStart);
        block.resize(kx_read(file, block.data(), block.size()));
        kx_close(file);
        DecompressAndParse(block.data(), block.size());
        return;
    }
    kx_seek(file, 0, kSeekStart);
    TGetCharFile source(file, name);
    Parse(&source);
}

void TXmlNode::ParseString(const char* text) {
    if (text) ParseString(text, strlen(text));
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
    if (!ZxmlInflate(block, size, &text)) return;
    TGetCharString source(text.bytes.get(), text.length);
    Parse(&source);
}

void TXmlNode::Parse(TGetChar* src) {
    bool tooDeep = false;
    ParseLevel(src, 0, &tooDeep);
}

void TXmlNode::ParseLevel(TGetChar* src, int depth, bool* tooDeep) {
    for (;;) {
        bool quoted = false, escaped = false;
        int length = 0;
        str token = kxGetToken(src, &quoted, &escaped, &length);
        if (length == 0) return;
        if (token.c_str()[0] != '<' || escaped) {
            OnContent(token, length);
            continue;
        }
        bool closed = false;
        TXmlNode* child = ParseTag(src, &closed);
        if (child) {
            if (depth < kMaxDepth) {
                child->ParseLevel(src, depth + 1, tooDeep);
            } else if (!*tooDeep) {
                *tooDeep = true;
                WriteDbg("TXmlNode: elements nested deeper than %d levels are read as content", kMaxDepth);
            }
        }
        if (closed) return;
    }
}

TXmlNode* TXmlNode::ParseTag(TGetChar* src, bool* closed) {
    int state = 0;
    TXmlNode* child = nullptr;
    bool special = false;
    str pending;
    for (;;) {
        bool quoted = false, escaped = false;
        int length = 0;
        str token = kxGetToken(src, &quoted, &escaped, &length);
        if (length == 0) {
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
                OnEndTag(token);
                return nullptr;
            }
            return child;
        }
        if (state == 0) {
            if (first == '/') {
                *closed = true;
                OnEndTag(token);
            } else {
                child = OnOpenTag(token);
                special = IsSpecialTag(token);
            }
            state = 1;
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

str TXmlNode::GetChildContent(const char* name) {
    TXmlNode* child = GetChild(name);
    return child ? child->mContent : str("");
}

bool TXmlNode::GetNextChild(str* name, TXmlNode** child) {
    if (mChildCursor >= mChildren.size()) return false;
    TXmlNode* node = mChildren[mChildCursor++].get();
    if (name) *name = node->mName;
    if (child) *child = node;
    return true;
}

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
