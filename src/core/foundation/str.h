#pragma once
// str: the engine's byte string. One pointer to a shared, reference-counted buffer with
// copy-on-write; a null pointer is the empty string. Lengths and indexes count bytes;
// text is UTF-8 by convention.

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <functional>

class str {
public:
    enum : unsigned {
        kFindIgnoreCase = 1,  // compare both sides through toupper
        kReplaceAll = 2,      // replace: go on after the first replacement
        kFindBackwards = 4,   // search from the end; start counts from the end
    };

    str() : mRep(nullptr) {}
    str(const char* s);
    str(const char* s, unsigned long n);
    str(const str& other);
    str(str&& other) noexcept : mRep(other.mRep) { other.mRep = nullptr; }
    ~str();

    str& operator=(const str& other);
    str& operator=(str&& other) noexcept;
    str& operator=(const char* s);

    unsigned length() const;
    bool empty() const { return length() == 0; }
    const char* c_str() const;
    int to_int() const;
    float to_float() const;
    int operator[](unsigned i) const;

    signed char compare(const str& other) const;
    bool operator<(const str& other) const { return compare(other) < 0; }
    bool operator==(const str& other) const { return compare(other) == 0; }
    bool operator!=(const str& other) const { return compare(other) != 0; }
    bool operator==(const char* other) const { return compare(str(other)) == 0; }
    bool operator!=(const char* other) const { return compare(str(other)) != 0; }

    // Index of the first match, or -1.
    int find(char c, unsigned flags = 0, unsigned start = 0) const;
    int find(str needle, unsigned flags = 0, unsigned start = 0) const;
    // n < 0: everything from pos; a count beyond the end is cut to the end.
    str substr(unsigned pos, int n = -1) const;

    str operator+(char c) const;
    str operator+(const str& other) const;

    str& operator+=(const str& other);
    str& operator+=(char c);
    str& append(const char* s, unsigned long n);
    // Writes n bytes at pos (-1: at the end), growing the buffer by doubling; returns pos + n.
    int overlay(int pos, const char* src, unsigned n, bool terminate = true);
    // n < 0: everything from pos.
    str& erase(unsigned pos, int n = -1);
    str& replace(str find, str with, unsigned flags = 0, unsigned start = 0);
    str& downcase();
    str& format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void _reserve(unsigned n);

    // Bytes allocated for the text, terminator included (0 for the null rep).
    int capacity() const;
    // Number of str objects sharing this one's buffer (0 for the null rep).
    int refs() const;

    static str getFormatted(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
    static str getFormattedV(const char* fmt, va_list args);
    static unsigned to_utf32(const char* p);
    static str from_utf32(unsigned cp);

private:
    struct Rep {
        char* data;
        int32_t refs;
        int32_t capacity;
    };

    static Rep* NewRep(unsigned capacity);   // zero-filled buffer of max(capacity, 16)
    static Rep* DupRep(const char* text);    // strdup copy, capacity strlen + 1
    void Release();
    void Unshare();

    Rep* mRep;
};

inline str operator+(const char* a, const str& b) { return str(a) + b; }

// True when s is empty or holds no byte of 0xC0 or above (one byte per character).
bool SafeString(str s);

template <>
struct std::hash<str> {
    size_t operator()(const str& s) const noexcept;
};
