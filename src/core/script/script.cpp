/*
 * Sets up a Lua state and runs files, text and functions in it, with at most one coroutine alive
 * at a time. RunScript and DoLuaString load a chunk and pass it to RunFunction, which calls it
 * with _ALERT as the error handler and hands a lone returned function to StartCoroutine. From then
 * on Animate resumes that thread through Resume and ResumeThread until it ends. mThread tells
 * whether a coroutine exists and mSuspended whether it is waiting; the code that runs functions
 * depends on the difference.
 */
#include "core/script/script.h"

#include <algorithm>
#include <cstring>

#include "core/foundation/debug.h"
#include "core/platform/file.h"
#include "core/script/lpcd.h"
#include "core/script/luafiles.h"
#include "core/script/luafunction.h"
#include "core/script/luahelpers.h"
#include "core/script/luatable.h"
#include "core/script/scriptcode.h"

str TScript::mLuaPath = "assets/?;?;../?;../../?";

namespace {
const char kScriptKey = 0;  // registry key (its address): the owning TScript

// The indent grows by 2 per level and also ends the recursion in a table that contains itself:
// DumpTable starts at 2, levels 4 to 10 are still written, and 12 gives "...".
const char kDumpTableSource[] = R"lua(
function _Internal_DumpEntry(key, value, indent)
  local text = string.rep(" ", indent) .. tostring(key) .. " -> "
  if type(value) == "table" then
    return text .. "{\n" .. _Internal_DumpTable(value, indent + 2) .. string.rep(" ", indent) .. "}\n"
  end
  return text .. tostring(value) .. "\n\n"
end

function _Internal_DumpTable(t, indent)
  if indent and indent > 10 then return string.rep(" ", indent) .. "...\n" end
  indent = indent or 0
  local text = ""
  table.foreach(t, function(key, value) text = text .. _Internal_DumpEntry(key, value, indent) end)
  return text
end

function DumpTable(t)
  DebugOut("Dump Table: \n" .. _Internal_DumpTable(t, 2))
  _accumulated_table_data = ""
end
)lua";

const char kGetClosureSource[] =
    "function GetClosure( f, ... ) return function() return f( arg[1], arg[2], arg[3], arg[4], arg[5], arg[6] ); end; end";

// The error reporter: the text of its last argument goes to the debug log.
int LuaAlert(lua_State* L) {
    int top = lua_gettop(L);
    const char* text = top > 0 ? lua_tostring(L, top) : "";
    WriteDbg("Lua error: %s", text ? text : "(error object is not a string)");
    return 0;
}

// Lua ends the process once this returns, so the log line is the last trace of the error.
int LuaPanic(lua_State* L) {
    const char* text = lua_tostring(L, -1);
    WriteDbg("Lua panic (unprotected error): %s", text ? text : "?");
    return 0;
}

// The raw read keeps a metatable on the globals from running script code or raising an error here.
void RawGetGlobal(lua_State* L, const char* name) {
    lua_pushstring(L, name);
    lua_rawget(L, LUA_GLOBALSINDEX);
}

// The bytes DoLuaString may read: up to the first zero for source text; the whole buffer
// for a compiled chunk, whose bytes include zeros.
size_t ChunkLength(const str& text, int length) {
    size_t visible = text.length();
    if (length < 0) return visible;
    // A compiled chunk begins with the escape character of LUA_SIGNATURE. For source text the
    // smaller count wins: "return 1" with a length of 100 gives 8.
    bool compiled = text[0] == LUA_SIGNATURE[0];
    size_t held = compiled && text.capacity() > 0 ? static_cast<size_t>(text.capacity() - 1) : visible;
    return std::min(static_cast<size_t>(length), held);
}
}  // namespace

TScript::TScript(lua_State* state) : TAnimTask(nullptr), mLuaState(state ? state : luaL_newstate()) {
    Pause();
    LuaInit();
}

TScript::~TScript() {
    // Deleting a table reference writes to the registry, and so does releasing the thread; both
    // must come before lua_close.
    DeleteDeferredTables();
    ReleaseThread();
    lua_close(mLuaState);
}

