#pragma once
// A real platform for window tests: temporary folders and resource folder, the settable
// clock, the window manager with its window script (the built-in script included) and a
// screen of 800 x 600. Script files go into the resource folder's "assets".

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/foundation/message.h"
#include "core/platform/event.h"
#include "core/platform/file.h"
#include "core/platform/platform.h"
#include "core/platform/platformdata.h"
#include "core/script/luahelpers.h"
#include "core/window/modalwindow.h"
#include "core/window/screen.h"
#include "core/window/window.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"
#include "support/test_support.h"

namespace kxtest {

struct WindowFixture : ::testing::Test {
    TempDir dir;
    DbgCapture log;
    FakeTimer timer;
    TPlatform* platform = nullptr;
    TWindowManager* wm = nullptr;
    TWindowScript* script = nullptr;
    TScreen* screen = nullptr;
    lua_State* L = nullptr;

    std::filesystem::path oldCwd = std::filesystem::current_path();

    void SetUp() override {
        std::filesystem::create_directories(dir.Path() / "res" / "assets");
        setenv("KESTRELIX_RESOURCE_DIR", (dir / "res").c_str(), 1);
        UseTempFolders(dir);
        TPlatformData::ResetProcessState();
        platform = new TPlatform(new TPlatformData(0, nullptr, false));
        wm = platform->GetWindowManager();
        script = wm->GetScript();
        L = script->GetLuaState();
        if (WantsScreen()) {
            screen = new TScreen();
            wm->SetScreen(screen);
            screen->SetWindowSize(800, 600);
        }
    }
    void TearDown() override {
        delete platform;
        std::filesystem::current_path(oldCwd);  // the platform entered the resource folder
        unsetenv("KESTRELIX_RESOURCE_DIR");
        TPlatformData::ResetProcessState();
    }
    virtual bool WantsScreen() const { return true; }
    // Pushes a new, empty modal window.
    TModalWindow* PushDialog(const char* name = "") {
        auto* m = new TModalWindow();
        m->SetName(name);
        wm->PushModal(m);
        return m;
    }

    void WriteAsset(const std::string& name, const std::string& text) {
        dir.Write("res/assets/" + name, text);
        TFile::ScanForResources();
    }
    // Runs Lua text in the window script; the test fails when it does not run.
    void Run(const std::string& text) { ASSERT_EQ(script->DoLuaString(text.c_str()), 0) << log.Joined(); }
    // The value of a Lua expression as text, evaluated directly on the main state (not
    // handed to a waiting coroutine as DoLuaString would).
    std::string Eval(const std::string& expression) {
        std::string chunk = "return " + expression;
        if (luaL_loadstring(L, chunk.c_str()) != 0 || lua_pcall(L, 0, 1, 0) != 0) {
            std::string error = lua_tostring(L, -1);
            lua_pop(L, 1);
            ADD_FAILURE() << error;
            return "<error>";
        }
        return PopText();
    }
    std::string Global(const char* name) {
        lua_getglobal(L, name);
        return PopText();
    }
    std::string PopText() {
        const char* text = lua_tostring(L, -1);
        std::string value = text ? text
                            : lua_isboolean(L, -1) ? (lua_toboolean(L, -1) ? "true" : "false")
                            : lua_isnil(L, -1)     ? "<nil>"
                                                   : lua_typename(L, lua_type(L, -1));
        lua_pop(L, 1);
        return value;
    }
    // The messages the script has queued ("kind:name " each, oldest first); empties the
    // queue.
    std::string Queue() {
        return Eval("(function() local s = '' for i, m in ipairs(gMessageQueue) do s = s .. m.type .. ':' .. m.name .. ' ' end "
                    "gMessageQueue = {} return s end)()");
    }
    void Event(const TEvent& e) {
        TEvent copy = e;
        wm->HandleEvent(&copy);
    }
    // One pass of the event loop's idle work: the platform's tasks (the script's
    // coroutine), then the window manager's idle event.
    void Pass(uint32_t advance = 0) {
        timer.Advance(advance);
        platform->GetTaskList()->DoAll(TTask::kTaskContextIdle);
        Event(TEvent(TEvent::kIdle));
    }
    void Click(int x, int y) {
        Event(TEvent(TEvent::kMouseDown, 0, x, y));
        Event(TEvent(TEvent::kMouseUp, 0, x, y));
    }
};

// A window that records what reaches it.
class TRecordingWindow : public TWindow {
public:
    explicit TRecordingWindow(std::vector<std::string>* log = nullptr, bool handles = false)
        : mLog(log), mHandles(handles) {}
    bool OnMouseDown(const TPoint& p) override { return Note("down", p); }
    bool OnMouseUp(const TPoint& p) override { return Note("up", p); }
    bool OnKeyDown(char c, unsigned) override { return Note(std::string("key ") + c, TPoint(0, 0)); }
    bool OnMessage(TMessage* m) override {
        if (mLog) mLog->push_back(mName.c_str() + std::string(" msg ") + m->mName.c_str());
        return mTakesMessages;
    }
    void Draw() override {
        if (mLog) mLog->push_back(mName.c_str() + std::string(" draw"));
    }
    bool OnTaskAnimate() override {
        ++mSteps;
        return true;
    }
    bool Note(const std::string& what, const TPoint& p) {
        if (mLog)
            mLog->push_back(mName.c_str() + std::string(" ") + what + " " + std::to_string(p.x) + "," + std::to_string(p.y));
        return mHandles;
    }
    std::vector<std::string>* mLog;
    bool mHandles;
    bool mTakesMessages = false;
    int mSteps = 0;
};

}  // namespace kxtest
