/*
 * Keeps named string values for the game and its scripts and lets handlers take part in reading
 * and changing them. A read passes the stored value through the handlers in turn; a write stores
 * first and then offers the change to them, and for the mute state it ends by switching the
 * volume. The script functions reach the same store through the static instance pointer. Handlers,
 * script source and volume control are static too, so they can be set before a store exists.
 */
#include "core/platform/gamestate.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>
#include <vector>

#include "core/platform/platform.h"
#include "core/script/lpcd.h"

const char* const TGameState::kMute = "mute";

class TGameStateData {
public:
    std::map<str, str> mStates;
    float mSavedVolume = 0;  // the master volume before muting; 0 when none is saved

    static TGameState* mGameState;
    static std::vector<TGameStateHandler*> mHandlers;
    static std::function<lua_State*()> mScriptStateSource;
    static TGameState::TVolumeControl mVolume;
};

TGameState* TGameStateData::mGameState = nullptr;
std::vector<TGameStateHandler*> TGameStateData::mHandlers;
std::function<lua_State*()> TGameStateData::mScriptStateSource;
TGameState::TVolumeControl TGameStateData::mVolume;

namespace {
// The integer of a value as the C library reads it; anything else (or nothing) is 0, and
// values beyond an int are clamped.
int IntegerOf(const str& value) {
    errno = 0;
    // Reading stops at the first byte that is not a digit, so "12abc" gives 12. strtoll itself
    // stops at its limits, so even a very long number reaches the clamps with the right sign.
    long long v = strtoll(value.c_str(), nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// The script globals go through whichever store exists at the call.
str LuaGetState(str name) {
    TGameState* store = TGameStateData::mGameState;
    return store ? store->GetState(name) : str();
}
bool LuaQueryMuteGame() { return TGameStateData::mGameState && TGameStateData::mGameState->QueryMuteGame(); }
bool LuaQueryRestartMode() { return TGameStateData::mGameState && TGameStateData::mGameState->QueryRestartMode(); }
bool LuaQueryJumpToMenu() { return TGameStateData::mGameState && TGameStateData::mGameState->QueryJumpToMenu(); }
}  // namespace

TGameState::TGameState() : mData(new TGameStateData) {
    TGameStateData::mGameState = this;
    // An empty std::function throws when called, hence the test. The instance pointer is set
    // first, so the registered functions find this store.
    if (TGameStateData::mScriptStateSource) {
        if (lua_State* L = TGameStateData::mScriptStateSource()) RegisterLuaFunctions(L);
    }
}

TGameState::~TGameState() {
    // The store owns the handlers given to AddHandler, so they must come from new and must not be
    // deleted elsewhere. A later store starts without handlers.
    for (TGameStateHandler* handler : TGameStateData::mHandlers) delete handler;
    TGameStateData::mHandlers.clear();
    delete mData;
    if (TGameStateData::mGameState == this) TGameStateData::mGameState = nullptr;
}

TGameState* TGameState::GetInstance() {
    // No store is made while there is no platform, so callers must expect null. CreateInstance has
    // no such condition.
    if (!TGameStateData::mGameState && TPlatform::GetInstance()) CreateInstance();
    return TGameStateData::mGameState;
}

TGameState* TGameState::CreateInstance() {
    // The constructor enters the new object in mGameState, so the result of new need not be kept.
    if (!TGameStateData::mGameState) new TGameState();
    return TGameStateData::mGameState;
}

void TGameState::DestroyInstance() { delete TGameStateData::mGameState; }

void TGameState::AddHandler(TGameStateHandler* handler) {
    if (handler) TGameStateData::mHandlers.push_back(handler);
}

str TGameState::GetState(str name) {
    // Reading an unknown name adds it to the map with an empty value.
    str value = mData->mStates[name];
    for (TGameStateHandler* handler : TGameStateData::mHandlers) {
        // Each handler sees what the one before it answered, so the last has the final word. A
        // null answer becomes an empty string.
        const char* replaced = handler->GetState(name.c_str(), value.c_str());
        value = replaced ? str(replaced) : str();
    }
    return value;
}

void TGameState::SetState(str name, str value) {
    // "++lives" turns "4" into "5", and a state not yet set into "1". The old value comes through
    // GetState, so handlers can affect it. The sum is made in long long, so INT_MAX stays INT_MAX
    // instead of overflowing.
    if (name.substr(0, 2) == "++") {
        name = name.substr(2);
        long long next = static_cast<long long>(IntegerOf(GetState(name))) + 1;
        value = str::getFormatted("%d", static_cast<int>(next > INT_MAX ? INT_MAX : next));
    }
    // Read before the new value is stored, since mute may be the very state being set.
    auto mute = mData->mStates.find(kMute);
    int wasMuted = mute == mData->mStates.end() ? 0 : IntegerOf(mute->second);
    mData->mStates[name] = value;
    for (TGameStateHandler* handler : TGameStateData::mHandlers) {
        // The value is already stored here. A handler that answers true keeps the change from
        // later handlers and from the volume switch below.
        if (handler->SetState(name.c_str(), value.c_str())) return;
    }
    if (name != kMute) return;
    const TVolumeControl& volume = TGameStateData::mVolume;
    int muted = IntegerOf(value);
    // Only a change between zero and nonzero counts. Going from "1" to "2" must not save again, as
    // the volume is 0 by then and the saved one, say 0.8, would be lost.
    if (muted != 0 && wasMuted == 0) {
        if (volume.get) mData->mSavedVolume = volume.get();
        if (volume.set) volume.set(0);
    } else if (muted == 0 && wasMuted != 0) {
        if (volume.set) volume.set(mData->mSavedVolume);
        mData->mSavedVolume = 0;
    }
}

void TGameState::SetState(str name, int value) { SetState(name, str::getFormatted("%d", value)); }

bool TGameState::QueryMuteGame() {
    // One handler is enough to mute the game. The stored state is asked only when none of them
    // does.
    for (TGameStateHandler* handler : TGameStateData::mHandlers)
        if (handler->QueryMuteGame()) return true;
    return IntegerOf(GetState(kMute)) != 0;
}

bool TGameState::QueryRestartMode() {
    for (TGameStateHandler* handler : TGameStateData::mHandlers)
        if (handler->QueryRestartMode()) return true;
    return false;
}

bool TGameState::QueryJumpToMenu() {
    for (TGameStateHandler* handler : TGameStateData::mHandlers)
        if (handler->QueryJumpToMenu()) return true;
    return false;
}

void TGameState::RegisterLuaFunctions(lua_State* L) {
    if (!L) return;
    LPCD::Register(L, "GetState", &LuaGetState);
    // The cast picks the free SetState from its overloads. That one goes through GetInstance and
    // may create the store, whereas LuaGetState answers with an empty string when there is none.
    LPCD::Register(L, "_SetState", static_cast<void (*)(str, str)>(&::SetState));
    LPCD::Register(L, "QueryMuteGame", &LuaQueryMuteGame);
    LPCD::Register(L, "QueryRestartMode", &LuaQueryRestartMode);
    LPCD::Register(L, "QueryJumpToMenu", &LuaQueryJumpToMenu);
}

void TGameState::SetScriptStateSource(std::function<lua_State*()> source) {
    TGameStateData::mScriptStateSource = std::move(source);
}

// Replaces both functions at once. Either may be empty, as SetState tests each before calling it.
void TGameState::SetVolumeControl(TVolumeControl control) { TGameStateData::mVolume = std::move(control); }

void SetState(str name, str value) {
    // Without a store, and without a platform to make one, the change is dropped silently.
    if (TGameState* store = TGameState::GetInstance()) store->SetState(name, value);
}
