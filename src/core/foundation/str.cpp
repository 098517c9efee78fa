/*
 * Manages byte text in heap buffers that several str objects can share, each buffer with a count
 * of its holders. Copying raises the count; the editing methods call Unshare, or install a new
 * buffer through _reserve, before they write, so other holders keep their text. The length is not
 * stored but measured with strlen, so text ends at its first zero byte. The count is a plain
 * integer, so strings sharing a buffer must not be copied or released by two threads at once.
 */
#include "core/foundation/str.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {
const char kEmpty[1] = {0};

bool SameByte(char a, char b, bool ignoreCase) {
    if (!ignoreCase) return a == b;
    // The casts keep bytes of 0x80 and above from reaching toupper as negative values, which it
    // does not accept.
    return toupper(static_cast<unsigned char>(a)) == toupper(static_cast<unsigned char>(b));
}
}  // namespace

str::Rep* str::NewRep(unsigned capacity) {
    Rep* r = new Rep;
    r->capacity = static_cast<int32_t>(std::max(capacity, 16u));
    // Zero-filled, so bytes past a write that did not terminate are still a terminator.
    r->data = static_cast<char*>(calloc(r->capacity, 1));
    r->refs = 1;
    return r;
}

// Leaves no spare room, so appending even one byte to such a buffer allocates a new one. The text
// must not be null.
str::Rep* str::DupRep(const char* text) {
    Rep* r = new Rep;
    r->data = strdup(text);
    r->capacity = static_cast<int32_t>(strlen(text) + 1);
    r->refs = 1;
    return r;
}

str::str(const char* s) : mRep(s ? DupRep(s) : NewRep(16)) {}

// A null s with n above 0 gives a zero-filled buffer of that size, which reads as the empty
// string.
str::str(const char* s, unsigned long n) : mRep(NewRep(static_cast<unsigned>(n + 1))) {
    if (n && s) memcpy(mRep->data, s, n);
    mRep->data[n] = 0;
}

str::str(const str& other) : mRep(other.mRep) {
    if (mRep) ++mRep->refs;
}

str::~str() { Release(); }

// Both calloc and strdup buffers are returned with free, while the Rep itself comes from new.
// Clearing mRep lets the callers install another buffer afterwards.
void str::Release() {
    if (mRep && --mRep->refs == 0) {
        free(mRep->data);
        delete mRep;
    }
    mRep = nullptr;
}

str& str::operator=(const str& other) {
    if (this == &other || mRep == other.mRep) return *this;
    Rep* r = other.mRep;
    if (r) ++r->refs;
    Release();
    mRep = r;
    return *this;
}

str& str::operator=(str&& other) noexcept {
    if (this != &other) {
        Release();
        mRep = other.mRep;
        other.mRep = nullptr;
    }
    return *this;
}

// The temporary is built before the old buffer is released, so s may point into this string's own
// text.
str& str::operator=(const char* s) { return *this = str(s); }

// The copy holds only the text and its terminator, so capacity can shrink: three bytes in a shared
// 16-byte buffer become a copy of capacity 4. Callers therefore check capacity after this call,
// not before. A null rep stays null.
void str::Unshare() {
    if (mRep && mRep->refs > 1) {
        Rep* copy = DupRep(mRep->data);
        Release();
        mRep = copy;
    }
}

unsigned str::length() const { return mRep ? static_cast<unsigned>(strlen(mRep->data)) : 0; }
const char* str::c_str() const { return mRep ? mRep->data : kEmpty; }
int str::to_int() const { return mRep ? atoi(mRep->data) : 0; }
float str::to_float() const { return mRep ? static_cast<float>(atof(mRep->data)) : 0.0f; }
int str::capacity() const { return mRep ? mRep->capacity : 0; }
int str::refs() const { return mRep ? mRep->refs : 0; }

