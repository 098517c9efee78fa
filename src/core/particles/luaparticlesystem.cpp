/*
 * Runs a particle effect written in Lua and the per-particle programs its script builds. NewScript
 * creates the Lua state and binds this object's methods into it. Through them the script lays out
 * the particle record with Allocate, makes the pool with SetNumParticles and compiles statements
 * into mStatement, which the Accumulate methods append to the init or anim program.
 * CreateParticles runs the init program on new records; Update calls the script, then runs the
 * anim program on the live ones and removes the dead; Draw passes them to the renderer. Members
 * must be allocated before the pool is made.
 */
#include "core/particles/luaparticlesystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "core/particles/2dparticlerenderer.h"
#include "core/particles/particlebatch.h"
#include "core/particles/particlecollection.h"
#include "core/particles/particlefusion.h"
#include "core/particles/particlefunctions.h"
#include "core/particles/particlerandom.h"
#include "core/particles/particlerenderer.h"
#include "core/platform/file.h"
#include "core/render/animatedtexture.h"
#include "core/render/texture.h"
#include "core/script/lpcd.h"
#include "core/script/luahelpers.h"
#include "core/script/script.h"
#include "core/script/scriptcode.h"

TFailure TLuaParticleSystem::mDefaultFailureHandler;
TFailure* TLuaParticleSystem::mFailureHandler = &TLuaParticleSystem::mDefaultFailureHandler;

namespace {
// The included script is the initialiser of this array, so its text must be written as a C++
// string literal.
const char kParticleScript[] =
#include "core/particles/particles.lua"
    ;

std::shared_ptr<TTexture> LoadTexture(str name, bool animated) {
    if (animated) return TAnimatedTexture::Get(name, "", "");
    return TTexture::Get(name, 0);
}

TLuaParticleSystem::TTextureLoader& TextureLoader() {
    // A local static is constructed at first use, so a loader can be set during another file's
    // static initialisation too.
    static TLuaParticleSystem::TTextureLoader loader = LoadTexture;
    return loader;
}

void RawGetGlobal(lua_State* L, const char* name) {
    lua_pushstring(L, name);
    lua_rawget(L, LUA_GLOBALSINDEX);
}
}  // namespace

// An empty loader restores the default one.
void TLuaParticleSystem::SetTextureLoader(TTextureLoader loader) {
    TextureLoader() = loader ? std::move(loader) : TTextureLoader(LoadTexture);
}

// A renderer passed in stays the caller's; one made here is deleted by the destructor. NewScript
// must come last, because it resets mParticles, binds gRandom and asks the renderer for its init
// string.
TLuaParticleSystem::TLuaParticleSystem(TParticleRenderer* renderer) : mRenderer(renderer) {
    if (!mRenderer) {
        mRenderer = new T2dParticleRenderer;
        mOwnsRenderer = true;
    }
    mParticles = new TParticleCollection;
    AcquireParticleRandom();
    NewScript();
}

TLuaParticleSystem::~TLuaParticleSystem() {
    // The script goes first, as its state holds callbacks bound to this object and to gRandom. The
    // record block goes after the collection that works in it.
    delete mScript;
    ReleaseParticleRandom();
    delete mParticles;
    delete[] mRecordBlock;
    if (mOwnsRenderer) delete mRenderer;
}

