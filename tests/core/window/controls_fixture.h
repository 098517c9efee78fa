#pragma once
// Controls on the recording renderer, without a platform: pictures are files in a
// sandbox, styles are Lua tables made in a plain script state.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/render/recording_handler.h"
#include "core/script/luatable.h"
#include "core/script/script.h"
#include "core/window/windowstyle.h"
#include "support/image_files.h"

struct ControlsTest : RecordingAssetTest {
    std::unique_ptr<TScript> script;
    std::unique_ptr<TLuaTable> table;

    void SetUp() override {
        RecordingAssetTest::SetUp();
        script = std::make_unique<TScript>();
    }
    void TearDown() override {
        table.reset();
        script.reset();
        RecordingAssetTest::TearDown();
    }
    // A picture of one colour.
    void Picture(const std::string& name, unsigned w, unsigned h, uint8_t r = 200, uint8_t g = 100, uint8_t b = 50) {
        Put(name, kxtest::EncodePng(kxtest::RgbaPng(w, h, r, g, b, 255)));
    }
    // A style of the Lua table the text gives (kept until the next call).
    TWindowStyle Style(const std::string& text) {
        EXPECT_EQ(script->DoLuaString(("return " + text).c_str(), -1, 1), 0) << dbg.Joined();
        table = std::make_unique<TLuaTable>(script->GetLuaState());
        return TWindowStyle(table.get());
    }
};
