// Every shipped particle effect gives the same particles on the batch machine as on the
// machine it replaced (each particle running its whole program in turn, live particles in
// a list), step after step from the same random seed: same count, same order, same floats.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <list>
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

// Frame lengths of a run: steady, uneven and a long stall.
int FrameMs(int step) { return step % 37 == 36 ? 250 : 10 + (step * 7) % 25; }
constexpr int kSteps = 160;

// The particles after every step of a run of the effect, on the batch machine or on the
// reference runtime.
std::vector<Particles> RunEffect(const std::string& file, bool reference) {
    std::vector<Particles> steps;
    kxtest::EffectRun e;
    SeedParticleRandom(1234);
    if (!e.effect.Init(file.c_str())) return steps;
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

std::vector<std::string> ShippedEffects() {
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(fs::path(KX_SOURCE_DIR) / "assets/ParticleEffectsLibrary"))
        if (entry.path().extension() == ".lua") files.push_back("ParticleEffectsLibrary/" + entry.path().filename().string());
    std::sort(files.begin(), files.end());
    files.push_back("fx/sparks.lua");
    return files;
}

INSTANTIATE_TEST_SUITE_P(Shipped, BatchEquivalence, ::testing::ValuesIn(ShippedEffects()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = fs::path(info.param).stem().string();
                             name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return !std::isalnum(c); }),
                                        name.end());
                             return name;
                         });
}  // namespace