// Starts over with an empty Lua state. Programs, member sizes and records were all laid out by the
// former script and mean nothing to the next one, so they are dropped together.
void TLuaParticleSystem::NewScript() {
    delete mScript;
    mScript = nullptr;
    mStatement.clear();
    mAnimProgram.clear();
    mInitProgram.clear();
    mFusedAnim = FusedProgram();
    mFusedInit = FusedProgram();
    mMemberSizes.clear();
    // The collection lets go of its records before their memory is deleted.
    mParticles->Reset();
    delete[] mRecordBlock;
    mRecordBlock = nullptr;

    mScript = new TScript(nullptr);
    lua_State* L = mScript->GetLuaState();
    lua_pushcfunction(L, luaopen_math);
    lua_call(L, 0, 0);
    mRecordSize = 0;

    // Operators used as the cmd of an expression table; they get no Lua function of their own. The
    // assignment replaces the whole map, so it must stand before the RegisterFunction calls.
    mFunctions = {
        {"assign", FAssignDynamicCreate}, {"lt", FLtDynamicCreate},   {"le", FLeDynamicCreate},
        {"add", FAddDynamicCreate},       {"unm", FUnmDynamicCreate}, {"mul", FMulDynamicCreate},
        {"div", FDivDynamicCreate},       {"sub", FSubDynamicCreate}, {"index", FIndexDynamicCreate},
        {"newindex", FNewIndexDynamicCreate},
    };
    RegisterFunction("fTimeScale", FTimeScaleDynamicCreate);
    RegisterFunction("fAge", FAgeDynamicCreate);
    RegisterFunction("fPick", FPickDynamicCreate);
    RegisterFunction("fFade", FFadeDynamicCreate);
    RegisterFunction("fOpenCycle", FOpenCycleDynamicCreate);
    RegisterFunction("fClosedCycle", FClosedCycleDynamicCreate);
    RegisterFunction("fAlpha", FAlphaDynamicCreate);
    RegisterFunction("fDebug", FDebugDynamicCreate);
    RegisterFunction("fDistance", FDistanceDynamicCreate);
    RegisterFunction("f2dRadius", F2dRadiusDynamicCreate);
    RegisterFunction("f2dRotation", F2dRotationDynamicCreate);
    RegisterFunction("fVec", FVecDynamicCreate);
    RegisterFunction("fRange", FRangeDynamicCreate);
    RegisterFunction("fExpire", FExpireDynamicCreate);
    // These share their factories with lt and le and give scripts a callable form of the
    // comparisons.
    RegisterFunction("fLess", FLtDynamicCreate);
    RegisterFunction("fLessEqual", FLeDynamicCreate);

    // Allocate attaches this table to each handle as its metatable, so the global must exist
    // before a script allocates a member.
    lua_pushliteral(L, "ParticleMemberMT");
    lua_newtable(L);
    lua_rawset(L, LUA_GLOBALSINDEX);
    LPCD::Register(L, "SetRendererOption1", this, &TLuaParticleSystem::SetRendererOption1);
    LPCD::Register(L, "SetRendererOption2", this, &TLuaParticleSystem::SetRendererOption2);
    LPCD::Register(L, "SetRendererOption3", this, &TLuaParticleSystem::SetRendererOption3);
    LPCD::Register(L, "SetRendererOption4", this, &TLuaParticleSystem::SetRendererOption4);
    LPCD::Register(L, "SetNumParticles", this, &TLuaParticleSystem::SetNumParticles);
    LPCD::Register(L, "_SetTexture", this, &TLuaParticleSystem::SetTexture);
    LPCD::Register(L, "CreateParticles", this, &TLuaParticleSystem::CreateParticles);
    LPCD::Register(L, "Allocate", this, &TLuaParticleSystem::Allocate);
    LPCD::Register(L, "RandomRange", gRandom, &TRandom::RandRange);
    LPCD::Register(L, "RandomFloat", gRandom, &TRandom::RandFloat);
    LPCD::Register(L, "CompileParam", this, &TLuaParticleSystem::CompileParam);
    LPCD::Register(L, "GetParticleMemberParts", this, &TLuaParticleSystem::GetParticleMemberParts);
    LPCD::Register(L, "AccumulateInitStream", this, &TLuaParticleSystem::AccumulateInitStream);
    LPCD::Register(L, "AccumulateAnimStream", this, &TLuaParticleSystem::AccumulateAnimStream);
    LPCD::Register(L, "DiscardStatement", this, &TLuaParticleSystem::DiscardStatement);
    LPCD::Register(L, "Done", this, &TLuaParticleSystem::SetDone);

    // The size leaves out the literal's closing zero, which is not part of the Lua text.
    RunChunk(kParticleScript, sizeof kParticleScript - 1, "particles.lua");
    if (mRenderer) {
        // The renderer's members are allocated here, ahead of those of an effect loaded by Init.
        // They have to lie at the front of the record, where CreateParticles copies the prototype.
        str init = mRenderer->GetLuaInitString();
        RunChunk(init.c_str(), init.length(), "TLuaParticleSystem ParticleRenderer init string");
    }
}