int str::operator[](unsigned i) const {
    if (i >= length()) return 0;
    // Bytes of 0x80 and above come back negative, so 0xC3 gives -61; an index past the end gives
    // 0.
    return static_cast<signed char>(mRep->data[i]);
}

signed char str::compare(const str& other) const {
    if (mRep == other.mRep) return 0;
    // A null rep and an allocated but empty buffer have to compare equal. Past this test a null
    // side is the only empty one, so it sorts first.
    bool meEmpty = length() == 0, otherEmpty = other.length() == 0;
    if (meEmpty && otherEmpty) return 0;
    if (!mRep) return -1;
    if (!other.mRep) return 1;
    int c = strcmp(mRep->data, other.mRep->data);
    return static_cast<signed char>(c < 0 ? -1 : (c > 0 ? 1 : 0));
}

int str::find(char c, unsigned flags, unsigned start) const {
    unsigned len = length();
    if (!mRep || start >= len) return -1;
    bool ic = flags & kFindIgnoreCase;
    if (!(flags & kFindBackwards)) {
        for (unsigned i = start; i < len; ++i)
            if (SameByte(mRep->data[i], c, ic)) return static_cast<int>(i);
    } else {
        // Backwards, start skips bytes at the end: in a text of 5 bytes, start 1 begins at index
        // 3.
        for (int i = static_cast<int>(len - 1 - start); i >= 0; --i)
            if (SameByte(mRep->data[i], c, ic)) return i;
    }
    return -1;
}

int str::find(str needle, unsigned flags, unsigned start) const {
    long len = length();
    if (!mRep || start >= static_cast<unsigned long>(len)) return -1;
    long m = needle.length();
    const char* n = needle.c_str();
    bool ic = flags & kFindIgnoreCase;
    auto matchAt = [&](long p) {
        for (long k = 0; k < m; ++k)
            if (!SameByte(mRep->data[p + k], n[k], ic)) return false;
        return true;
    };
    if (!(flags & kFindBackwards)) {
        // Signed bound: a needle longer than the text has no candidate at all.
        for (long p = start; p < len - m + 1; ++p)
            if (matchAt(p)) return static_cast<int>(p);
    } else {
        // The match must end at least start bytes before the end of the text: for "abc" in
        // "abcabc", start 3 makes index 0 the first candidate.
        for (long p = len - m - static_cast<long>(start); p >= 0; --p)
            if (matchAt(p)) return static_cast<int>(p);
    }
    return -1;
}

str str::substr(unsigned pos, int n) const {
    unsigned len = length();
    unsigned count = 0;
    // The count is limited to what remains: pos 2 and n 10 in "hello" give 3 bytes. A pos at or
    // past the end gives an empty string.
    if (pos < len) count = (n < 0) ? len - pos : std::min<unsigned>(static_cast<unsigned>(n), len - pos);
    str result;
    result.mRep = NewRep(count + 1);
    if (count) memcpy(result.mRep->data, mRep->data + pos, count);
    return result;
}

str str::operator+(char c) const {
    unsigned len = length();
    str result;
    // Room for the added character and the terminator, which the zero-filled buffer already
    // supplies.
    result.mRep = NewRep(len + 2);
    if (len) memcpy(result.mRep->data, mRep->data, len);
    result.mRep->data[len] = c;
    return result;
}

str str::operator+(const str& other) const {
    unsigned l1 = length(), l2 = other.length();
    str result;
    result.mRep = NewRep(l1 + l2 + 1);
    if (l1) memcpy(result.mRep->data, mRep->data, l1);
    if (l2) memcpy(result.mRep->data + l1, other.mRep->data, l2);
    return result;
}

// Installs a new buffer even when the old one is large enough, so afterwards this object is its
// sole holder and earlier data pointers are stale.
void str::_reserve(unsigned n) {
    unsigned len = length();
    // Never below the text it has to hold.
    Rep* r = NewRep(std::max(n, len + 1));
    if (len) memcpy(r->data, mRep->data, len);
    Release();
    mRep = r;
}

