#pragma once
// TLuaParticleSystem: one particle effect. The effect is described in a Lua state of its
// own: the built-in particle script, then the renderer's member declarations, then the
// effect file (or inline text). The script declares the members of a particle record,
// sizes the pool, chooses texture and blend mode, and writes statements in Lua operator
// syntax that compile into the init program (run once per new particle) and the anim
// program (run for every live particle on every update).

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/foundation/debug.h"
#include "core/foundation/str.h"
#include "core/foundation/vector.h"
#include "core/particles/particlefunction.h"
#include "core/particles/particlemachine.h"

struct lua_State;
class TParticleCollection;
class TParticleRenderer;
class TScript;
class TScriptCode;
class TTexture;

class TLuaParticleSystem {
public:
    using PInstruction = TParticleInstruction;
    // A particle member as the script holds it: bits 0-15 its offset in the record (in
    // floats), bits 16-23 its size in floats.
    using ParticleMember = uint32_t;
    // The most floats a particle record may hold.
    static constexpr unsigned kMaxRecordFloats = 255;

    // With a null renderer the effect makes and owns its own 2D renderer.
    explicit TLuaParticleSystem(TParticleRenderer* renderer = nullptr);
    virtual ~TLuaParticleSystem();
    TLuaParticleSystem(const TLuaParticleSystem&) = delete;
    TLuaParticleSystem& operator=(const TLuaParticleSystem&) = delete;

    // Loads an effect file (a name containing ".lua") or runs Lua text. False when the
    // file is missing or does not compile; errors while the script runs are reported and
    // still give true.
    virtual bool Init(str nameOrText);
    // Runs the script's Update with the time in seconds, then animates every live
    // particle (also those the script's Update has just created).
    virtual void Update(int ms);
    // Draws the live particles shifted by offset.
    void Draw(const TVec3& offset);
    void SetDone() { mDone = true; }
    bool IsDone() const { return mDone; }
    // Discards the Lua state, the programs, the members and all particles, and starts a
    // fresh state with the built-in script; call it before a second Init.
    void NewScript();

    TScript* GetScript() const { return mScript; }
    TParticleCollection* GetParticles() const { return mParticles; }
    TParticleRenderer* GetRenderer() const { return mRenderer; }
    const std::vector<PInstruction>& GetInitProgram() const { return mInitProgram; }
    const std::vector<PInstruction>& GetAnimProgram() const { return mAnimProgram; }
    const std::vector<unsigned char>& GetMemberSizes() const { return mMemberSizes; }
    unsigned GetRecordSize() const { return mRecordSize; }
    float GetAccumulator() const { return mAccumulator; }
    float GetAlpha() const { return mAlpha; }
    void SetAlpha(float alpha) { mAlpha = alpha; }

    // The functions bound to the script's globals.
    void SetRendererOption1(const char* name, float a);
    void SetRendererOption2(const char* name, float a, float b);
    void SetRendererOption3(const char* name, float a, float b, float c);
    void SetRendererOption4(const char* name, float a, float b, float c, float d);
    void SetNumParticles(int count);
    void SetTexture(str name);
    void CreateParticles(float count);
    int Allocate(lua_State* L);
    int CompileParam(lua_State* L);
    int GetParticleMemberParts(lua_State* L);
    void AccumulateInitStream();
    void AccumulateAnimStream();
    // Drops what a statement compiled before it failed, so the next statement starts clean.
    void DiscardStatement() { mStatement.clear(); }

    // Enters a function class under a script name and defines the script function of that
    // name, which builds an expression of its arguments.
    void RegisterFunction(str name, TParticleFunctionFactory factory);
    // A new object of the function registered under the name; null (reported to the
    // script's _ALERT) when there is none.
    std::shared_ptr<TParticleFunction> GetParticleFunction(str name);

    // Where texture names go: (name, animated) -> texture. The effect's folder is already
    // prefixed to the name; animated is true for names ending in ".xml". The default (and
    // what a null loader restores) is TAnimatedTexture::Get or TTexture::Get.
    using TTextureLoader = std::function<std::shared_ptr<TTexture>(str name, bool animated)>;
    static void SetTextureLoader(TTextureLoader loader);

    // Receives the failures of the particle functions; the default writes them to the
    // debug log as "file(line): message".
    static TFailure mDefaultFailureHandler;
    static TFailure* mFailureHandler;

private:
    void ProcessParticles(int ms);
    void SetRendererOption(const char* name, float a, float b, float c, float d);
    // Runs Lua source under a chunk name; errors go to the script's _ALERT.
    void RunChunk(const char* text, size_t length, const char* chunkName);
    void Alert(str message);
    // Fills the particle state for a program run over records of the pool.
    void PrepareState(TParticleState& state, unsigned elapsed) const;

    // A program in the fused form that runs it (TParticleFusion), made again when the
    // program or the record size has changed.
    struct FusedProgram {
        std::vector<PInstruction> program;
        size_t sourceSize = 0;
        unsigned recordFloats = 0;
        bool stale = true;
    };
    const std::vector<PInstruction>& Fused(FusedProgram& fused, const std::vector<PInstruction>& program,
                                           unsigned recordFloats);

    bool mOwnsRenderer = false;
    TParticleRenderer* mRenderer = nullptr;
    TParticleCollection* mParticles = nullptr;
    TScript* mScript = nullptr;
    std::shared_ptr<TScriptCode> mScriptCode;
    str mFolder;
    float* mRecordBlock = nullptr;
    unsigned mRecordSize = 0;
    std::vector<unsigned char> mMemberSizes;
    std::map<str, TParticleFunctionFactory> mFunctions;
    std::vector<PInstruction> mInitProgram;
    std::vector<PInstruction> mAnimProgram;
    std::vector<PInstruction> mStatement;
    FusedProgram mFusedInit;
    FusedProgram mFusedAnim;
    float mAlpha = 1.0f;
    bool mDone = false;
    float mAccumulator = 0.0f;
    std::vector<unsigned char> mAliveFlags;  // one per particle of the current program run
};