// Loading or running may leave values or a message on the Lua stack; restoring the top keeps it
// level whatever happens.
void TLuaParticleSystem::RunChunk(const char* text, size_t length, const char* chunkName) {
    lua_State* L = mScript->GetLuaState();
    int top = lua_gettop(L);
    if (luaL_loadbuffer(L, text, length, chunkName) != 0) {
        const char* message = lua_tostring(L, -1);
        Alert(message ? message : "cannot load chunk");
    } else {
        mScript->RunFunction(0, 0);
    }
    lua_settop(L, top);
}

// Hands the message to the script's _ALERT function, and writes it to the debug log when there is
// none or when it fails itself.
void TLuaParticleSystem::Alert(str message) {
    // The text is passed as an argument, never pasted into Lua source.
    lua_State* L = mScript->GetLuaState();
    int top = lua_gettop(L);
    RawGetGlobal(L, "_ALERT");
    if (lua_isfunction(L, -1)) {
        LPCD::Push(L, message);
        if (lua_pcall(L, 1, 0, 0) == 0) {
            lua_settop(L, top);
            return;
        }
    }
    lua_settop(L, top);
    WriteDbg("Lua error: %s", message.c_str());
}

// Text containing ".lua" is taken as a file name, other text as Lua source to run directly. False
// means that the file is missing or does not compile; errors while the script runs are reported
// but still give true. The state is not renewed here, so members and programs already present
// stay.
bool TLuaParticleSystem::Init(str nameOrText) {
    mAccumulator = 0.0f;
    if (nameOrText.find(".lua") >= 0) {
        if (!TFile::Exists(nameOrText)) {
            WriteDbg("TLuaParticleSystem::Init: no effect file %s", nameOrText.c_str());
            return false;
        }
        int slash = nameOrText.find('/', str::kFindBackwards);
        // For "assets/fx/fire/fire.lua" the folder is "assets/fx/fire/", slash included, so that
        // names can be appended to it. It is searched first for the script's own includes and also
        // prefixes texture names.
        mFolder = slash >= 0 ? nameOrText.substr(0, slash + 1) : str();
        str error;
        mScriptCode = TScriptCode::Get(nameOrText, mFolder + "?;assets/?;assets/fx/?", &error);
        if (!mScriptCode) {
            WriteDbg("TLuaParticleSystem::Init: cannot compile %s: %s", nameOrText.c_str(), error.c_str());
            return false;
        }
        lua_State* L = mScript->GetLuaState();
        int top = lua_gettop(L);
        if (mScriptCode->Load(L, nameOrText.c_str()) == 0)
            mScript->RunFunction(0, 0);
        else
            Alert(lua_tostring(L, -1));
        lua_settop(L, top);
    } else {
        mFolder = str();
        mScript->DoLuaString(nameOrText);
    }
    mDone = false;
    return true;
}

