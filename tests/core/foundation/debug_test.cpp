/*
 * Checks that debug lines come out whole and in a fixed form, reading them back through a capture
 * object, and that a TMessage recognises its own class id.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/foundation/debug.h"
#include "core/foundation/message.h"
#include "support/test_support.h"

TEST(Debug, LongTextsAreWrittenWhole) {
    kxtest::DbgCapture cap;
    // Long enough that a formatting buffer of a few kilobytes would cut the line.
    std::string big(20000, 'z');
    WriteDbg("%s!", big.c_str());
    ASSERT_EQ(cap.Lines().size(), 1u);
    EXPECT_EQ(cap.Lines()[0], big + "!");
}

TEST(Debug, FailureReporterFormat) {
    kxtest::DbgCapture cap;
    TFailure f;
    f.Failure("boom", 42, "effect.lua");
    EXPECT_EQ(cap.Lines().at(0), "effect.lua(42): boom");
}

TEST(Message, ClassIdentity) {
    TMessage m(TMessage::kSliderValChanged, str("slider"));
    EXPECT_TRUE(m.IsKindOf(TMessage::ClassId()));
    EXPECT_FALSE(m.IsKindOf(TMessage::ClassId() + 1));
    EXPECT_STREQ(m.GetTypeName(), "TMessage");
    EXPECT_EQ(m.mTarget, nullptr);
}
