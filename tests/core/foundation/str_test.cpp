/*
 * Checks the reference-counted string str: sharing and copy on write, searching, cutting, changes
 * in place, formatting and UTF-8 conversion. Capacities and holder counts are checked beside the
 * text, since the way a string is made decides the size of its buffer. Null, empty, out-of-range
 * and self-referring arguments must give a definite result.
 */
#include "core/foundation/str.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

TEST(Str, EmptyFormsCompareEqualAndNeverGiveNull) {
    str a, b("");
    EXPECT_TRUE(a == b);
    ASSERT_NE(a.c_str(), nullptr);
    EXPECT_STREQ(a.c_str(), "");
    EXPECT_EQ(str(static_cast<const char*>(nullptr)).capacity(), 16);
    EXPECT_EQ(str("abc").capacity(), 4);        // strdup: exactly length + 1
    EXPECT_EQ(str("abc", 3).capacity(), 16);    // sized by the engine: at least 16
    // Index 3 is the terminator and index 100 lies far past it; both read as 0, so a scan may stop
    // at the first 0 without knowing the length.
    EXPECT_EQ(str("abc")[3], 0);
    EXPECT_EQ(str("abc")[100], 0);
    // 0xC3 is 195, and 195 - 256 = -61. Code that uses a character as a table index has to make it
    // unsigned first.
    EXPECT_EQ(str("\xC3")[0], -61);             // sign-extended
}

TEST(Str, CompareOrdersNullBeforeText) {
    EXPECT_EQ(str().compare(str("a")), -1);
    EXPECT_EQ(str("a").compare(str()), 1);
    EXPECT_LT(str("abc").compare(str("abd")), 0);
    EXPECT_TRUE(str("abc") < str("abd"));
}

// Every changing operation takes a private copy first: the other holder never sees it.
TEST(Str, CopyOnWriteForEveryChangingOperation) {
    struct Case {
        const char* name;
        std::function<void(str&)> change;
    };
    // _reserve by itself leaves the text as it was, so an overlay follows it to show that the
    // reserved buffer is private.
    const Case cases[] = {
        {"+= str", [](str& s) { s += str("x"); }},
        {"+= char", [](str& s) { s += 'x'; }},
        {"append", [](str& s) { s.append("xyz", 2); }},
        {"overlay", [](str& s) { s.overlay(0, "Z", 1, false); }},
        {"erase", [](str& s) { s.erase(1, 1); }},
        {"replace", [](str& s) { s.replace(str("B"), str("X")); }},
        {"downcase", [](str& s) { s.downcase(); }},
        {"format", [](str& s) { s.format("%d", 7); }},
        {"_reserve", [](str& s) { s._reserve(64); s.overlay(0, "Q", 1, false); }},
    };
    for (const auto& c : cases) {
        str original("aBcd");
        str copy(original);
        // Both strings hold one buffer here. The change moves the copy to its own, which brings
        // the count of the original back to 1.
        EXPECT_EQ(original.refs(), 2) << c.name;
        c.change(copy);
        EXPECT_STREQ(original.c_str(), "aBcd") << c.name;
        EXPECT_EQ(original.refs(), 1) << c.name;
        // Makes sure that the operation did something; one without effect would pass the checks
        // above.
        EXPECT_STRNE(copy.c_str(), "aBcd") << c.name;
    }
}

TEST(Str, FindCharForwardAndBackward) {
    str s("abcab");
    EXPECT_EQ(s.find('b'), 1);
    // The search starts at index 2, past the first b, and still returns a position counted from
    // the start of the text.
    EXPECT_EQ(s.find('b', 0, 2), 4);
    EXPECT_EQ(s.find('x', 0, 5), -1);
    EXPECT_EQ(str().find('a'), -1);
    EXPECT_EQ(s.find('B', str::kFindIgnoreCase), 1);
    EXPECT_EQ(s.find('b', str::kFindBackwards), 4);
    // One character is left out at the end, so the search begins at index 3 and misses the b at 4.
    EXPECT_EQ(s.find('b', str::kFindBackwards, 1), 1);  // start counts from the end
}

