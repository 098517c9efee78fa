// Every shipped particle effect, and effects written for the forms the batch machine runs
// differently, give the same particles on the batch machine as on the machine it replaced
// (each particle running its whole program in turn, live particles in a list), step after
// step from the same random seed: same count, same order, same floats.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "core/particles/effect_fixture.h"
#include "core/particles/particlerandom.h"
#include "core/particles/reference_machine.h"
#include "core/platform/file.h"
#include "core/render/texture.h"
#include "core/script/lpcd.h"

namespace {
namespace fs = std::filesystem;
using Particles = std::vector<std::vector<float>>;

// The effect runtime as it was, driving an effect's script and programs: the script's
// CreateParticles comes here, and every particle runs its program on the reference machine.
class ReferenceRuntime {
public:
    explicit ReferenceRuntime(TLuaParticleSystem& effect) : mEffect(effect) {
        LPCD::Register(effect.GetScript()->GetLuaState(), "CreateParticles", this, &ReferenceRuntime::CreateParticles);
    }

    void CreateParticles(float count) {
        const size_t capacity = size_t(mEffect.GetParticles()->GetRecordCount());
        if (capacity == 0 || !std::isfinite(count)) return;
        mAccumulator += count;
        TParticleState state = State(0);
        const unsigned stride = Stride();
        const TParticleRenderer* renderer = mEffect.GetRenderer();
        const unsigned prototypeSize = std::min(unsigned(renderer->GetPrototypeParticleSize()), stride);
        while (mAccumulator > 0.0f) {
            mAccumulator -= 1.0f;
            if (mLive.size() == capacity) return;
            std::vector<float> record(stride, 0.0f);
            std::copy(renderer->GetPrototypeParticle(), renderer->GetPrototypeParticle() + prototypeSize,
                      record.begin());
            Run(mEffect.GetInitProgram(), state, record);
            mLive.push_back(std::move(record));
        }
    }

    void Update(int ms) {
        mEffect.GetScript()->DoLuaString(str::getFormatted("Update(%f);", std::max(ms, 0) / 1000.0));
        TParticleState state = State(unsigned(std::max(ms, 0)));
        for (auto it = mLive.begin(); it != mLive.end();) {
            if (Run(mEffect.GetAnimProgram(), state, *it)) ++it;
            else it = mLive.erase(it);
        }
    }

    Particles Live() const { return Particles(mLive.begin(), mLive.end()); }

private:
    unsigned Stride() const { return unsigned(mEffect.GetParticles()->GetStrideFloats()); }
    TParticleState State(unsigned elapsed) const {
        TParticleState state;
        state.SetMembers(&mEffect.GetMemberSizes(), Stride());
        state.mElapsed = elapsed;
        return state;
    }
    // Runs a program over one record; false when the particle expired.
    bool Run(const std::vector<TParticleInstruction>& program, TParticleState& state, std::vector<float>& record) {
        mMachine.Start(&mEffect, &mStack);
        state.mParticle = record.data();
        state.mAlive = true;
        kxtest::RunReferenceProgram(program, state, mMachine);
        return state.mAlive;
    }

    TLuaParticleSystem& mEffect;
    std::list<std::vector<float>> mLive;
    float mAccumulator = 0.0f;
    TParticleValueStack mStack;
    TParticleMachineState mMachine;
};

// What each screen sets to switch the game's effects on (unknown names are harmless).
const char kSwitchOn[] =
    "gActive = true; display = true; isDrawing = true; grow = true; draw = true; isDis = true; globalDraw = true";
const char kSwitchOff[] =
    "gActive = false; display = false; isDrawing = false; grow = false; draw = false; isDis = false; "
    "globalDraw = false; sparksPerSecond = 0";

// Effects written for the forms the batch machine runs differently: member updates with
// each operator and with values narrower or wider than the member, stores of shared
// values, particles whose program stops before an update, and values that write the
// member they are added to. Named "written:" and the case's name.
const char kWrittenEffect[] = R"(
    pVelocity = Allocate(2); pAge = Allocate(1); pA = Allocate(2); pB = Allocate(1)
    SetNumParticles(300)
    pPosition:Init(f2dRadius(fRange(0, 20)))
    pVelocity:Init(f2dRadius(fRange(20, 70)))
    pA:Init(Vec2(fRange(-1, 1), fRange(1, 2)))
    pB:Init(fRange(0.5, 2))
    pA:Init(pA * 3)
    pAge:Anim(pAge + fAge())
    Anim(fExpire(fLess(600, pAge)))
    %s
    function Update(s) if gActive then CreateParticles(200 * s) end end
)";

