#pragma once
// The shell's tests run on a real platform (temporary folders, the settable clock, the
// window manager with its script and an 800 x 600 screen). Pictures and scripts are
// written into the resource folder by the test itself.

#include <string>

#include "core/render/renderer.h"
#include "core/window/window_fixture.h"
#include "game/shell/screenfader.h"
#include "support/image_files.h"

namespace shelltest {

struct ShellFixture : kxtest::WindowFixture {
    void SetUp() override {
        WindowFixture::SetUp();
        setenv("KX_ALLOW_OFFSCREEN", "1", 1);
        ScreenFader::DestroyInstance();
    }
    void TearDown() override {
        ScreenFader::DestroyInstance();
        ScreenFader::SetNextAction(nullptr);
        WindowFixture::TearDown();
    }
    // A picture of one colour under the asset name (".png" added).
    void WritePicture(const std::string& name, unsigned width = 8, unsigned height = 8) {
        auto bytes = kxtest::EncodePng(kxtest::RgbaPng(width, height, 200, 100, 50, 255));
        dir.Write("res/assets/" + name + ".png", bytes);
        TFile::ScanForResources();
    }
    // A first script whose coroutine waits for messages for ever, as the game's does.
    void StartWaitingScript() {
        WriteAsset("wait.lua", "return function() while true do WaitForMessage() end end");
        ASSERT_TRUE(script->RunScript("wait.lua")) << log.Joined();
        ASSERT_TRUE(script->IsWaitingForMessage());
    }
    std::string TopName() {
        TModalWindow* top = wm->GetTopModalWindow();
        return top ? top->GetName().c_str() : "<none>";
    }
};

}  // namespace shelltest
