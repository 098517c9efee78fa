// TWindowScript: construction, the window-type registry, the window stack, and the
// delivery of messages and commands to the script's coroutine.

#include "core/window/windowscript.h"

#include <algorithm>
#include <cstddef>

#include "core/foundation/debug.h"
#include "core/foundation/message.h"
#include "core/platform/flashhost.h"
#include "core/platform/gamestate.h"
#include "core/platform/platform.h"
#include "core/script/lpcd.h"
#include "core/script/luafunction.h"
#include "core/script/luahelpers.h"
#include "core/script/luamessage.h"
#include "core/window/button.h"
#include "core/window/image.h"
#include "core/window/luamessagewrapper.h"
#include "core/window/slider.h"
#include "core/window/text.h"
#include "core/window/textedit.h"
#include "core/window/window.h"

// The built-in window script (screeninit.lua), compiled in.
extern const unsigned char kScreenInitScript[];
extern const std::size_t kScreenInitScriptSize;

namespace {
void RawGetGlobal(lua_State* L, const char* name) {
    lua_pushstring(L, name);
    lua_rawget(L, LUA_GLOBALSINDEX);
}

// Calls the function on top of the stack with no arguments, protected, errors to _ALERT.
void CallProtected(lua_State* L) {
    // The handler must lie below the function: with the function at index 5, _ALERT is pushed at 6
    // and moved to 5, which lua_pcall gets as its handler index. A failed call leaves one error
    // value to pop; the handler is popped either way.
    int function = lua_gettop(L);
    RawGetGlobal(L, "_ALERT");
    lua_insert(L, function);
    if (lua_pcall(L, 0, 0, function) != 0) lua_pop(L, 1);
    lua_pop(L, 1);
}
}  // namespace

TMessage* CreateNamedMessage(int type, str name) { return new TMessage(type, name); }

// The bindings and window types come before the built-in script runs, so its top-level code can
// already use them.
TWindowScript::TWindowScript(lua_State* state) : TScript(state) {
    lua_State* L = mLuaState;
    using W = TWindowScript;
    LPCD::Register(L, "PostCreate", this, &W::PostChildCreate);
    LPCD::Register(L, "GetLabel", this, &W::GetLabel);
    LPCD::Register(L, "_RegisterHotkey", this, &W::RegisterHotkey);
    LPCD::Register(L, "SetLabel", this, &W::SetLabel);
    LPCD::Register(L, "TagHotKey", this, &W::TagHotKey);
    LPCD::Register(L, "_SetBitmap", this, &W::SetBitmap);
    LPCD::Register(L, "SetPosition", this, &W::SetPosition);
    LPCD::Register(L, "SetCommand", this, &W::SetCommand);
    LPCD::Register(L, "StripKeyFromLabel", this, &W::StripKeyFromLabel);
    LPCD::Register(L, "SetWindowName", this, &W::SetWindowName);
    LPCD::Register(L, "FillRect", this, &W::FillRect);
    LPCD::Register(L, "GetTimer", this, &W::GetTimer);
    LPCD::Register(L, "GetConfig", &TPlatform::GetConfig);
    LPCD::Register(L, "IsEnabled", &TPlatform::IsEnabled);
    LPCD::Register(L, "DoSelectLayer", this, &W::SelectLayer);
    LPCD::Register(L, "EnableWindow", this, &W::EnableWindow);
    LPCD::Register(L, "GetButtonToggleState", this, &W::GetButtonToggleState);
    LPCD::Register(L, "SetButtonToggleState", this, &W::SetButtonToggleState);
    LPCD::Register(L, "PopWindow", this, &W::PopWindow);
    LPCD::Register(L, "RealSetFocus", this, &W::SetFocus);
    LPCD::Register(L, "StringToClipboard", this, &W::StringToClipboard);
    LPCD::Register(L, "UpdateWindow", this, &W::UpdateWindow);
    LPCD::Register(L, "PushModal", this, &W::PushModal);
    LPCD::Register(L, "ClearModalChildren", this, &W::ClearModalChildren);
    LPCD::Register(L, "GetWindowDepth", this, &W::GetWindowDepth);
    LPCD::Register(L, "DoPopModal", this, &W::DoPopModal);
    LPCD::Register(L, "HandleGetMessage", this, &W::HandleGetMessage);
    LPCD::Register(L, "GenericCreate", this, &W::CreateCustomWindow);
    LPCD::Register(L, "CreateNamedMessage", &CreateNamedMessage);
    LPCD::Register(L, "CreateCloseMessage", this, &W::CreateCloseMessage);
    LPCD::Register(L, "PostMessage", this, &W::PostWindowMessage);
    LPCD::Register(L, "PostMessageToParent", this, &W::PostWindowMessageToParent);
    LPCD::Register(L, "_GetString", this, &W::LookupString);
    LPCD::Register(L, "StartMovie", this, &W::StartMovie);
    LPCD::Register(L, "IsMoviePlaying", this, &W::IsMoviePlaying);
    LPCD::Register(L, "StopMovie", this, &W::StopMovie);
    LPCD::Register(L, "ImageLoaded", this, &W::ImageLoaded);
    LPCD::Register(L, "DestroyWindow", this, &W::DestroyWindow);
    LPCD::Register(L, "DoFitToChildren", this, &W::FitToChildren);
    TGameState::RegisterLuaFunctions(L);

    AddWindowType("Slider", TSlider::ClassId());
    AddWindowType("Bitmap", TImage::ClassId());
    AddWindowType("Button", TButton::ClassId());
    AddWindowType("Text", TText::ClassId());
    AddWindowType("TextEdit", TTextEdit::ClassId());
    AddWindowType("Window", TWindow::ClassId());
    PushMessageMetatable(L);
    lua_pop(L, 1);

    const char* source = reinterpret_cast<const char*>(kScreenInitScript);
    // luaL_loadbuffer only compiles: it leaves either the chunk, which CallProtected runs and
    // removes, or an error message to report and pop. Construction goes on either way.
    if (luaL_loadbuffer(L, source, kScreenInitScriptSize, "gScreenInit") == 0) {
        CallProtected(L);
    } else {
        Alert(lua_tostring(L, -1));
        lua_pop(L, 1);
    }
}

