/*
 * Checks how C++ functions, member functions and message pointers bound with LPCD::Register behave
 * when Lua text calls them. The Take functions copy their converted arguments into globals, which
 * the tests read once the script text has run. Functions with results are checked the other way
 * round, by turning the Lua value into text. The later tests cover lifetime: how long a table
 * argument stays usable, and when a message created for Lua is deleted. Because the globals
 * outlive a test, gSeen is set back before each test, while the others are set by the tests that
 * use them.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/foundation/message.h"
#include "core/script/lpcd.h"
#include "core/script/luamessage.h"
#include "core/script/luatable.h"
#include "core/script/script.h"
#include "support/test_support.h"

namespace {
// The starting values differ from what the first checks expect, so a bound function that never ran
// shows up as a mismatch.
struct Seen {
    int i = -1;
    unsigned char byte = 0;
    bool b = false;
    double d = -1;
    float f = -1;
    std::string s = "<unset>";
    std::string text = "<unset>";
} gSeen;

void TakeInt(int v) { gSeen.i = v; }
void TakeByte(unsigned char v) { gSeen.byte = v; }
void TakeBool(bool v) { gSeen.b = v; }
void TakeDouble(double v) { gSeen.d = v; }
void TakeFloat(float v) { gSeen.f = v; }
void TakeStr(const str& v) { gSeen.s = v.c_str(); }
void TakeText(const char* v) { gSeen.text = v; }
void TakeMany(int a, str b, bool c) {
    gSeen.i = a;
    gSeen.s = b.c_str();
    gSeen.b = c;
}

int Twice(int v) { return 2 * v; }
bool Not(bool v) { return !v; }
double Half(double v) { return v / 2; }
str Upper(str v) { return v.length() ? str("UP:") + v : str("UP:"); }
// The value is above INT_MAX, so a result pushed through a 32-bit signed int would come out as
// -294967296.
unsigned Big() { return 4000000000u; }
// Has the signature of a plain Lua C function: it pushes its results itself, and the returned 2
// tells Lua how many of the top stack values are results.
int TwoResults(lua_State* L) {
    lua_pushnumber(L, 1);
    lua_pushliteral(L, "two");
    return 2;
}

class TCounter {
public:
    virtual ~TCounter() = default;
    // Returns the running total, not the amount added, so two calls in one expression show whether
    // both reached the same object.
    virtual int Add(int n) { return mTotal += n; }
    int Total() const { return mTotal; }
    int mTotal = 0;
};
class TDoubler : public TCounter {
public:
    int Add(int n) override { return mTotal += 2 * n; }
};

// Counts deleted messages.
int gDeleted = 0;
class TCountedMessage : public TMessage {
public:
    using TMessage::TMessage;
    // Makes a deletion by Lua's garbage collector visible to the test.
    ~TCountedMessage() override { ++gDeleted; }
};
TMessage* gGot = nullptr;
void TakeMessage(TMessage* m) { gGot = m; }
TMessage* MakeMessage(int type, str name) { return new TCountedMessage(type, name); }

struct BindingTest : ::testing::Test {
    // Members are built in this order and destroyed in reverse: the log is there for the script's
    // whole life, and L can only be read once the script exists.
    kxtest::DbgCapture log;
    TScript script;
    lua_State* L = script.GetLuaState();
    void SetUp() override { gSeen = Seen(); }
    // A failed ASSERT leaves only this helper, not the calling test, which goes on to its next
    // line.
    void Run(const char* text) { ASSERT_EQ(script.DoLuaString(text), 0) << text << "\n" << log.Joined(); }
    std::string Eval(const char* expression) {
        std::string text = std::string("return tostring(") + expression + ")";
        EXPECT_EQ(script.DoLuaString(text.c_str(), -1, 1), 0) << log.Joined();
        // Copies the text before the pop, since Lua may free a string that is no longer on the
        // stack.
        std::string value = lua_tostring(L, -1) ? lua_tostring(L, -1) : "<none>";
        lua_pop(L, 1);
        return value;
    }
};
}  // namespace

TEST_F(BindingTest, ArgumentsAreConvertedByTheirType) {
    LPCD::Register(L, "TakeInt", &TakeInt);
    LPCD::Register(L, "TakeByte", &TakeByte);
    LPCD::Register(L, "TakeBool", &TakeBool);
    LPCD::Register(L, "TakeDouble", &TakeDouble);
    LPCD::Register(L, "TakeFloat", &TakeFloat);
    LPCD::Register(L, "TakeStr", &TakeStr);
    LPCD::Register(L, "TakeText", &TakeText);
    // Fractions are cut towards zero, values out of range stop at the nearest limit, numeric text
    // is converted, and NaN, nil or other text gives 0.
    struct IntCase {
        const char* arg;
        int expected;
    } ints[] = {{"2.9", 2}, {"-2.9", -2}, {"'12'", 12}, {"nil", 0}, {"1e20", INT_MAX}, {"-1e20", INT_MIN}, {"0/0", 0}, {"'x'", 0}};
    for (const IntCase& c : ints) {
        Run((std::string("TakeInt(") + c.arg + ")").c_str());
        EXPECT_EQ(gSeen.i, c.expected) << c.arg;
    }
    // Out-of-range bytes clamp instead of wrapping: 300 would wrap to 44 and -1 to 255.
    Run("TakeByte(300)");
    EXPECT_EQ(gSeen.byte, 255);
    Run("TakeByte(-1)");
    EXPECT_EQ(gSeen.byte, 0);

    // Follows Lua's idea of truth, where only nil and false are false, so 0 and empty text count
    // as true. The last case has no argument at all.
    struct BoolCase {
        const char* arg;
        bool expected;
    } bools[] = {{"0", true}, {"''", true}, {"{}", true}, {"true", true}, {"nil", false}, {"false", false}, {"", false}};
    for (const BoolCase& c : bools) {
        // Starts from the opposite value, so a call that leaves the field alone fails the check.
        gSeen.b = !c.expected;
        Run((std::string("TakeBool(") + c.arg + ")").c_str());
        EXPECT_EQ(gSeen.b, c.expected) << c.arg;
    }

    Run("TakeDouble(0.25) TakeFloat(1.5)");
    EXPECT_EQ(gSeen.d, 0.25);
    EXPECT_EQ(gSeen.f, 1.5f);
    Run("TakeDouble(nil)");
    EXPECT_EQ(gSeen.d, 0);

    Run("TakeStr(12) TakeText('abc')");
    EXPECT_EQ(gSeen.s, "12");
    EXPECT_EQ(gSeen.text, "abc");
    // TakeText assigns its pointer to a std::string, so the table has to arrive as empty text and
    // not as a null pointer.
    Run("TakeStr(nil) TakeText({})");
    EXPECT_EQ(gSeen.s, "");
    EXPECT_EQ(gSeen.text, "");

    // Extra arguments are ignored, missing ones read as nil.
    LPCD::Register(L, "TakeMany", &TakeMany);
    Run("TakeMany(3, 'x', true, 'extra', 99)");
    EXPECT_EQ(gSeen.i, 3);
    EXPECT_EQ(gSeen.s, "x");
    EXPECT_TRUE(gSeen.b);
    Run("TakeMany(4)");
    EXPECT_EQ(gSeen.i, 4);
    EXPECT_EQ(gSeen.s, "");
    EXPECT_FALSE(gSeen.b);
}

TEST_F(BindingTest, ResultsArePushedByTheirType) {
    LPCD::Register(L, "Twice", &Twice);
    LPCD::Register(L, "Not", &Not);
    LPCD::Register(L, "Half", &Half);
    LPCD::Register(L, "Upper", &Upper);
    LPCD::Register(L, "Big", &Big);
    LPCD::Register(L, "TwoResults", &TwoResults);
    LPCD::Register(L, "TakeInt", &TakeInt);
    EXPECT_EQ(Eval("Twice(21)"), "42");
    EXPECT_EQ(Eval("Not(0)"), "false");
    EXPECT_EQ(Eval("Half(3)"), "1.5");
    EXPECT_EQ(Eval("Upper('a')"), "UP:a");
    EXPECT_EQ(Eval("Big()"), "4000000000");
    // select('#', ...) counts the values returned: two for the raw C function, none for a function
    // returning void.
    EXPECT_EQ(Eval("select('#', TwoResults())"), "2");
    EXPECT_EQ(Eval("select(2, TwoResults())"), "two");
    EXPECT_EQ(Eval("select('#', TakeInt(1))"), "0");
}

TEST_F(BindingTest, MembersAreCalledOnTheirObjectAndANewBindingReplacesTheOld) {
    TCounter counter;
    TDoubler doubler;
    TCounter* asBase = &doubler;
    LPCD::Register(L, "Add", &counter, &TCounter::Add);
    LPCD::Register(L, "Total", &counter, &TCounter::Total);
    // The calls return 2 and then 5, which gives 7, while the total itself ends at 5.
    EXPECT_EQ(Eval("Add(2) + Add(3)"), "7");
    EXPECT_EQ(Eval("Total()"), "5");
    LPCD::Register(L, "Add", asBase, &TCounter::Add);  // virtual: the override runs
    EXPECT_EQ(Eval("Add(2)"), "4");
    // Still 5: after the second registration the call reached only the doubler, where Add(2) gave
    // 4.
    EXPECT_EQ(counter.Total(), 5);
}

namespace {
TLuaTable* gKept = nullptr;
double gDuring = 0;
TScript* gOwner = nullptr;
// Keeps the table and makes a call into the script meanwhile.
void KeepTable(TLuaTable* table) {
    gKept = table;
    // This nested call comes while the bound function is still running, so it must not delete the
    // table that the function is reading.
    gOwner->DoLuaString("inner = 1");
    gDuring = table->GetNumber(1, -1);
}
}  // namespace

TEST_F(BindingTest, ATableArgumentLivesUntilTheScriptsNextCall) {
    gOwner = &script;
    LPCD::Register(L, "KeepTable", &KeepTable);
    Run("KeepTable({7})");
    EXPECT_EQ(gDuring, 7);                  // not deleted by the call made during the call
    EXPECT_EQ(gKept->GetNumber(1, -1), 7);  // still valid after it
    // This call also ends the life of the first table. The number still arrives as a TLuaTable
    // object, because KeepTable calls a method on it without a null check.
    Run("KeepTable(5)");                    // not a table: reads give the default
    EXPECT_EQ(gDuring, -1);
}

TEST_F(BindingTest, MessagesOwnedByLua) {
    gDeleted = 0;
    LPCD::Register(L, "MakeMessage", &MakeMessage);
    LPCD::Register(L, "TakeMessage", &TakeMessage);
    EXPECT_EQ(Eval("MakeMessage(3, 'ok').type"), "3");
    EXPECT_EQ(Eval("MakeMessage(3, 'ok').name"), "ok");
    EXPECT_EQ(Eval("MakeMessage(3, 'ok').other"), "nil");

    Run("m = MakeMessage(5, 'x') TakeMessage(m)");
    ASSERT_NE(gGot, nullptr);
    EXPECT_EQ(gGot->mType, 5);

    // Anything else is refused, a box with another metatable too.
    int dummy = 0;
    // Boxes a real address under a plain metatable, so a check that accepted just any box would
    // hand &dummy over as a message.
    lua_newuserdatabox(L, &dummy);
    lua_newtable(L);
    lua_setmetatable(L, -2);
    lua_setglobal(L, "fake");
    for (const char* arg : {"fake", "{}", "io", "'text'", "nil"}) {
        // Starts non-null, so a null afterwards proves that the function was called and was given
        // null.
        gGot = reinterpret_cast<TMessage*>(&dummy);
        Run((std::string("TakeMessage(") + arg + ")").c_str());
        EXPECT_EQ(gGot, nullptr) << arg;
    }
    EXPECT_TRUE(log.Contains("LPCD: expected a message, got a userdata value")) << log.Joined();

    Run("m = nil fake = nil collectgarbage()");
    // Three messages came from the Eval calls and one was held by the global m, which had to be
    // cleared before the collection could delete it.
    EXPECT_EQ(gDeleted, 4);
    LPCD::Push(L, static_cast<TMessage*>(nullptr));
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_pop(L, 1);
}
