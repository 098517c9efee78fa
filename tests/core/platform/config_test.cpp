/*
 * Checks configuration lookups, settings that affect more than their own key, and the platform
 * timer. The configuration is static state in TPlatform, so the fixture clears it before and after
 * each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/foundation/encrypt.h"
#include "core/foundation/base64.h"
#include "core/platform/platform.h"
#include "core/text/textgraphic.h"
#include "support/test_support.h"

namespace {
struct ConfigTest : ::testing::Test {
    void SetUp() override { TPlatform::ClearConfig(); }
    void TearDown() override { TPlatform::ClearConfig(); }

    static str EncryptString(const char* key, const char* text) {
        TEncrypt e{str(key)};
        // Counts the terminating NUL, so it is encrypted with the text. The first call below,
        // given no buffer, returns the size that the second one fills.
        unsigned n = static_cast<unsigned>(strlen(text)) + 1;
        std::vector<char> out(e.EncryptBinary(text, n, nullptr, 0, true));
        e.EncryptBinary(text, n, out.data(), static_cast<unsigned>(out.size()), true);
        return str(out.data());
    }
};
}  // namespace

TEST_F(ConfigTest, GetNeverInserts) {
    EXPECT_EQ(TPlatform::GetConfig("x", "d"), str("d"));
    // Getting the new default back shows that the first lookup stored nothing.
    EXPECT_EQ(TPlatform::GetConfig("x", ""), str(""));
    TPlatform::SetConfig("x", "5");
    EXPECT_EQ(TPlatform::GetConfig("x", "d"), str("5"));
    EXPECT_EQ(TPlatform::GetConfig("X", "d"), str("d"));  // keys are case-sensitive
}

TEST_F(ConfigTest, IsEnabled) {
    TPlatform::SetConfig("a", "1");
    TPlatform::SetConfig("b", "0");
    TPlatform::SetConfig("c", "yes");
    EXPECT_TRUE(TPlatform::IsEnabled("a"));
    EXPECT_FALSE(TPlatform::IsEnabled("b"));
    EXPECT_FALSE(TPlatform::IsEnabled("c"));
    EXPECT_FALSE(TPlatform::IsEnabled("absent"));
}

TEST_F(ConfigTest, CheatCodeUnlocksOnlyTheMachineItWasMadeFor) {
    const char* key = "Zm9vYmFyYmF6";
    TPlatform::SetConfig(TPlatform::kComputerId, "@B@C@D@E@F@G@H@I");
    TPlatform::SetConfig(kCheatCode, EncryptString(key, "@B@C@D@E@F@G@H@I"));
    EXPECT_EQ(TPlatform::GetConfig(TPlatform::kCheatMode, "absent"), str("absent"));
    // The code already matches the computer id, but the mode stays absent until the key is set
    // too. A code for another id under the same key then reads "0", not absent.
    TPlatform::SetConfig(TPlatform::kEncryptionKey, key);
    EXPECT_EQ(TPlatform::GetConfig(TPlatform::kCheatMode, ""), str("1"));
    TPlatform::SetConfig(kCheatCode, EncryptString(key, "another machine"));
    EXPECT_EQ(TPlatform::GetConfig(TPlatform::kCheatMode, ""), str("0"));
}

TEST_F(ConfigTest, LegacyLineWrapWhateverTheValue) {
    // Cleared first so that only the SetConfig call can have turned the flag on.
    TTextGraphic::mLegacyLineWrap = false;
    TPlatform::SetConfig("legacylinewrap", "0");
    EXPECT_TRUE(TTextGraphic::mLegacyLineWrap);
    TTextGraphic::mLegacyLineWrap = false;
}

TEST(PlatformTimer, MonotonicAndSeam) {
    uint32_t a = TPlatform::Timer();
    uint32_t b = TPlatform::Timer();
    EXPECT_GE(b, a);
    {
        // Replaces the clock until the block ends; later readings are real again.
        kxtest::FakeTimer fake(77);
        EXPECT_EQ(TPlatform::Timer(), 77u);
    }
    EXPECT_GE(TPlatform::Timer(), a);
}
