/*
 * Checks the script object: running files and Lua text, keeping one coroutine per script, and
 * reporting errors. A single function returned by a script becomes its coroutine, which goes on
 * through task passes, Animate or Resume until it ends or fails. While it waits, calls from the
 * engine either run at once or are handed over through InjectFunction. Other tests cover raw
 * access to globals, debug output, file loading from Lua and the sharing of compiled chunks. Many
 * of them check the stack depth, because each entry point must leave only the results asked for.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/foundation/task.h"
#include "core/platform/assetmanager.h"
#include "core/platform/assetmap.h"
#include "core/platform/file.h"
#include "core/script/lpcd.h"
#include "core/script/luafunction.h"
#include "core/script/script.h"
#include "core/script/scriptcode.h"
#include "support/test_support.h"

using kxtest::Std;

namespace {
struct ScriptTest : ::testing::Test {
    kxtest::FileSandbox box;
    kxtest::DbgCapture log;
    kxtest::FakeTimer timer;
    TScript script;
    lua_State* L = script.GetLuaState();

    // Dropped before and after each test, so no asset manager carries over from one test to the
    // next.
    void SetUp() override { TAssetManager::DestroyInstance(); }
    void TearDown() override { TAssetManager::DestroyInstance(); }

    void Write(const std::string& name, const std::string& text) {
        box.Write("assets/" + name, text);
        // Scans again after each write, so that lookups by name work on the current files of the
        // sandbox.
        TFile::ScanForResources();
    }
    std::string Global(const char* name) {
        lua_getglobal(L, name);
        const char* text = lua_tostring(L, -1);
        // lua_tostring gives null for booleans, so they are spelled out here; anything else
        // without a text form, tables included, reads as "<nil>".
        std::string value = text ? text : lua_isboolean(L, -1) ? (lua_toboolean(L, -1) ? "true" : "false") : "<nil>";
        lua_pop(L, 1);
        return value;
    }
    void Run(const char* text) { ASSERT_EQ(script.DoLuaString(text), 0) << log.Joined(); }
};

// A script whose coroutine takes handed-over calls (as the window script does).
class TInjectingScript : public TScript {
public:
    // The TLuaFunction takes the waiting function from the top of the stack. Returning true says
    // that it was accepted, so the caller does not run it.
    bool InjectFunction() override {
        mInjected.emplace_back(new TLuaFunction(mLuaState));
        return true;
    }
    // Destroyed before the TScript base part, so the references go while the script's state still
    // exists.
    std::vector<std::unique_ptr<TLuaFunction>> mInjected;
};

// Bound for the tests: resumes the script's waiting coroutine with one value.
TScript* gScript = nullptr;
int gResumeStatus = -1;
// The value goes on the main state's stack and Resume(1) moves it to the coroutine, where yield
// returns it. gScript must be set before the first call.
void Deliver(str value) {
    LPCD::Push(gScript->GetLuaState(), value);
    gResumeStatus = gScript->Resume(1);
}
}  // namespace

TEST_F(ScriptTest, RunScriptOfAnEmptyNameOrMissingFileIsFalseAndSilent) {
    EXPECT_FALSE(script.RunScript(""));
    EXPECT_FALSE(script.RunScript("nothere.lua"));
    EXPECT_TRUE(log.Lines().empty()) << log.Joined();
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(ScriptTest, AReturnedFunctionRunsAsACoroutineUntilItEnds) {
    // RunScript itself runs the first stretch up to the first yield, so step is already 1 when it
    // returns.
    Write("co.lua", "step = 0\nreturn function() step = 1 coroutine.yield() step = 2 coroutine.yield() step = 3 end");
    ASSERT_TRUE(script.RunScript("co.lua")) << log.Joined();
    EXPECT_EQ(Global("step"), "1");
    EXPECT_TRUE(script.CoroutineActive());
    EXPECT_FALSE(script.IsStopped());
    EXPECT_EQ(lua_gettop(L), 0);

    TTaskList list;
    list.AdoptTask(&script);
    // Each idle pass resumes the coroutine once: step goes from 1 to 2 here and to 3 on the next
    // pass, where the function ends and the script stops.
    list.DoAll(TTask::kTaskContextIdle);
    EXPECT_EQ(Global("step"), "2");
    EXPECT_TRUE(script.CoroutineActive());
    list.DoAll(TTask::kTaskContextIdle);
    EXPECT_EQ(Global("step"), "3");
    EXPECT_FALSE(script.CoroutineActive());
    EXPECT_TRUE(script.IsStopped());
    list.DoAll(TTask::kTaskContextIdle);  // paused: nothing runs, nothing is reported
    EXPECT_TRUE(log.Lines().empty()) << log.Joined();
    // Taken out again before the list ends, since the script is a member of the fixture and not
    // the list's to delete.
    list.OrphanTask(&script);
}

TEST_F(ScriptTest, OnlyASingleReturnedFunctionStartsACoroutine) {
    // The first text returns a function and a second value. Had that function been started, its
    // yield would leave the coroutine active.
    for (const char* text : {"return function() coroutine.yield() end, 1", "return 5", "return", "x = 1"}) {
        Write("two.lua", text);
        ASSERT_TRUE(script.RunScript("two.lua")) << text;
        EXPECT_FALSE(script.CoroutineActive()) << text;
        EXPECT_TRUE(script.IsStopped()) << text;
    }
    // The same through Lua text, with results asked for.
    EXPECT_EQ(script.DoLuaString("return function() coroutine.yield() end, 2", -1, 2), 0);
    EXPECT_FALSE(script.CoroutineActive());
    EXPECT_EQ(lua_gettop(L), 2);
}

TEST_F(ScriptTest, ASyntaxErrorGoesToTheErrorReporter) {
    // On a parse error the script calls this global with the message, which the test keeps in
    // reported.
    Run("function LuaErrorMessage(m) reported = m end");
    EXPECT_NE(script.DoLuaString("x = = 1"), 0);
    EXPECT_TRUE(log.Contains("DoLuaString Lua Error: ")) << log.Joined();
    EXPECT_TRUE(log.Contains("\n\twhen parsing x = = 1")) << log.Joined();
    // rfind with position 0 matches only at the start, so this checks the beginning of the text
    // and leaves the parser's wording open.
    EXPECT_EQ(Global("reported").rfind("Lua Error: [string \"x = = 1\"]:1:", 0), 0u) << Global("reported");

    // The reporter's own error is caught: the program goes on.
    Run("function LuaErrorMessage(m) error('reporter broke') end");
    log.Clear();
    EXPECT_NE(script.DoLuaString("x = = 1"), 0);
    EXPECT_TRUE(log.Contains("Lua error: ")) << log.Joined();
    EXPECT_TRUE(log.Contains("reporter broke")) << log.Joined();
    Run("after = 1");
    EXPECT_EQ(Global("after"), "1");
}

TEST_F(ScriptTest, ARunTimeErrorGoesOnlyToAlert) {
    Run("function LuaErrorMessage(m) reported = m end");
    EXPECT_NE(script.DoLuaString("error('boom')"), 0);
    ASSERT_EQ(log.Lines().size(), 1u) << log.Joined();
    // The chunk is named after its own source text, which is why the code appears within the
    // message.
    EXPECT_EQ(log.Lines()[0], "Lua error: [string \"error('boom')\"]:1: boom");
    EXPECT_EQ(Global("reported"), "<nil>");
}

TEST_F(ScriptTest, DoLuaStringLeavesExactlyTheResultsAskedFor) {
    // Marks the bottom of the stack, so that both a leftover value and a pop too many show up.
    lua_pushliteral(L, "mine");
    // Repeats a parse error, a run-time error and a call with unwanted results, so even one leaked
    // slot per round would show in the depth check.
    for (int i = 0; i < 200; ++i) {
        script.DoLuaString("x = = 1");
        script.DoLuaString("error('e')");
        script.DoLuaString("return 1, 2");
    }
    EXPECT_EQ(lua_gettop(L), 1);
    EXPECT_EQ(script.DoLuaString("return 7, 8", -1, 2), 0);
    EXPECT_EQ(lua_tonumber(L, -2), 7);
    EXPECT_EQ(lua_tonumber(L, -1), 8);
    EXPECT_NE(script.DoLuaString("error('e')", -1, 2), 0);
    // The marker, the two results 7 and 8, and two nils that fill the places of the failed call's
    // results.
    EXPECT_EQ(lua_gettop(L), 5);
    EXPECT_TRUE(lua_isnil(L, -1));
    EXPECT_STREQ(lua_tostring(L, 1), "mine");
}

TEST_F(ScriptTest, DoLuaStringReadsNoFurtherThanItsText) {
    Run("x = 0");
    EXPECT_EQ(script.DoLuaString("x = 12345", 5), 0);  // "x = 1"
    EXPECT_EQ(Global("x"), "1");
    // A length beyond the end is harmless, as reading stops at the end of the text.
    EXPECT_EQ(script.DoLuaString("x = 2", 100000), 0);
    EXPECT_EQ(Global("x"), "2");
}

TEST_F(ScriptTest, DoLuaStringRunsACompiledChunkAndSetsTheModulePath) {
    Write("chunk.lua", "compiled = LUA_PATH");
    std::shared_ptr<TScriptCode> code = TScriptCode::Get("chunk.lua");
    ASSERT_TRUE(code);
    // Compiled chunks contain zero bytes, so both the copy and the call need the explicit length.
    str image(code->GetCode(), code->GetLength());
    EXPECT_EQ(script.DoLuaString(image, static_cast<int>(code->GetLength())), 0) << log.Joined();
    // Shows that LUA_PATH is already set when the chunk runs, as the chunk copies it into its own
    // global.
    EXPECT_EQ(Global("compiled"), Std(TScript::mLuaPath));
}

TEST_F(ScriptTest, RunScriptReportsCompileAndRunTimeErrors) {
    Write("bad.lua", "x = = 1");
    EXPECT_FALSE(script.RunScript("bad.lua"));
    EXPECT_TRUE(log.Contains("Lua error: bad.lua:1:")) << log.Joined();
    log.Clear();
    // The failing index is on the second line, so the expected position also proves that line
    // numbers refer to the file.
    Write("fails.lua", "local t = nil\nreturn t.x");
    EXPECT_FALSE(script.RunScript("fails.lua"));
    EXPECT_TRUE(log.Contains("Lua error: fails.lua:2:")) << log.Joined();
    EXPECT_TRUE(log.Contains("Failed to run script fails.lua: 2")) << log.Joined();
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(ScriptTest, AHeldCompiledChunkIsRunInsteadOfTheFile) {
    Write("v.lua", "version = 1");
    ASSERT_TRUE(script.RunScript("v.lua"));
    Write("v.lua", "version = 2");
    ASSERT_TRUE(script.RunScript("v.lua"));
    EXPECT_EQ(Global("version"), "2");  // nobody held the chunk: compiled again

    TAssetMap map;
    // Both map calls come before the next write, so the map holds the chunk compiled from version
    // 2, and RunScript uses that although the file now says 3.
    map.AddAsset("v.lua");
    ASSERT_TRUE(map.Get<TScriptCode>("v.lua"));
    Write("v.lua", "version = 3");
    ASSERT_TRUE(script.RunScript("v.lua"));
    EXPECT_EQ(Global("version"), "2");  // the map's chunk
}

TEST_F(ScriptTest, ABoundFunctionResumesTheWaitingScript) {
    gScript = &script;
    LPCD::Register(L, "Deliver", &Deliver);
    // RunScript stops at the first yield. The first delivery fills got and stops at the second
    // yield; the second fills got2 and runs to the end.
    Write("wait.lua",
          "return function()\n"
          "  got = coroutine.yield()\n"
          "  got2 = coroutine.yield()\n"
          "  Deliver('from inside')\n"  // the running coroutine cannot resume itself
          "  finished = true\n"
          "end");
    ASSERT_TRUE(script.RunScript("wait.lua"));
    ASSERT_TRUE(script.CoroutineActive());

    // A call made by engine code while the script waits runs on the main state; its bound
    // function resumes the coroutine, which yields again.
    Run("Deliver('first')");
    // A coroutine that yields again counts as success, so the status is 0 here too.
    EXPECT_EQ(gResumeStatus, 0);
    EXPECT_EQ(Global("got"), "first");
    EXPECT_TRUE(script.CoroutineActive());

    Run("Deliver('second')");
    EXPECT_EQ(Global("got2"), "second");
    // The refused resume from inside is only logged; the bound function returns normally and the
    // coroutine carries on to its last line.
    EXPECT_EQ(Global("finished"), "true") << log.Joined();
    EXPECT_FALSE(script.CoroutineActive());
    EXPECT_TRUE(log.Contains("lua_resume ERROR: cannot resume non-suspended coroutine")) << log.Joined();

    // Nothing waits now: a resume is refused and its values are dropped.
    log.Clear();
    lua_pushliteral(L, "keep");
    lua_pushliteral(L, "dropped");
    EXPECT_NE(script.Resume(1), 0);
    // Only "keep" is left: Resume removes the values it was given even when it refuses.
    EXPECT_EQ(lua_gettop(L), 1);
    EXPECT_TRUE(log.Contains("cannot resume non-suspended coroutine"));
    lua_pop(L, 1);
}

TEST_F(ScriptTest, ACallWhileTheScriptWaitsIsHandedToTheCoroutine) {
    TInjectingScript injecting;
    lua_State* S = injecting.GetLuaState();
    // Defines Record and starts a coroutine that yields at once, so the script is waiting during
    // the calls below. Record reads its arguments from the implicit arg table.
    ASSERT_EQ(injecting.DoLuaString("function Record(...) recorded = table.concat(arg, ',') end "
                                    "return function() coroutine.yield() end"),
              0);
    ASSERT_TRUE(injecting.CoroutineActive());
    lua_pushliteral(S, "below");
    // Returns 0 although Record has not run yet; the call is only stored, which is why recorded is
    // still nil below.
    EXPECT_EQ(injecting.DoLuaString("Record(1, 2)"), 0);
    EXPECT_EQ(lua_gettop(S), 1);
    ASSERT_EQ(injecting.mInjected.size(), 1u);
    lua_getglobal(S, "recorded");
    EXPECT_TRUE(lua_isnil(S, -1));
    lua_pop(S, 1);

    // A function called with arguments is wrapped with the first six of them.
    lua_getglobal(S, "Record");
    for (int i = 1; i <= 7; ++i) lua_pushnumber(S, i);
    // The function lies beneath its seven arguments. One result is wanted, and as the call is only
    // stored, a nil takes its place on top of "below".
    EXPECT_EQ(injecting.RunFunction(7, 1), 0);
    EXPECT_EQ(lua_gettop(S), 2);  // the one result asked for (nil)
    lua_pop(S, 1);
    ASSERT_EQ(injecting.mInjected.size(), 2u);
    injecting.mInjected[1]->Push();
    // The arguments are bound into the wrapper, so it is called with none; the seventh is missing
    // from the result.
    ASSERT_EQ(lua_pcall(S, 0, 0, 0), 0);
    lua_getglobal(S, "recorded");
    EXPECT_STREQ(lua_tostring(S, -1), "1,2,3,4,5,6");
    // Pops the text just read and the "below" marker.
    lua_pop(S, 2);

    // More than one result wanted: called at once, not handed over.
    EXPECT_EQ(injecting.DoLuaString("return 1, 2", -1, 2), 0);
    EXPECT_EQ(injecting.mInjected.size(), 2u);
    lua_pop(S, 2);

    // The base script runs the closure at once.
    Run("function Record(...) recorded = table.concat(arg, ',') end");
    Run("return function() coroutine.yield() end");
    ASSERT_TRUE(script.CoroutineActive());
    lua_getglobal(L, "Record");
    for (const char* text : {"a", "b", "c", "d", "e", "f", "g"}) lua_pushstring(L, text);
    EXPECT_EQ(script.RunFunction(7, 0), 0);
    EXPECT_EQ(Global("recorded"), "a,b,c,d,e,f");
    EXPECT_EQ(lua_gettop(L), 0);
    EXPECT_TRUE(script.CoroutineActive());
}

TEST_F(ScriptTest, AFailingCoroutineIsReportedAndEnds) {
    Run("return function() coroutine.yield() error('late') end");
    ASSERT_TRUE(script.CoroutineActive());
    // Animate resumes the coroutine and returns true even though it fails; the error shows only in
    // the log and in the stopped state.
    EXPECT_TRUE(script.Animate());
    EXPECT_TRUE(log.Contains("lua_resume ERROR: ")) << log.Joined();
    EXPECT_TRUE(log.Contains("late")) << log.Joined();
    EXPECT_FALSE(script.CoroutineActive());
    EXPECT_TRUE(script.IsStopped());

    log.Clear();
    // Run expects status 0, so an error in the coroutine's first stretch does not make the
    // starting call fail. Its log text is spelled "error", while a later resume logs "ERROR".
    Run("return function() error('early') end");
    EXPECT_TRUE(log.Contains("lua_resume error: ")) << log.Joined();
    EXPECT_TRUE(script.IsStopped());
}

TEST_F(ScriptTest, GlobalsAndStackHelpers) {
    EXPECT_EQ(script.GetGlobalNumber("undefined"), 0);
    script.SetGlobalNumber("n", 2.5);
    script.SetGlobalString("s", "text");
    EXPECT_EQ(script.GetGlobalNumber("n"), 2.5);
    EXPECT_EQ(Global("s"), "text");
    // Text that is no number reads as 0, like an undefined global.
    EXPECT_EQ(script.GetGlobalNumber("s"), 0);

    // Engine access is raw: a strict metatable on the globals cannot raise an error
    // outside a protected call (which would end the program).
    Run("setmetatable(_G, {__index = function() error('strict') end, __newindex = function() error('strict') end})");
    // The name is new, so an ordinary assignment would go through __newindex and raise the error.
    script.SetGlobalNumber("late", 4);
    EXPECT_EQ(script.GetGlobalNumber("late"), 4);
    EXPECT_EQ(script.GetGlobalNumber("absent"), 0);
    // Takes the reporting path under the strict metatable as well: this test defines no
    // LuaErrorMessage, so looking for it must not set off __index.
    EXPECT_NE(script.DoLuaString("x = = 1"), 0);

    lua_pushnumber(L, 12);
    EXPECT_EQ(Std(script.PopString()), "12");
    lua_newtable(L);
    // A table has no text form, so the result is empty, but the table still leaves the stack.
    EXPECT_EQ(Std(script.PopString()), "");
    EXPECT_EQ(Std(script.PopString()), "");  // empty stack

    ASSERT_EQ(script.DoLuaString("return {0.5, 0.25, 1}", -1, 1), 0);
    // A missing fourth part gives alpha 0. A value that is not a table gives 0 for all four parts
    // and is popped too.
    EXPECT_EQ(script.PopColor(), TColor(0.5f, 0.25f, 1, 0));
    lua_pushnumber(L, 1);
    EXPECT_EQ(script.PopColor(), TColor(0, 0, 0, 0));
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(ScriptTest, DumpTableHandsItsTextToDebugOut) {
    // Replaces DebugOut, so each dump lands in the global dumped; deep then keeps the dump of the
    // table that contains itself.
    Run("function DebugOut(t) dumped = t end "
        "local t = {a = {1}} DumpTable(t) "
        "local loop = {} loop.self = loop DumpTable(loop) deep = dumped");
    Run("DumpTable({a = {1}})");
    EXPECT_EQ(Global("dumped"), "Dump Table: \n  a -> {\n    1 -> 1\n\n  }\n");
    // The global used to collect the text is emptied after each dump, so the next one does not
    // start with old lines.
    EXPECT_EQ(Global("_accumulated_table_data"), "");
    // A table that holds itself stops at the depth limit.
    EXPECT_NE(Global("deep").find("            ...\n"), std::string::npos) << Global("deep");
}

// What scripts hand to DebugOut (their warnings, table dumps) reaches the debug log, one
// log line per line of text, blank lines left out.
TEST_F(ScriptTest, DebugOutWritesToTheDebugLog) {
    Run("DebugOut('a warning from a script')");
    Run("DumpTable({a = {1}})");
    Run("DebugOut('') DebugOut(12)");
    // The empty line that a dump has before a closing brace is missing here, the empty text adds
    // nothing, and the number 12 is written as text.
    const std::vector<std::string> want = {"Lua: a warning from a script", "Lua: Dump Table: ", "Lua:   a -> {",
                                           "Lua:     1 -> 1", "Lua:   }", "Lua: 12"};
    EXPECT_EQ(log.Lines(), want) << log.Joined();
}

TEST_F(ScriptTest, FilesAreReadThroughTheVirtualFiles) {
    // The first line starts with # and would not parse as Lua, so the loader has to skip it.
    Write("lib/part.lua", "#!shebang line\nreturn 'part', ...");
    // The load counter shows how often the file really ran, and the name field shows which
    // argument require passed to it.
    Write("lib/mod.lua", "loads = (loads or 0) + 1 return {name = ...}");
    Run("a, b = dofile('lib/part.lua')");
    EXPECT_EQ(Global("a"), "part");
    Run("f = loadfile('lib/part.lua') c = f('arg')");
    EXPECT_EQ(Global("c"), "part");
    // Each pattern is tried in order with ? replaced by the module name: nope/mod does not exist,
    // lib/mod.lua does. The second require returns the stored table, so loads stays at 1.
    Run("LUA_PATH = 'nope/?;lib/?.lua' m1 = require('mod') m2 = require('mod') same = (m1 == m2) name = m1.name");
    EXPECT_EQ(Global("same"), "true");
    EXPECT_EQ(Global("loads"), "1");
    EXPECT_EQ(Global("name"), "mod");

    // loadfile hands back nil and a message, while dofile and require raise an error that makes
    // the whole call fail.
    Run("f, err = loadfile('missing.lua')");
    EXPECT_EQ(Global("err"), "cannot open missing.lua");
    EXPECT_NE(script.DoLuaString("dofile('missing.lua')"), 0);
    EXPECT_NE(script.DoLuaString("require('missing')"), 0);
    EXPECT_TRUE(log.Contains("could not load package `missing'")) << log.Joined();

    // A precompiled file is refused.
    Write("compiled.lua", "return 1");
    std::shared_ptr<TScriptCode> code = TScriptCode::Get("compiled.lua");
    ASSERT_TRUE(code);
    // Writes the compiled bytes over their own source, so the file keeps its .lua name and only
    // its content can give it away.
    Write("compiled.lua", std::string(code->GetCode(), code->GetLength()));
    Run("f, err = loadfile('compiled.lua')");
    EXPECT_NE(Global("err").find("precompiled chunks are not loaded from files"), std::string::npos);
}

TEST(ScriptCode, CompilesOnceWhileHeld) {
    kxtest::FileSandbox box;
    // There is no fixture here, so the asset manager is dropped by hand before and after the
    // checks.
    TAssetManager::DestroyInstance();
    box.Write("assets/ok.lua", "return 1");
    box.Write("assets/bad.lua", "return = 1");
    TFile::ScanForResources();

    EXPECT_FALSE(TScriptCode::Get(""));
    str error;
    // On failure Get returns null and puts the reason into the string passed by pointer: the
    // parser's message here, the missing file further down.
    EXPECT_FALSE(TScriptCode::Get("bad.lua", "", &error));
    EXPECT_NE(Std(error).find("bad.lua:1:"), std::string::npos) << Std(error);
    EXPECT_FALSE(TScriptCode::Get("none.lua", "", &error));
    EXPECT_EQ(Std(error), "cannot open none.lua");

    std::shared_ptr<TScriptCode> first = TScriptCode::Get("ok.lua");
    ASSERT_TRUE(first);
    EXPECT_STREQ(first->GetTypeName(), "TScriptCode");
    EXPECT_TRUE(first->IsKindOf(TAsset::ClassId()));
    // While first holds the chunk, a second request returns the same object instead of compiling
    // again.
    EXPECT_EQ(TScriptCode::Get("ok.lua"), first);
    TAssetManager::DestroyInstance();
}