str& str::operator+=(const str& other) {
    // Holding the other text keeps its buffer alive while ours is replaced (s += s).
    str keep(other);
    // In s += s the holder above makes the count at least 2, so this moves mRep to a copy while
    // keep still reads the old buffer.
    Unshare();
    unsigned len = length(), olen = keep.length();
    unsigned needed = len + olen + 1;
    if (!mRep || needed > static_cast<unsigned>(mRep->capacity)) _reserve(needed);
    if (olen) memcpy(mRep->data + len, keep.mRep->data, olen);
    mRep->data[len + olen] = 0;
    return *this;
}

str& str::operator+=(char c) { return *this += str(&c, 1); }

str& str::append(const char* s, unsigned long n) { return *this += str(s, n); }

int str::overlay(int pos, const char* src, unsigned n, bool terminate) {
    // A source inside our own buffer is copied first: the buffer may be replaced below.
    str holder;
    if (mRep && src >= mRep->data && src < mRep->data + mRep->capacity) {
        holder = str(src, n);
        src = holder.c_str();
    }
    Unshare();
    if (pos < 0) pos = static_cast<int>(length());
    unsigned needed = static_cast<unsigned>(pos) + n + 1;
    if (!mRep) {
        _reserve(needed);
    } else if (needed > static_cast<unsigned>(mRep->capacity)) {
        // Capacity is at least 1 in both kinds of buffer, so doubling gets there: from 16, a need
        // of 40 gives 64.
        unsigned cap = static_cast<unsigned>(mRep->capacity);
        while (cap < needed) cap *= 2;
        _reserve(cap);
    }
    if (n) memcpy(mRep->data + pos, src, n);
    // Terminating cuts off what followed: "XY" at 1 over "abcde" leaves "aXY", and without it
    // "aXYde".
    if (terminate) mRep->data[pos + n] = 0;
    return pos + static_cast<int>(n);
}

str& str::erase(unsigned pos, int n) {
    Unshare();
    unsigned len = length();
    if (!mRep || pos >= len) return *this;
    if (n < 0 || static_cast<unsigned long>(pos) + static_cast<unsigned>(n) >= len) {
        mRep->data[pos] = 0;
    } else {
        // The extra byte moves the terminator too: erasing 2 bytes at 1 in "hello" moves "lo" and
        // its zero, leaving "hlo".
        memmove(mRep->data + pos, mRep->data + pos + n, len - pos - n + 1);
    }
    return *this;
}

// Both texts are taken by value, so they hold their buffers even when one of them is this very
// string; Unshare then edits a separate copy.
str& str::replace(str what, str with, unsigned flags, unsigned start) {
    // An empty search text matches nowhere in particular: nothing changes.
    if (what.length() == 0) return *this;
    Unshare();
    if (!mRep) return *this;
    unsigned searchFlags = flags & (kFindIgnoreCase | kFindBackwards);
    long fl = what.length(), wl = with.length();
    for (;;) {
        int p = find(what, searchFlags, start);
        if (p < 0) return *this;
        long len = length();
        long d = wl - fl;
        if (d > 0 && len + d + 1 > mRep->capacity) _reserve(static_cast<unsigned>(len + d + 1));
        // Shifts the tail with its terminator before the new text goes in: for "a" to "bb" in
        // "xay", 2 bytes move from index 2 to 3.
        if (d != 0) memmove(mRep->data + p + wl, mRep->data + p + fl, len - p - fl + 1);
        if (wl) memcpy(mRep->data + p, with.c_str(), wl);
        if (!(flags & kReplaceAll)) return *this;
        if (flags & kFindBackwards) {
            // Go on below the match: the next candidate must end at or before p.
            start = static_cast<unsigned>(length() - p);
        } else {
            // Resuming after the inserted text keeps a replacement of "a" by "aa" from matching
            // its own output for ever.
            start = static_cast<unsigned>(p + wl);
        }
    }
}

