#pragma once
// TWindowScript: the engine's one scripting state for windows. It registers the Lua
// functions through which screens and dialogs are built and driven, keeps the registry of
// window types that scripts may create, delivers window messages to the waiting script
// and holds the movie a script may start. The Lua half of the API, the built-in window
// script, runs in this state when it is created.
//
// The script's coroutine waits for messages inside HandleGetMessage. A message or command
// that arrives while it waits there resumes it; one that arrives while no coroutine is
// suspended is queued in the globals gMessageQueue and gCommandQueue; one that arrives
// while the coroutine is suspended elsewhere (a plain yield) is refused: a command then
// runs at once and the message is deleted.

#include <map>
#include <memory>
#include <vector>

#include "core/foundation/classid.h"
#include "core/script/script.h"

class TWindow;
class TMessage;
class TLuaFunction;
class TFlashHost;

class TWindowScript : public TScript {
public:
    // A new Lua state when `state` is null.
    explicit TWindowScript(lua_State* state = nullptr);
    ~TWindowScript() override;

    bool InjectFunction() override;
    bool Animate() override;

    // --- Called by engine code ----------------------------------------------------------
    // Defines the Lua function of the type's name and maps the name to the class id.
    void AddWindowType(str name, TClassId classId);
    // Hands a message and/or a command to the script; takes the message. True when the
    // script took it.
    bool OnMessage(TMessage* message, TLuaFunction* command);
    // A close request: stops a movie and wakes the waiting script.
    void CloseRequested();
    // The window stack: new windows are made inside its last window.
    void NewModalWindow(TWindow* window);
    void PushWindow(TWindow* window);
    TWindow* GetCurrentWindow() const { return mWindows.empty() ? nullptr : mWindows.back(); }
    size_t WindowStackSize() const { return mWindows.size(); }
    // Drops a window being deleted from the window stack.
    void ForgetWindow(TWindow* window);
    // Sets whether text windows translate their labels; returns the previous setting.
    bool EnableStringTable(bool enable);
    bool IsWaitingForMessage() const { return mWaiting; }

    // --- Bound to Lua (Lua names in the comments where they differ) ---------------------
    void PostChildCreate(TLuaTable* table, str typeName);  // PostCreate
    str GetLabel(str name);
    void RegisterHotkey(str key, str buttonName);  // _RegisterHotkey
    void SetLabel(str name, str text);
    str TagHotKey(str key, str label, str);
    void SetBitmap(str name, str texture, float scale);  // _SetBitmap
    void SetPosition(str name, int x, int y);
    int SetCommand(lua_State* L);
    int StripKeyFromLabel(lua_State* L);
    void SetWindowName(str name);
    void FillRect(TLuaTable* rect, TLuaTable* color);
    unsigned int GetTimer();
    void SelectLayer(int layer);  // DoSelectLayer
    bool EnableWindow(str name, bool enable);
    bool GetButtonToggleState(str name);
    void SetButtonToggleState(str name, bool on);
    void PopWindow();
    void SetFocus(str name);  // RealSetFocus
    bool StringToClipboard(str text);
    void UpdateWindow();
    str PushModal(str name);
    void ClearModalChildren();
    int GetWindowDepth();
    void DoPopModal(str name);
    int HandleGetMessage(lua_State* L);
    int CreateCustomWindow(lua_State* L);  // GenericCreate
    TMessage* CreateCloseMessage();
    int PostWindowMessage(lua_State* L);          // PostMessage
    int PostWindowMessageToParent(lua_State* L);  // PostMessageToParent
    str LookupString(str label, str s1, str s2, str s3, str s4, str s5);  // _GetString
    bool StartMovie(str file, bool flag1, bool flag2);
    bool IsMoviePlaying();
    void StopMovie();
    bool ImageLoaded(str name);
    void DestroyWindow(str name);
    void FitToChildren();  // DoFitToChildren

private:
    int Post(lua_State* L, bool toParent);
    // Pushes a message as a Lua value (a posted message as the value the script posted);
    // false (nothing pushed) for null.
    bool PushMessage(TMessage* message);
    // Appends the value on top of the stack (popped) to the global table of that name.
    void AppendToGlobalTable(const char* name);

    std::vector<TWindow*> mWindows;
    std::map<str, TClassId> mTypes;
    bool mWaiting = false;
    bool mStringTable = false;
    std::unique_ptr<TFlashHost> mMovie;
};

// A new message of that kind and name without target (the Lua CreateNamedMessage).
TMessage* CreateNamedMessage(int type, str name);