void TScript::LuaInit() {
    lua_State* L = mLuaState;
    lua_atpanic(L, LuaPanic);
    for (lua_CFunction open : {luaopen_base, luaopen_string, luaopen_table}) {
        lua_pushcfunction(L, open);
        lua_call(L, 0, 0);
    }
    kxSetMainState(L);
    lua_pushlightuserdata(L, const_cast<char*>(&kScriptKey));
    // Coroutine threads share the registry, so FromState finds this entry from them as well.
    lua_pushlightuserdata(L, this);
    lua_rawset(L, LUA_REGISTRYINDEX);

    lua_pushliteral(L, "_ALERT");
    lua_pushcfunction(L, LuaAlert);
    lua_rawset(L, LUA_GLOBALSINDEX);
    LPCD::Register(L, "DebugOut", this, &TScript::DebugOut);
    kxOpenFileFunctions(L);

    if (luaL_loadbuffer(L, kDumpTableSource, sizeof(kDumpTableSource) - 1, "DumpTable") != 0 || lua_pcall(L, 0, 0, 0) != 0) {
        WriteDbg("TScript: DumpTable: %s", lua_tostring(L, -1));
        lua_pop(L, 1);
    }
    lua_pushliteral(L, "_SCRIPT");
    lua_pushlightuserdata(L, this);
    lua_rawset(L, LUA_GLOBALSINDEX);
}

TScript* TScript::FromState(lua_State* L) {
    if (!L) return nullptr;
    lua_pushlightuserdata(L, const_cast<char*>(&kScriptKey));
    lua_rawget(L, LUA_REGISTRYINDEX);
    // Without an entry the value is nil, for which lua_touserdata gives null.
    auto* script = static_cast<TScript*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return script;
}

void TScript::DebugOut(str text) {
    // One log line per line of text (a table dump spans many); blank lines are left out.
    const char* p = text.c_str();
    while (*p) {
        const char* end = strchr(p, '\n');
        const size_t length = end ? static_cast<size_t>(end - p) : strlen(p);
        if (length > 0) WriteDbg("Lua: %.*s", static_cast<int>(length), p);
        // Steps over the newline too, if there was one; "a\n\nb" is logged as "a" and "b".
        p += length + (end ? 1 : 0);
    }
}

// DoLuaString calls this before each chunk, so a script's own change to LUA_PATH lasts until the
// next call at most.
void TScript::SetLuaPath() { SetGlobalString("LUA_PATH", mLuaPath); }

void TScript::Alert(const char* message) {
    lua_State* L = mLuaState;
    RawGetGlobal(L, "_ALERT");
    if (lua_isfunction(L, -1)) {
        lua_pushstring(L, message);
        if (lua_pcall(L, 1, 0, 0) == 0) return;
    }
    // Exactly one value is on top here: either the _ALERT that is not a function, or the error
    // from the failed call.
    lua_pop(L, 1);
    WriteDbg("Lua error: %s", message);
}

bool TScript::RunScript(str fileName) {
    if (fileName.empty() || !TFile::Exists(fileName)) return false;
    lua_State* L = mLuaState;
    int top = lua_gettop(L);
    str error;
    std::shared_ptr<TScriptCode> code = TScriptCode::Get(fileName, mLuaPath, &error);
    bool ran = false;
    if (code && code->Load(L, fileName.c_str()) == 0) {
        // One result is requested because RunFunction starts a returned function as the coroutine
        // only for a count of 1. The settop below drops that result.
        int status = RunFunction(0, 1);
        ran = status == 0;
        if (!ran) WriteDbg("Failed to run script %s: %d", fileName.c_str(), status);
    } else if (!error.empty()) {
        Alert(error.c_str());
    } else {
        const char* message = lua_tostring(L, -1);
        Alert(message ? message : "cannot load script");
    }
    lua_settop(L, top);
    return ran;
}

int TScript::DoLuaString(str text, int length, int results) {
    lua_State* L = mLuaState;
    int top = lua_gettop(L);
    SetLuaPath();
    const char* chunk = text.c_str();
    int status = luaL_loadbuffer(L, chunk, ChunkLength(text, length), chunk);
    const char* phase = "parsing";
    if (status == 0) {
        phase = "running";
        // Zero wanted results are raised to 1 so that a returned function can still start as the
        // coroutine; the surplus value is removed afterwards.
        status = RunFunction(0, results == 0 ? 1 : results);
        if (status == 0) {
            if (results == 0) lua_settop(L, top);
            return 0;
        }
    }
    if (lua_type(L, -1) == LUA_TSTRING) {
        str message = str::getFormatted("Lua Error: %s\n\twhen %s", lua_tostring(L, -1), phase);
        WriteDbg("DoLuaString %s %s", message.c_str(), chunk);
        RawGetGlobal(L, "LuaErrorMessage");
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
        } else {
            // Protected: an error in the script's own reporter must not end the program.
            int handler = lua_gettop(L);
            RawGetGlobal(L, "_ALERT");
            // The handler has to lie below the function. With LuaErrorMessage at index 5, the
            // insert puts _ALERT at 5 and moves the function to 6, so `handler` now names _ALERT.
            lua_insert(L, handler);
            LPCD::Push(L, message);
            if (lua_pcall(L, 1, 0, handler) != 0) lua_pop(L, 1);
            lua_pop(L, 1);
        }
    }
    lua_settop(L, top);
    // The nils keep the promised number of values, so a caller can pop its results without looking
    // at the status.
    for (int i = 0; i < results; ++i) lua_pushnil(L);
    return status;
}