// The collection runs while the members still exist, for finalizers that reach back into this
// object.
TWindowScript::~TWindowScript() {
    StopMovie();
    lua_gc(mLuaState, LUA_GCCOLLECT, 0);
    mTypes.clear();
    mWindows.clear();
}

// --- Types and the window stack --------------------------------------------------------------

void TWindowScript::AddWindowType(str name, TClassId classId) {
    // For the name Text this defines Text( table ), which calls Creating, sets table.typename to
    // 'Text' and returns a closure; DoWindow runs only when that is called. CreateCustomWindow
    // finds the class id by typename. The name is pasted in as it is, so it must be a valid Lua
    // identifier.
    str text = str::getFormatted(
        "function %s( table )\tCreating( '%s', table );\ttable.typename='%s';\n\treturn function() DoWindow( table ) end end;",
        name.c_str(), name.c_str(), name.c_str());
    DoLuaString(text, -1, 0);
    mTypes[name] = classId;
}

// The stack does not own its windows, so the old entries are dropped, not deleted. After null,
// GetCurrentWindow returns null and CreateCustomWindow makes nothing.
void TWindowScript::NewModalWindow(TWindow* window) {
    mWindows.clear();
    if (window) mWindows.push_back(window);
}

void TWindowScript::PushWindow(TWindow* window) { mWindows.push_back(window); }

// The bottom entry stays, so a surplus call from a script cannot take away the window that new
// ones are made in.
void TWindowScript::PopWindow() {
    if (mWindows.size() > 1) mWindows.pop_back();
}

void TWindowScript::ForgetWindow(TWindow* window) { std::erase(mWindows, window); }

bool TWindowScript::EnableStringTable(bool enable) {
    bool previous = mStringTable;
    mStringTable = enable;
    return previous;
}

// --- Messages and the coroutine --------------------------------------------------------------

void TWindowScript::AppendToGlobalTable(const char* name) {
    // Both ways out pop two values, so the stack ends one lower than it began. With two entries in
    // the table, n is 2 and the value goes to index 3.
    lua_State* L = mLuaState;
    RawGetGlobal(L, name);
    if (!lua_istable(L, -1)) {
        WriteDbg("TWindowScript: %s is not a table; the value is dropped", name);
        lua_pop(L, 2);
        return;
    }
    int n = static_cast<int>(lua_objlen(L, -1));
    lua_pushvalue(L, -2);
    lua_rawseti(L, -2, n + 1);
    lua_pop(L, 2);
}