TEST(Str, FindNeedle) {
    str s("abca");
    EXPECT_EQ(s.find(str("a"), str::kFindBackwards, 0), 3);
    EXPECT_EQ(s.find(str("a"), str::kFindBackwards, 1), 0);
    EXPECT_EQ(s.find(str("CA"), str::kFindIgnoreCase), 2);
    // An empty needle is found at once at the start, whereas replace treats empty search text as
    // nothing to do.
    EXPECT_EQ(s.find(str("")), 0);
    EXPECT_EQ(s.find(str("abcabc")), -1);  // longer than the text: not found
    EXPECT_EQ(s.find(str("abcabc"), str::kFindBackwards), -1);
    EXPECT_EQ(str("ab").find(str("b"), 0, 2), -1);
}

TEST(Str, SubstrClampsCounts) {
    str s("hello");
    EXPECT_STREQ(s.substr(1, 3).c_str(), "ell");
    EXPECT_STREQ(s.substr(1).c_str(), "ello");
    EXPECT_STREQ(s.substr(1, -7).c_str(), "ello");      // any negative count: to the end
    EXPECT_STREQ(s.substr(3, 1000).c_str(), "lo");
    EXPECT_STREQ(s.substr(9, 2).c_str(), "");
    EXPECT_STREQ(str().substr(0, 2).c_str(), "");
    // However large the count, the buffer has to hold the five characters and their terminator.
    EXPECT_GE(s.substr(0, 1000).capacity(), 6);
}

// A negative count, like one that is too large, erases to the end. A position past the end changes
// nothing, so {9, 1} leaves "hello".
TEST(Str, EraseClampsCounts) {
    struct Case {
        unsigned pos;
        int n;
        const char* expect;
    } cases[] = {{1, 2, "hlo"}, {1, -1, "h"}, {1, -5, "h"}, {2, 100, "he"}, {9, 1, "hello"}, {0, 5, ""}};
    for (const auto& c : cases) {
        str s("hello");
        s.erase(c.pos, c.n);
        EXPECT_STREQ(s.c_str(), c.expect) << c.pos << "," << c.n;
    }
}

TEST(Str, AppendToItselfDoublesTheText) {
    str s("abc");
    s += s;
    EXPECT_STREQ(s.c_str(), "abcabc");
    str t("0123456789abcde");  // capacity 16, full
    str shared(t);
    // The text is also the source, and 30 characters with a terminator need 31 bytes. The bytes
    // must therefore still be readable while the string moves to a new buffer, and the second
    // holder must keep the old one.
    t += t;
    EXPECT_STREQ(t.c_str(), "0123456789abcde0123456789abcde");
    EXPECT_STREQ(shared.c_str(), "0123456789abcde");
}

TEST(Str, OverlayGrowsByDoublingAndAcceptsItsOwnBytes) {
    str s("abc");
    // Position -1 stands for the end of the text, so the two bytes land at 3 and 4 and the call
    // returns 5.
    EXPECT_EQ(s.overlay(-1, "xy", 2, true), 5);
    EXPECT_STREQ(s.c_str(), "abcxy");

    str full("0123456789abcd", 14);
    full += 'e';  // 15 bytes in a 16-byte buffer
    ASSERT_EQ(full.capacity(), 16);
    // Sixteen characters and the terminator need 17 bytes, one more than the buffer has, so the
    // capacity doubles.
    full.overlay(-1, "f", 1, true);
    EXPECT_EQ(full.capacity(), 32);
    EXPECT_STREQ(full.c_str(), "0123456789abcdef");

    // The source lies in the buffer that the growth replaces.
    str own("0123456789abcde", 15);
    own.overlay(-1, own.c_str(), 15, true);
    EXPECT_STREQ(own.c_str(), "0123456789abcde0123456789abcde");

    // No terminator written past the old end: the new buffer is zeroed.
    str unterminated("ab");
    unterminated.overlay(10, "z", 1, false);
    EXPECT_STREQ(unterminated.c_str(), "ab");
    str fresh;
    EXPECT_EQ(fresh.overlay(0, "q", 1, false), 1);
    EXPECT_STREQ(fresh.c_str(), "q");
}