str& str::downcase() {
    if (!mRep) return *this;
    Unshare();
    for (char* p = mRep->data; *p; ++p) *p = static_cast<char>(tolower(static_cast<unsigned char>(*p)));
    return *this;
}

// The result is complete before the old text is released, so the arguments may include this
// string's own c_str().
str& str::format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    *this = getFormattedV(fmt, args);
    va_end(args);
    return *this;
}

str str::getFormatted(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    str result = getFormattedV(fmt, args);
    va_end(args);
    return result;
}

str str::getFormattedV(const char* fmt, va_list args) {
    char buffer[4096];
    va_list second;
    // The first vsnprintf uses up args, so the second pass for long results needs its own copy.
    va_copy(second, args);
    int n = vsnprintf(buffer, sizeof buffer, fmt, args);
    str result;
    if (n < 0) {
        result = "";
    } else if (n <= 4095) {
        result.mRep = DupRep(buffer);
    } else {
        result.mRep = NewRep(static_cast<unsigned>(n) + 1);
        vsnprintf(result.mRep->data, n + 1, fmt, second);
    }
    va_end(second);
    return result;
}

unsigned str::to_utf32(const char* p) {
    static const unsigned kOffsets[4] = {0x00000000u, 0x00003080u, 0x000E2080u, 0x03C82080u};
    const unsigned char* s = reinterpret_cast<const unsigned char*>(p);
    if (!s || s[0] == 0) return 0;
    unsigned char b = s[0];
    int len;
    if (b < 0xC0) {
        if (b >= 0x80) return 0;  // a stray continuation byte
        len = 1;
    } else if (b < 0xE0) {
        len = 2;
    } else if (b < 0xF0) {
        len = 3;
    } else {
        len = 4;
    }
    unsigned value = b;
    for (int i = 1; i < len; ++i) {
        if (!(s[i] & 0x80)) return 0;  // also stops at the terminator
        // The marker bits are added in with the payload and subtracted at the end as one constant:
        // C3 A9 sums to 0x3169, and less 0x3080 that is 0xE9.
        value = (value << 6) + s[i];
    }
    return value - kOffsets[len - 1];
}

str str::from_utf32(unsigned cpu) {
    int32_t cp = static_cast<int32_t>(cpu);
    char b[4];
    // Inputs of 0x80000000 and above turn negative in the cast and are refused here as well.
    if (cp < 0 || cp > 0x10FFFF) return str("");
    if (cp <= 0x7F) {
        b[0] = static_cast<char>(cp);
        return str(b, 1);
    }
    if (cp <= 0x7FF) {
        b[0] = static_cast<char>(0xC0 | (cp >> 6));
        b[1] = static_cast<char>(0x80 | (cp & 0x3F));
        return str(b, 2);
    }
    if (cp <= 0xFFFF) {
        if (cp == 0xFFFE || cp == 0xFFFF || cp == 0xFEFF) return str("");
        // Four, six and six bits go into the three bytes: 0x20AC becomes E2 82 AC.
        b[0] = static_cast<char>(0xE0 | (cp >> 12));
        b[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        b[2] = static_cast<char>(0x80 | (cp & 0x3F));
        return str(b, 3);
    }
    b[0] = static_cast<char>(0xF0 | (cp >> 18));
    b[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    b[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    b[3] = static_cast<char>(0x80 | (cp & 0x3F));
    return str(b, 4);
}

bool SafeString(str s) {
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(s.c_str()); *p; ++p)
        if (*p >= 0xC0) return false;
    return true;
}

// Hashes the bytes rather than the buffer address, so strings that compare equal hash alike,
// including a null rep and an empty buffer.
size_t std::hash<str>::operator()(const str& s) const noexcept {
    return std::hash<std::string_view>()(std::string_view(s.c_str(), s.length()));
}