// The script runs before the particles are processed, so particles it creates in this call already
// go through the anim program with the same ms. A negative time counts as 0.
void TLuaParticleSystem::Update(int ms) {
    if (ms < 0) ms = 0;
    // The script's Update is called directly: compiling a line of Lua on every frame cost
    // more than updating a thousand particles.
    lua_State* L = mScript->GetLuaState();
    const int top = lua_gettop(L);
    RawGetGlobal(L, "Update");
    if (lua_isfunction(L, -1)) {
        // The script receives seconds, while the particle programs get milliseconds.
        lua_pushnumber(L, ms / 1000.0);
        if (lua_pcall(L, 1, 0, 0) != 0) {
            const char* message = lua_tostring(L, -1);
            Alert(str::getFormatted("Update: %s", message ? message : "error"));
        }
        lua_settop(L, top);
    } else {
        lua_settop(L, top);
        mScript->DoLuaString(str::getFormatted("Update(%f);", ms / 1000.0));  // reports what is wrong
    }
    ProcessParticles(ms);
}

// Callers read the record length back from the state, so this comes before they fetch a fused
// program.
void TLuaParticleSystem::PrepareState(TParticleState& state, unsigned elapsed) const {
    state.SetMembers(&mMemberSizes, static_cast<unsigned>(mParticles->GetStrideFloats()));
    state.mElapsed = elapsed;
}

void TLuaParticleSystem::ProcessParticles(int ms) {
    const int live = mParticles->GetCount();
    if (live == 0) return;
    TParticleState state;
    PrepareState(state, static_cast<unsigned>(ms));
    // One byte per live particle, set to 1 before the run; the program clears the byte of a
    // particle that expires. The vector is a member, so its memory is reused from frame to frame.
    mAliveFlags.assign(static_cast<size_t>(live), 1);
    TParticleBatch::Run(Fused(mFusedAnim, mAnimProgram, state.mRecordFloats), mParticles->GetLive(),
                        static_cast<unsigned>(live),
                        static_cast<unsigned>(mParticles->GetStrideFloats()), state, mAliveFlags.data());
    // Compaction is skipped in the common case that no flag was cleared.
    if (std::memchr(mAliveFlags.data(), 0, mAliveFlags.size()))
        mParticles->RemoveDead(mAliveFlags.data());
}

void TLuaParticleSystem::CreateParticles(float count) {
    if (mParticles->GetRecordCount() == 0) return;
    // An infinity or NaN would stay in the accumulator and spoil later calls as well.
    if (!std::isfinite(count)) {
        WriteDbg("TLuaParticleSystem::CreateParticles: ignoring a count of %f", double(count));
        return;
    }
    mAccumulator += count;
    // One particle for each whole unit of the accumulator; when the pool is full, the
    // unit that found no room is used up all the same.
    int room = mParticles->GetRecordCount() - mParticles->GetCount();
    int wanted = 0;
    // Fractions carry over between calls. With 0.5 per call the first makes a particle and leaves
    // -0.5, the second reaches 0 and makes none, the third makes one again. With room for 3 and 10
    // on the accumulator, four units are taken, three particles made and 6 left for later. The
    // test against room also bounds the loop for very large counts.
    while (mAccumulator > 0.0f) {
        mAccumulator -= 1.0f;
        if (wanted == room) break;
        ++wanted;
    }
    int made = 0;
    float* first = mParticles->AddRecords(wanted, &made);
    if (made == 0) return;
    TParticleState state;
    // New particles have no elapsed time yet, so their init program runs with 0.
    PrepareState(state, 0);
    const unsigned stride = static_cast<unsigned>(mParticles->GetStrideFloats());
    unsigned prototypeSize = 0;
    const float* prototype = nullptr;
    if (mRenderer) {
        prototype = mRenderer->GetPrototypeParticle();
        int size = mRenderer->GetPrototypeParticleSize();
        // A record may be shorter than the prototype, so the copy is cut to the stride; a negative
        // size counts as none.
        prototypeSize = size > 0 ? std::min(static_cast<unsigned>(size), stride) : 0;
    }
    for (int i = 0; i < made; ++i) {
        float* record = first + static_cast<size_t>(i) * stride;
        // Zeroing comes first: members beyond the prototype start at 0 rather than with the values
        // of a dead particle that used the slot.
        std::memset(record, 0, state.mRecordFloats * sizeof(float));
        if (prototypeSize) std::memcpy(record, prototype, prototypeSize * sizeof(float));
    }
    // Particles made here are alive whatever their init program does; an fExpire in it
    // takes effect at the next update, as the anim program runs.
    mAliveFlags.assign(static_cast<size_t>(made), 1);
    TParticleBatch::Run(Fused(mFusedInit, mInitProgram, state.mRecordFloats), first, static_cast<unsigned>(made), stride,
                        state, mAliveFlags.data());
}