bool TWindowScript::PushMessage(TMessage* message) {
    if (!message) return false;
    if (TLuaMessageWrapper* wrapper = TLuaMessageWrapper::Cast(message)) {
        wrapper->PushPosted(mLuaState);
        delete wrapper;  // the pushed value keeps the posted message alive
    } else {
        LPCD::Push(mLuaState, message);
    }
    return true;
}

bool TWindowScript::OnMessage(TMessage* message, TLuaFunction* command) {
    lua_State* L = mLuaState;
    int top = lua_gettop(L);
    if (CoroutineActive()) {
        if (!mWaiting) {
            // Suspended elsewhere: a command runs now; the message has nowhere to go.
            if (command) {
                command->Push(L);
                if (lua_isfunction(L, -1)) CallProtected(L);
                lua_settop(L, top);
            }
            delete message;
            return false;
        }
        // The resumed script gets the message first and the command second. A command without a
        // message is therefore preceded by a kCommandOnly message, giving a count of 2; a message
        // alone gives 1.
        if (!PushMessage(message)) LPCD::Push(L, new TMessage(TMessage::kCommandOnly));
        int count = 1;
        if (command) {
            command->Push(L);
            ++count;
        }
        // Cleared before resuming, because the script may reach HandleGetMessage again during
        // Resume and set the flag anew; clearing it afterwards would hide that wait, and the next
        // message would be refused.
        mWaiting = false;
        Resume(count);
        lua_settop(L, top);
        return true;
    }
    if (PushMessage(message)) AppendToGlobalTable("gMessageQueue");
    if (command) {
        command->Push(L);
        AppendToGlobalTable("gCommandQueue");
    }
    lua_settop(L, top);
    return true;
}

int TWindowScript::HandleGetMessage(lua_State* L) {
    if (lua_pushthread(L)) {
        lua_pop(L, 1);
        WriteDbg("HandleGetMessage: only the script's coroutine can wait for a message");
        return 0;
    }
    lua_pop(L, 1);
    if (lua_gettop(L) == 1) SetDelay(static_cast<unsigned>(std::max(LuaNumberTo<int>(lua_tonumber(L, 1)), 0)), true, true, false);
    else Pause();
    mWaiting = true;
    // The stack is emptied so that gYieldResult is the one value yielded. lua_yield has to be the
    // return expression: this function is not continued, and the values given to the next Resume
    // become the results of the script's HandleGetMessage call.
    lua_settop(L, 0);
    RawGetGlobal(L, "gYieldResult");
    return lua_yield(L, 1);
}

// Expects the function on top of the stack. The nil slipped beneath it takes the place of the
// message, so the waiting script sees the same order as in OnMessage: message, then command.
bool TWindowScript::InjectFunction() {
    lua_State* L = mLuaState;
    if (CoroutineActive() && mWaiting) {
        lua_pushnil(L);
        lua_insert(L, -2);
        mWaiting = false;
        return Resume(2) == 0;
    }
    // Suspended outside HandleGetMessage: the next wait for a message runs it.
    AppendToGlobalTable("gCommandQueue");
    return true;
}

bool TWindowScript::Animate() {
    // Cleared first, so that a HandleGetMessage reached inside the base call leaves the flag set.
    mWaiting = false;
    return TScript::Animate();
}

// The movie is gone before the script wakes, so IsMoviePlaying already returns false there. The
// script is resumed without values wherever it was suspended, not just in HandleGetMessage;
// without a movie the request has no effect.
void TWindowScript::CloseRequested() {
    if (!mMovie) return;
    StopMovie();
    if (!CoroutineActive()) return;
    int top = lua_gettop(mLuaState);
    mWaiting = false;
    Resume(0);
    lua_settop(mLuaState, top);
}

// --- Movies ----------------------------------------------------------------------------------

bool TWindowScript::StartMovie(str file, bool flag1, bool flag2) {
    if (file.empty()) return false;
    // An empty name leaves a running movie alone, but any other name stops it, even if the new one
    // then fails to start. The host moves into mMovie only after a successful Start.
    StopMovie();
    auto host = std::make_unique<TFlashHost>(file.c_str());
    if (!host->Start(false, flag1, flag2)) return false;
    mMovie = std::move(host);
    return true;
}

// A movie that has ended by itself stays in mMovie until StopMovie, so both are tested.
bool TWindowScript::IsMoviePlaying() { return mMovie && mMovie->IsPlaying(); }

void TWindowScript::StopMovie() {
    if (!mMovie) return;
    mMovie->Stop();
    mMovie.reset();
}