void TScript::PushGetClosure() {
    lua_State* L = mLuaState;
    RawGetGlobal(L, "GetClosure");
    if (!lua_isnil(L, -1)) return;
    lua_pop(L, 1);
    // Loading and running each leave one error message on failure, so a single pop serves both.
    if (luaL_loadbuffer(L, kGetClosureSource, sizeof(kGetClosureSource) - 1, "GetClosure") != 0 ||
        lua_pcall(L, 0, 0, 0) != 0)
        lua_pop(L, 1);
    RawGetGlobal(L, "GetClosure");
}

int TScript::RunFunction(int args, int results) {
    DeleteDeferredTables();
    lua_State* L = mLuaState;
    if (args < 0 || lua_gettop(L) < args + 1) {
        WriteDbg("TScript::RunFunction: no function below %d arguments", args);
        return LUA_ERRRUN;
    }
    lua_checkstack(L, 4);
    // With f, a, b at 1 to 3 and args 2, base is 1. The inserts give _ALERT, GetClosure, f, a, b,
    // and the call takes three arguments; once _ALERT is removed, the closure stands at 1 where f
    // was.
    if (CoroutineActive() && results <= 1) {
        // Wrap the call in a closure of no arguments and offer it to the waiting coroutine.
        int base = lua_gettop(L) - args;
        RawGetGlobal(L, "_ALERT");
        lua_insert(L, base);
        PushGetClosure();
        lua_insert(L, base + 1);
        int status = lua_pcall(L, args + 1, 1, base);
        lua_remove(L, base);
        if (status != 0) return status;
        TLuaFunction closure(L);
        closure.Push();
        // InjectFunction uses up the pushed copy. If it declines, the closure is pushed again and
        // called with no arguments, since it already carries them.
        if (InjectFunction()) {
            for (int i = 0; i < results; ++i) lua_pushnil(L);
            return 0;
        }
        closure.Push();
        args = 0;
    }
    int base = lua_gettop(L) - args;
    RawGetGlobal(L, "_ALERT");
    lua_insert(L, base);
    // All results are requested so that the real count is known before the stack is cut or padded
    // to `results`.
    int status = lua_pcall(L, args, LUA_MULTRET, base);
    lua_remove(L, base);
    if (status != 0) {
        if (results >= 2)
            WriteDbg("TScript::RunFunction failure. Too many return results? (%d, FAILURE CODE %d)", results, status);
        return status;
    }
    // A function returned alone becomes the coroutine, unless one is alive already.
    int returned = lua_gettop(L) - base + 1;
    bool single = returned == 1 && lua_isfunction(L, -1);
    if (results != LUA_MULTRET && lua_checkstack(L, results)) lua_settop(L, base - 1 + results);
    if (results == 1 && single && !CoroutineActive()) StartCoroutine();
    return 0;
}

void TScript::StartCoroutine() {
    lua_State* L = mLuaState;
    // This tests mThread, not CoroutineActive, which is false while the coroutine itself is
    // running. Code called from inside it can get this far and must not replace the thread.
    if (mThread) {
        WriteDbg("TScript: the coroutine is running; a returned function is not started");
        return;
    }
    mThread = lua_newthread(L);
    // The reference protects the thread from the garbage collector, and luaL_ref also pops it,
    // leaving the function on top.
    mThreadRef = luaL_ref(L, LUA_REGISTRYINDEX);
    // lua_xmove removes what it moves; the copy lets the original stay as the caller's result.
    lua_pushvalue(L, -1);
    lua_xmove(L, mThread, 1);
    if (IsStopped()) SetDelay(0, true, true, false);
    ResumeThread(0, "lua_resume error: %s");
    // A function that ended without yielding leaves nothing for Animate to resume.
    if (!CoroutineActive()) Pause();
}