void TLuaParticleSystem::Draw(const TVec3& offset) {
    const int live = mParticles->GetCount();
    if (live == 0 || !mRenderer) return;
    mRenderer->Draw(offset, mAlpha, mParticles->GetLive(), live, mParticles->GetStrideFloats(),
                    mParticles->GetRecordCount());
}

// Discards the existing particles even when the new count is refused or below 1. Records take
// their length from mRecordSize as it stands now, so a member allocated later has no room in them.
void TLuaParticleSystem::SetNumParticles(int count) {
    mParticles->Reset();
    delete[] mRecordBlock;
    mRecordBlock = nullptr;
    if (count < 1) return;
    unsigned long total = static_cast<unsigned long>(count) * mRecordSize;
    // The count is tested on its own too, because with no members allocated the total is 0 and
    // would let a count of whatever size through.
    if (static_cast<unsigned long>(count) > TParticleCollection::kMaxFloats || total > TParticleCollection::kMaxFloats) {
        Alert(str::getFormatted("SetNumParticles(%d): too many particles", count));
        return;
    }
    mRecordBlock = new (std::nothrow) float[total ? total : 1];
    if (!mRecordBlock) {
        Alert(str::getFormatted("SetNumParticles(%d): out of memory", count));
        return;
    }
    // The collection works in the block, but this object keeps ownership and deletes it.
    mParticles->InitNumParticles(count, static_cast<int>(mRecordSize), mRecordBlock);
}

void TLuaParticleSystem::SetRendererOption(const char* name, float a, float b, float c, float d) {
    const float values[4] = {a, b, c, d};
    if (mRenderer) mRenderer->SetRendererOption(name, values);
}

// A binding has a fixed number of arguments, so there is one form for each count; the values not
// given are passed on as 0.
void TLuaParticleSystem::SetRendererOption1(const char* name, float a) { SetRendererOption(name, a, 0, 0, 0); }
void TLuaParticleSystem::SetRendererOption2(const char* name, float a, float b) {
    SetRendererOption(name, a, b, 0, 0);
}
void TLuaParticleSystem::SetRendererOption3(const char* name, float a, float b, float c) {
    SetRendererOption(name, a, b, c, 0);
}
void TLuaParticleSystem::SetRendererOption4(const char* name, float a, float b, float c, float d) {
    SetRendererOption(name, a, b, c, d);
}

void TLuaParticleSystem::SetTexture(str name) {
    name = mFolder + name;
    int xml = name.find(".xml");
    // The name must end in ".xml" to be animated: in "flame.xml" it is found at 5, and 5 + 4 is
    // the length 9. "flame.xml.png" is a plain texture.
    bool animated = xml >= 0 && static_cast<unsigned>(xml) + 4 == name.length();
    std::shared_ptr<TTexture> texture = TextureLoader()(name, animated);
    if (!texture) WriteDbg("TLuaParticleSystem::SetTexture: cannot load %s", name.c_str());
    // A failed load is passed on as null, which clears the renderer's former texture.
    if (mRenderer) mRenderer->SetTexture(texture);
}