// Without kReplaceAll a single match is replaced: the first one, or the last with kFindBackwards,
// as in "aXaYa" to "aXaYcc".
TEST(Str, Replace) {
    struct Case {
        const char* text;
        const char* find;
        const char* with;
        unsigned flags;
        const char* expect;
    } cases[] = {
        {"aXa", "a", "bb", str::kReplaceAll, "bbXbb"},
        {"aXa", "a", "bb", 0, "bbXa"},
        {"aaa", "a", "aa", str::kReplaceAll, "aaaaaa"},          // inserted text is not searched
        {"abcabc", "bc", "", str::kReplaceAll, "aa"},
        {"aXa", "", "zz", str::kReplaceAll, "aXa"},             // empty search text: nothing
        {"", "a", "b", str::kReplaceAll, ""},
        {"aXaYa", "a", "b", str::kReplaceAll | str::kFindBackwards, "bXbYb"},
        {"aXaYa", "a", "cc", str::kFindBackwards, "aXaYcc"},
        {"AxA", "a", "b", str::kReplaceAll | str::kFindIgnoreCase, "bxb"},
        {"path/to/file.png", ".png", ".jpg", 0, "path/to/file.jpg"},
    };
    for (const auto& c : cases) {
        str s(c.text);
        s.replace(str(c.find), str(c.with), c.flags, 0);
        EXPECT_STREQ(s.c_str(), c.expect) << c.text << " " << c.find << " " << c.flags;
    }
    str nul;
    nul.replace(str("a"), str("b"));
    EXPECT_STREQ(nul.c_str(), "");
}

TEST(Str, FormatLongTextComesBackWhole) {
    std::string big(5000, 'q');
    str s;
    s.format("<%s>", big.c_str());
    EXPECT_EQ(s.length(), 5002u);
    EXPECT_EQ(std::string(s.c_str()), "<" + big + ">");
    EXPECT_EQ(str::getFormatted("%d-%s", 4, "x"), str("4-x"));
    // The formatted result is fitted to its text, three characters and a terminator, without the
    // minimum of 16.
    EXPECT_EQ(str::getFormatted("%s", "abc").capacity(), 4);
}

TEST(Str, ConcatAndDowncase) {
    str a("Ab");
    EXPECT_STREQ((a + 'C').c_str(), "AbC");
    // Lowering reaches the ASCII letters alone; changing a byte above 0x7F could break a UTF-8
    // sequence.
    EXPECT_STREQ((a + str("\xC3\x89Z")).downcase().c_str(), "ab\xC3\x89z");  // high bytes unchanged
    EXPECT_EQ(str("12abc").to_int(), 12);
    EXPECT_FLOAT_EQ(str("2.5").to_float(), 2.5f);
    EXPECT_EQ(str().to_int(), 0);
}

// 0 is the answer for a lone continuation byte, a sequence cut short and empty text. A whole
// sequence joins its payload bits: E2 82 AC gives 0x2000 + 0x80 + 0x2C = 0x20AC.
TEST(Str, Utf8Decoding) {
    EXPECT_EQ(str::to_utf32("A"), 0x41u);
    EXPECT_EQ(str::to_utf32("\x80"), 0u);
    EXPECT_EQ(str::to_utf32("\xC3"), 0u);
    EXPECT_EQ(str::to_utf32("\xC3\xA9"), 0xE9u);
    EXPECT_EQ(str::to_utf32("\xE2\x82\xAC"), 0x20ACu);
    EXPECT_EQ(str::to_utf32("\xF0\x9F\x98\x80"), 0x1F600u);
    EXPECT_EQ(str::to_utf32("\xF0\x9F\x98"), 0u);
    EXPECT_EQ(str::to_utf32(""), 0u);
}

// A rejected code point gives an empty string. The surrogate 0xD800 is not rejected but encoded in
// three bytes, so one half of a pair can pass through.
TEST(Str, Utf8EncodingRejects) {
    struct Case {
        unsigned cp;
        const char* bytes;
    } cases[] = {
        {0x41, "A"},         {0xE9, "\xC3\xA9"},     {0xD800, "\xED\xA0\x80"}, {0x1F600, "\xF0\x9F\x98\x80"},
        {0xFFFE, ""},        {0xFFFF, ""},           {0xFEFF, ""},             {0x110000, ""},
        {0xFFFFFFFFu, ""},   {0x80000000u, ""},
    };
    for (const auto& c : cases) EXPECT_STREQ(str::from_utf32(c.cp).c_str(), c.bytes) << std::hex << c.cp;
}

TEST(Str, SafeString) {
    EXPECT_TRUE(SafeString(str("plain")));
    EXPECT_TRUE(SafeString(str()));
    EXPECT_FALSE(SafeString(str("\xC3\xA9")));
    // The lone byte 0x80 passes although the two-byte character above fails, so this is not a test
    // for pure ASCII.
    EXPECT_TRUE(SafeString(str("\x80")));
}