int TScript::ResumeThread(int args, const char* failureFormat) {
    lua_State* thread = mThread;
    // Cleared while the thread runs, so that a nested call sees no waiting coroutine and does not
    // try to resume it.
    mSuspended = false;
    int status = lua_resume(thread, args);
    if (status == LUA_YIELD) {
        lua_settop(thread, 0);  // what it yielded is not used
        mSuspended = true;
        return 0;
    }
    if (status != 0) {
        // The message lives on the thread's stack, so it is read before ReleaseThread lets the
        // thread be collected.
        const char* message = lua_tostring(thread, -1);
        WriteDbg(failureFormat, message ? message : "(error object is not a string)");
        mFailed = true;
    }
    ReleaseThread();
    return status;
}

void TScript::ReleaseThread() {
    if (mThreadRef != LUA_NOREF) luaL_unref(mLuaState, LUA_REGISTRYINDEX, mThreadRef);
    mThreadRef = LUA_NOREF;
    mThread = nullptr;
    mSuspended = false;
}

int TScript::Resume(int args) {
    DeleteDeferredTables();
    lua_State* L = mLuaState;
    // Resume(5) with two values on the stack passes two. The error paths below pop the arguments
    // as well, so they are consumed either way.
    args = std::clamp(args, 0, lua_gettop(L));
    if (!CoroutineActive()) {
        lua_pop(L, args);
        WriteDbg("lua_resume ERROR: %s", "cannot resume non-suspended coroutine");
        return LUA_ERRRUN;
    }
    if (!lua_checkstack(mThread, args + 1)) {
        lua_pop(L, args);
        WriteDbg("lua_resume ERROR: %s", "stack overflow");
        return LUA_ERRRUN;
    }
    lua_xmove(L, mThread, args);
    return ResumeThread(args, "lua_resume ERROR: %s");
}

bool TScript::Animate() {
    if (CoroutineActive() && Resume(0) != 0) Pause();
    if (!CoroutineActive()) Pause();
    return true;
}

bool TScript::CoroutineActive(int) const {
    return mThread && mSuspended && lua_status(mThread) == LUA_YIELD;
}

bool TScript::InjectFunction() {
    lua_pop(mLuaState, 1);
    return false;
}

void TScript::DeferDeleteTable(TLuaTable* table) { mDeferredTables.push_back(table); }

void TScript::DeleteDeferredTables() {
    std::vector<TLuaTable*> tables;
    // The swap means that a table deferred during the deletions joins the next round and does not
    // alter the list being walked.
    tables.swap(mDeferredTables);
    for (TLuaTable* table : tables) delete table;
}

void TScript::SetGlobalString(str name, str value) {
    LPCD::Push(mLuaState, name);
    LPCD::Push(mLuaState, value);
    lua_rawset(mLuaState, LUA_GLOBALSINDEX);
}

void TScript::SetGlobalNumber(str name, double value) {
    LPCD::Push(mLuaState, name);
    lua_pushnumber(mLuaState, value);
    lua_rawset(mLuaState, LUA_GLOBALSINDEX);
}

double TScript::GetGlobalNumber(str name) {
    LPCD::Push(mLuaState, name);
    lua_rawget(mLuaState, LUA_GLOBALSINDEX);
    // A string that reads as a number is converted, so "12" gives 12.
    double value = lua_tonumber(mLuaState, -1);
    lua_pop(mLuaState, 1);
    return value;
}

str TScript::PopString() {
    if (lua_gettop(mLuaState) == 0) return str();
    str text = LPCD::Get(LPCD::TypeWrapper<str>(), mLuaState, -1);
    lua_pop(mLuaState, 1);
    return text;
}

TColor TScript::PopColor() {
    lua_State* L = mLuaState;
    TColor color(0, 0, 0, 0);
    if (lua_gettop(L) == 0) return color;
    // A value that is not a table is popped too and gives (0, 0, 0, 0); {1, 0.5} gives (1, 0.5, 0,
    // 0).
    if (lua_istable(L, -1)) {
        float* parts[] = {&color.r, &color.g, &color.b, &color.a};
        for (int i = 0; i < 4; ++i) {
            lua_rawgeti(L, -1, i + 1);
            *parts[i] = static_cast<float>(lua_tonumber(L, -1));
            lua_pop(L, 1);
        }
    }
    lua_pop(L, 1);
    return color;
}