// Appends a member to the record layout and returns its handle to Lua. When the record would grow
// too long or have too many members, it reports that, changes nothing and returns no value.
int TLuaParticleSystem::Allocate(lua_State* L) {
    unsigned size = LuaNumberTo<unsigned char>(lua_tonumber(L, 1));
    if (mRecordSize + size > kMaxRecordFloats || mMemberSizes.size() >= TParticleState::kMaxMembers) {
        Alert(str::getFormatted("Allocate(%u): a particle holds at most %u floats in %u members", size,
                                kMaxRecordFloats, TParticleState::kMaxMembers));
        return 0;
    }
    // The size sits above bit 16 and the float offset below it: four floats at offset 5 give 4 *
    // 65536 + 5 = 262149. CompileParam and GetParticleMemberParts take the handle apart the same
    // way.
    ParticleMember handle = size << 16 | mRecordSize;
    mRecordSize += size;
    mMemberSizes.push_back(static_cast<unsigned char>(size));
    // The box carries the number itself in its pointer value; it points to no memory and must not
    // be followed.
    lua_newuserdatabox(L, reinterpret_cast<void*>(static_cast<uintptr_t>(handle)));
    RawGetGlobal(L, "ParticleMemberMT");
    if (lua_istable(L, -1))
        lua_setmetatable(L, -2);
    else
        lua_pop(L, 1);
    return 1;
}

// Splits a handle into offset and size, in that order: 262149 gives 5 and 4. Other values give no
// results.
int TLuaParticleSystem::GetParticleMemberParts(lua_State* L) {
    if (!lua_isuserdatabox(L, 1)) return 0;
    auto handle = static_cast<ParticleMember>(reinterpret_cast<uintptr_t>(lua_touserdatabox(L, 1)));
    lua_pushnumber(L, static_cast<int16_t>(handle & 0xFFFF));
    lua_pushnumber(L, handle >> 16);
    return 2;
}

// Moves the finished statement to the end of the init program. Emptying mStatement keeps its
// instructions out of the next statement, and the stale mark makes the next run fuse the longer
// program.
void TLuaParticleSystem::AccumulateInitStream() {
    mInitProgram.insert(mInitProgram.end(), mStatement.begin(), mStatement.end());
    mStatement.clear();
    mFusedInit.stale = true;
}

void TLuaParticleSystem::AccumulateAnimStream() {
    mAnimProgram.insert(mAnimProgram.end(), mStatement.begin(), mStatement.end());
    mStatement.clear();
    mFusedAnim.stale = true;
}

// Returns the fused form of a program, rebuilt only when instructions were added or the record
// length changed. The reference points into the cache and holds until the next rebuild or
// NewScript.
const std::vector<TLuaParticleSystem::PInstruction>& TLuaParticleSystem::Fused(
    FusedProgram& fused, const std::vector<PInstruction>& program, unsigned recordFloats) {
    if (fused.stale || fused.sourceSize != program.size() || fused.recordFloats != recordFloats) {
        fused.program = TParticleFusion::Fuse(program, recordFloats);
        fused.sourceSize = program.size();
        fused.recordFloats = recordFloats;
        fused.stale = false;
    }
    return fused.program;
}

void TLuaParticleSystem::RegisterFunction(str name, TParticleFunctionFactory factory) {
    mFunctions[name] = factory;
    // For fAge this defines function fAge(...) return CreateValue('fAge',arg); end. The name is
    // pasted into source, so it must be a valid Lua identifier. CreateValue is looked up when the
    // function is called, so it may be defined later.
    mScript->DoLuaString(str::getFormatted("function %s(...) return CreateValue('%s',arg); end", name.c_str(), name.c_str()));
}

// An unknown name is reported and gives null, on which CompileParam drops the operands it had
// compiled.
std::shared_ptr<TParticleFunction> TLuaParticleSystem::GetParticleFunction(str name) {
    auto found = mFunctions.find(name);
    if (found == mFunctions.end()) {
        Alert(str::getFormatted("Type not found: %s", name.c_str()));
        return nullptr;
    }
    return found->second();
}
