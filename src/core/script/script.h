#pragma once
// TScript: one Lua state with the engine's set-up (base, string and table libraries, the
// error reporter _ALERT, DebugOut and DumpTable, file loading through the virtual files)
// and the operations by which engine code runs script files, Lua text and Lua functions.
//
// The coroutine convention: when a chunk or function run through RunFunction returns a
// single function, that function starts at once as the script's coroutine, on a thread of
// its own anchored in the registry. The script is an animated task: each pass of the task
// list that runs it resumes the coroutine once, until it finishes. Engine calls always
// run on the main state, so a bound function may resume the waiting coroutine (a button
// command that runs Lua text while the script waits for a message).

#include <vector>

#include "core/foundation/color.h"
#include "core/foundation/str.h"
#include "core/foundation/task.h"
#include "lua.hpp"

class TLuaTable;

class TScript : public TAnimTask {
public:
    // Opens a new state when `state` is null; the script owns the state either way. The
    // task starts paused and uses the platform timer.
    explicit TScript(lua_State* state = nullptr);
    ~TScript() override;
    TScript(const TScript&) = delete;
    TScript& operator=(const TScript&) = delete;

    void LuaInit();

    // Runs a script file through the compiled cache; true when it ran without error. An
    // empty name or a missing file gives false without a report.
    bool RunScript(str fileName);
    // Runs Lua source, or a compiled chunk held in `text`. A length of -1 means the whole
    // text; results 0 that no result is wanted. Leaves exactly `results` values on the
    // stack (nil after a failure) and returns the Lua status (0 on success).
    int DoLuaString(str text, int length = -1, int results = 0);
    // Calls the function lying below `args` arguments, with the coroutine convention.
    // On success `results` values are left in place of the function and its arguments;
    // on failure the Lua error code is returned (the error went to _ALERT).
    int RunFunction(int args, int results);
    // Resumes the suspended coroutine with the top `args` values of the main state.
    // 0 on success (also when the coroutine yields again).
    int Resume(int args);
    bool Animate() override;
    // True once the script's coroutine has ended with an error (at its start or later): the
    // host program cannot go on with it (RunScript's false covers a file that did not run).
    bool HasFailed() const { return mFailed; }
    // True while the coroutine is suspended inside a yield. The argument is unused.
    bool CoroutineActive(int = 0) const;
    // Called by RunFunction, while the coroutine is suspended, with a closure on top of
    // the stack; true when the closure was handed to the coroutine. This one pops the
    // closure and returns false, so the closure runs at once.
    virtual bool InjectFunction();
    void DeferDeleteTable(TLuaTable* table);

    void SetGlobalString(str name, str value);
    void SetGlobalNumber(str name, double value);
    // 0 when the global is nil or not a number.
    double GetGlobalNumber(str name);
    // The text of the value on top (numbers as Lua writes them), popped.
    str PopString();
    // Entries 1 to 4 of the table on top as red, green, blue, alpha (missing: 0), popped.
    TColor PopColor();

    lua_State* GetLuaState() const { return mLuaState; }
    // The script that owns a state (or one of its threads); null for a foreign state.
    static TScript* FromState(lua_State* L);

    // The bound DebugOut: what scripts print (warnings, table dumps) goes to the debug log,
    // each line as "Lua: <line>".
    void DebugOut(str text);

    // The module search path handed to scripts as LUA_PATH.
    static str mLuaPath;

protected:
    // Calls _ALERT with a message (protected); writes the message itself when _ALERT is
    // not a function.
    void Alert(const char* message);
    // Deletes the tables whose deletion was deferred.
    void DeleteDeferredTables();

    lua_State* mLuaState;

private:
    void SetLuaPath();
    void PushGetClosure();
    // Starts the function on top of the stack as the coroutine (the stack is unchanged).
    void StartCoroutine();
    // Resumes the coroutine with `args` values already on its thread.
    int ResumeThread(int args, const char* failureFormat);
    void ReleaseThread();

    std::vector<TLuaTable*> mDeferredTables;
    lua_State* mThread = nullptr;  // the coroutine, while it is alive
    int mThreadRef = LUA_NOREF;
    bool mSuspended = false;       // the coroutine waits in a yield (else it is running)
    bool mFailed = false;
};
