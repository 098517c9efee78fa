#pragma once
// TGameState: the process-wide store of named game-state values (text by name) shared by
// compiled code and scripts. A name written with the prefix "++" counts up; the entry
// "mute" silences the sound and restores it. Scripts reach it through the globals
// GetState, _SetState, QueryMuteGame, QueryRestartMode and QueryJumpToMenu.

#include <functional>

#include "core/foundation/str.h"

struct lua_State;
class TGameStateData;

// A hook consulted by every operation of the store.
class TGameStateHandler {
public:
    virtual ~TGameStateHandler() = default;
    // True: the change is handled, the store does nothing more.
    virtual bool SetState(const char* name, const char* value) = 0;
    // The value to use in place of `value`.
    virtual const char* GetState(const char* name, const char* value) = 0;
    virtual bool QueryRestartMode() = 0;
    virtual bool QueryJumpToMenu() = 0;
    virtual bool QueryMuteGame() = 0;
};

class TGameState {
public:
    static const char* const kMute;

    // The store; created by the first call made while the platform exists, null before.
    static TGameState* GetInstance();
    // Creates the store when there is none (start-up code and tests) and returns it.
    static TGameState* CreateInstance();
    // Deletes the store with its handlers (the platform does this when it goes).
    static void DestroyInstance();
    // Adds a handler, owned by the store from now on.
    static void AddHandler(TGameStateHandler* handler);

    virtual ~TGameState();
    TGameState(const TGameState&) = delete;
    TGameState& operator=(const TGameState&) = delete;

    // The value of a name; a name never set reads as empty text (and is entered so).
    str GetState(str name);
    void SetState(str name, str value);
    void SetState(str name, int value);
    bool QueryMuteGame();
    bool QueryRestartMode();
    bool QueryJumpToMenu();

    // Registers the script globals in a Lua state. They act on whichever store exists
    // when they are called (reading empty text and false when there is none).
    static void RegisterLuaFunctions(lua_State* L);

    // Where the store registers its globals when it is created: the window script's state.
    // Until the window system sets this, nothing is registered at creation.
    static void SetScriptStateSource(std::function<lua_State*()> source);

    // The master volume that "mute" saves and sets. Until the sound system sets this,
    // muting changes no volume.
    struct TVolumeControl {
        std::function<float()> get;
        std::function<void(float)> set;
    };
    static void SetVolumeControl(TVolumeControl control);

private:
    TGameState();
    TGameStateData* mData;
};

// The script's _SetState: creates the store when the platform exists and there is none
// yet, then sets the value.
void SetState(str name, str value);