const std::map<std::string, std::string> kWrittenCases = {
    {"Operators", "pA:Anim(pA - fTimeScale(pVelocity)) pB:Anim(pB * 1.01) pScale:Anim(pScale / pB) "
                  "pA:Anim(pA * pB) pPosition:Anim(pPosition + fTimeScale(pVelocity))"},
    {"Widths", "pA:Anim(pA + pB) pB:Anim(pB + pA) pColor:Anim(pColor + Vec2(0.01, 0.02)) pUp:Anim(pUp + 1)"},
    {"SharedValues", "pScale:Anim(0.5) pColor:Anim(Color(1, 0.5, 0.25, 1)) pA:Anim(pA + fTimeScale(Vec2(3, 4)))"},
    // Particles with pB below 1 stop at the assignment to a per-particle offset (-1 or
    // -2) and skip the statements after it.
    {"StoppedParticles", "Anim(CreateValue('assign', {pB, pB * 2 - 3, 1})) pA:Anim(pA + pVelocity) pScale:Anim(0.25)"},
    {"ValueWritesTheMember", "local a, b = GetParticleMemberParts(pA), GetParticleMemberParts(pB) "
                             "pB:Anim(pB + CreateValue('newindex', {b, 1, 5})) "
                             "pA:Anim(pA + CreateValue('newindex', {a, 2, pAge}))"},
};

// What Init loads: an effect file's name, or the text of a written effect.
std::string EffectSource(const std::string& name) {
    const std::string prefix = "written:";
    if (name.compare(0, prefix.size(), prefix) != 0) return name;
    return str::getFormatted(kWrittenEffect, kWrittenCases.at(name.substr(prefix.size())).c_str()).c_str();
}

// Frame lengths of a run: steady, uneven and a long stall.
int FrameMs(int step) { return step % 37 == 36 ? 250 : 10 + (step * 7) % 25; }
constexpr int kSteps = 160;

// The particles after every step of a run of the effect, on the batch machine or on the
// reference runtime.
std::vector<Particles> RunEffect(const std::string& file, bool reference) {
    std::vector<Particles> steps;
    kxtest::EffectRun e;
    SeedParticleRandom(1234);
    if (!e.effect.Init(EffectSource(file).c_str())) return steps;
    std::unique_ptr<ReferenceRuntime> old;
    if (reference) old = std::make_unique<ReferenceRuntime>(e.effect);
    e.Run(kSwitchOn);
    for (int step = 0; step < kSteps; ++step) {
        if (step == kSteps / 2) e.Run(kSwitchOff);
        if (reference) old->Update(FrameMs(step));
        else e.effect.Update(FrameMs(step));
        steps.push_back(reference ? old->Live() : e.Live());
    }
    EXPECT_FALSE(e.log.Contains(".cpp(")) << e.log.Joined();
    return steps;
}

class BatchEquivalence : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        // The game's effects and the sample's, under one assets folder.
        fs::remove(box.Root() / "assets");
        fs::create_directory(box.Root() / "assets");
        fs::create_directory_symlink(fs::path(KX_SOURCE_DIR) / "assets/ParticleEffectsLibrary",
                                     box.Root() / "assets/ParticleEffectsLibrary");
        fs::create_directory_symlink(fs::path(KX_SOURCE_DIR) / "samples/sample/assets/fx", box.Root() / "assets/fx");
        TFile::ScanForResources();
        TLuaParticleSystem::SetTextureLoader([](str, bool) { return std::shared_ptr<TTexture>(); });
    }
    void TearDown() override { TLuaParticleSystem::SetTextureLoader(nullptr); }

    kxtest::FileSandbox box;
};

TEST_P(BatchEquivalence, SameParticlesAsOneParticleAtATime) {
    const std::vector<Particles> batch = RunEffect(GetParam(), false);
    const std::vector<Particles> reference = RunEffect(GetParam(), true);
    ASSERT_EQ(batch.size(), size_t(kSteps)) << "cannot load " << GetParam();
    ASSERT_EQ(reference.size(), batch.size());
    size_t most = 0;
    for (int step = 0; step < kSteps; ++step) {
        const Particles& b = batch[step];
        const Particles& r = reference[step];
        most = std::max(most, b.size());
        ASSERT_EQ(b.size(), r.size()) << "step " << step;
        for (size_t i = 0; i < b.size(); ++i) {
            ASSERT_EQ(b[i].size(), r[i].size());
            for (size_t f = 0; f < b[i].size(); ++f)
                ASSERT_NEAR(b[i][f], r[i][f], 1e-4 * std::max(1.0f, std::fabs(r[i][f])))
                    << "step " << step << ", particle " << i << ", float " << f;
        }
    }
    EXPECT_GT(most, 10u) << "the effect made too few particles to compare";
    EXPECT_TRUE(batch.back().empty());  // switched off, every particle has died
}

std::vector<std::string> EffectsToCompare() {
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(fs::path(KX_SOURCE_DIR) / "assets/ParticleEffectsLibrary"))
        if (entry.path().extension() == ".lua") files.push_back("ParticleEffectsLibrary/" + entry.path().filename().string());
    std::sort(files.begin(), files.end());
    files.push_back("fx/sparks.lua");
    for (const auto& written : kWrittenCases) files.push_back("written:" + written.first);
    return files;
}

INSTANTIATE_TEST_SUITE_P(Shipped, BatchEquivalence, ::testing::ValuesIn(EffectsToCompare()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = fs::path(info.param).stem().string();
                             name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return !std::isalnum(c); }),
                                        name.end());
                             return name;
                         });
}  // namespace
