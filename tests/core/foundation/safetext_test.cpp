#include <gtest/gtest.h>

#include <string>

#include "core/foundation/safetext.h"

namespace {

// One log line per name, however the name was made: what would break the line, turn it round
// or hide in it is shown as its bytes; the rest of the name reads as it is.
TEST(SafeText, LoggableNameEscapesWhatChangesHowTheLineReads) {
    const struct {
        std::string name, line;
    } cases[] = {
        {"Kitchen/room.png", "Kitchen/room.png"},
        {"Zo\xc3\xab \xc5\x81\xc3\xb3" "d\xc5\xba", "Zo\xc3\xab \xc5\x81\xc3\xb3" "d\xc5\xba"},  // letters stay
        {"a\nb\x7f", "a\\x0ab\\x7f"},
        {"next\xc2\x85line", "next\\xc2\\x85line"},              // U+0085 NEXT LINE
        {"Bo\xe2\x80\xae" "b.png", "Bo\\xe2\\x80\\xaeb.png"},   // U+202E RIGHT-TO-LEFT OVERRIDE
        {"a\xe2\x80\x8b" "b\xe2\x80\xa8" "c\xe2\x80\xa9", "a\\xe2\\x80\\x8bb\\xe2\\x80\\xa8c\\xe2\\x80\\xa9"},
        {"\xef\xbb\xbfname", "\\xef\\xbb\\xbfname"},            // U+FEFF
        {"\xff\xfe" "a", "\\xff\\xfea"},                          // bytes of no character
        {"cut\xe2\x80", "cut\\xe2\\x80"},                         // a character cut short
        {"\xc0\xaf", "\\xc0\\xaf"},                               // an overlong "/"
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},                      // a surrogate
        {"say \"hi\" \\ bye", "say \\x22hi\\x22 \\x5c bye"},     // the line's own quoting
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LoggableName(c.name), c.line);
        for (char ch : LoggableName(c.name)) EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << c.line;
    }
    // A long name is cut, never inside a character.
    EXPECT_EQ(LoggableName(std::string(300, 'x')), std::string(200, 'x') + "...");
    EXPECT_EQ(LoggableName("ab\xc3\xab", 3), "ab...");
    EXPECT_EQ(LoggableName("ab\xc3\xab", 4), "ab\xc3\xab");
}

TEST(SafeText, PlainTextHoldsNoControlOrFormatCharacter) {
    for (const char* text : {"", "Bob", "Zo\xc3\xab", "\xe4\xb8\xad", "\xf0\x9f\x98\x80", "a b"})
        EXPECT_TRUE(IsPlainText(text, std::string(text).size())) << LoggableName(text);
    for (const char* text : {"B\tb", "Bo\xe2\x80\xae" "b", "x\xc2\x85", "\xe2\x81\xa6", "\xc2\xad", "\xff", "\xc3",
                             "\xf4\x90\x80\x80"})
        EXPECT_FALSE(IsPlainText(text, std::string(text).size())) << LoggableName(text);
    EXPECT_FALSE(IsPlainText("a\0b", 3));
}

}  // namespace
