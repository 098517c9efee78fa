#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/render/recording_handler.h"
#include "core/render/texture.h"
#include "game/shell/alphaswipe.h"
#include "support/image_files.h"

namespace {
// A sequence of n empty places: the paging rules do not look at the pictures.
struct Sequence : AlphaSwipe {
    explicit Sequence(int n) { frames.resize(static_cast<size_t>(n)); }
    std::string State() const {
        return std::to_string(current) + (idle ? " idle" : " wipe") + " " + std::to_string(from) + ">" +
               std::to_string(next);
    }
};
}  // namespace

TEST(FrameSequenceTest, PagingForwardAndBackTableOfSteps) {
    // Each step: an action ('n' next, 'p' previous, 'u' a 600 ms update), then the state,
    // IsLastFrame and PreviousFrameAvailable as they are afterwards.
    struct Step {
        char action;
        std::string state;
        bool last, previous;
    };
    const std::vector<Step> steps = {
        {'p', "0 idle 0>1", false, false},  // previous on the first picture does nothing
        {'n', "0 wipe 0>1", false, true},
        {'n', "0 wipe 0>1", false, true},   // a second next during the wipe is not counted twice
        {'u', "1 idle 1>2", false, true},
        {'p', "0 wipe 1>0", false, true},   // back from the middle picture
        {'n', "0 wipe 0>1", false, true},   // next during it turns forward from where it was heading
        {'u', "1 idle 1>2", false, true},
        {'n', "1 wipe 1>2", true, true},    // heading to the last picture
        {'u', "2 idle 2>3", true, true},
        {'p', "1 wipe 2>1", true, true},
        {'u', "1 idle 1>2", false, true},   // a backward wipe ends on the picture it went to
        {'p', "0 wipe 1>0", false, true},
        {'u', "0 idle 0>1", false, false},
    };
    Sequence s(3);
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        if (step.action == 'n') s.Activate();
        else if (step.action == 'p') s.MoveToPreviousTexture();
        else s.Update(600);
        EXPECT_EQ(s.State(), step.state) << "step " << i;
        EXPECT_EQ(s.IsLastFrame(), step.last) << "step " << i;
        EXPECT_EQ(s.PreviousFrameAvailable(), step.previous) << "step " << i;
    }
}

TEST(FrameSequenceTest, UpdateCompletesOnlyAfterTheWholeTransition) {
    Sequence s(2);
    EXPECT_FALSE(s.Update(1000));  // nothing runs
    EXPECT_FALSE(s.Activate());    // not on the last picture yet
    EXPECT_FALSE(s.Update(500));   // exactly the transition time is not past it
    EXPECT_TRUE(s.Update(1));
    EXPECT_EQ(s.current, 1);
    EXPECT_TRUE(s.Activate());  // now on the last picture: the story leaves
}

TEST(FrameSequenceTest, ASingleFrameIsAlreadyTheLast) {
    Sequence s(1);
    EXPECT_TRUE(s.IsLastFrame());
    EXPECT_FALSE(s.PreviousFrameAvailable());
    EXPECT_FALSE(s.MoveToPreviousTexture());
    EXPECT_TRUE(s.Activate());
}

struct AlphaSwipeTest : RecordingAssetTest {
    void Picture(const std::string& name, unsigned w, unsigned h) {
        Put(name, kxtest::EncodePng(kxtest::RgbaPng(w, h, 200, 100, 50, 255)));
    }
    std::vector<std::string> Fills() const {
        std::vector<std::string> out;
        for (const auto& l : log)
            if (l.rfind("Fill", 0) == 0) out.push_back(l);
        return out;
    }
};

TEST_F(AlphaSwipeTest, LoadsNumberedPicturesKeepingTheGapOfAMissingOne) {
    Picture("story/s1.png", 64, 32);
    Picture("story/s3.png", 64, 32);
    AlphaSwipe s;
    s.LoadSequence("story/s", 3);
    ASSERT_EQ(s.Count(), 3);
    EXPECT_TRUE(s.frames[0]);
    EXPECT_FALSE(s.frames[1]);
    EXPECT_TRUE(s.frames[2]);
    EXPECT_TRUE(dbg.Contains("story/s2")) << dbg.Joined();
}

TEST_F(AlphaSwipeTest, StripsUseTheTexturesOwnSurfaceSizeAndFadeAcrossTheEdge) {
    Picture("story/s1.png", 800, 600);
    Picture("story/s2.png", 800, 600);
    AlphaSwipe s;
    s.LoadSequence("story/s", 2);
    s.Activate();
    s.Update(250);  // half way
    In2d([&] { s.Draw(); });
    // Black under everything, the new picture, then the old one's two strips over it.
    ASSERT_EQ(draws.size(), 3u) << Joined();
    EXPECT_EQ(draws[0].texture, s.frames[1].get());
    const TRecordedDraw& edge = draws[1];
    const TRecordedDraw& rest = draws[2];
    EXPECT_EQ(edge.texture, s.frames[0].get());
    EXPECT_FLOAT_EQ(edge.verts[0].pos.x, 0.4f * 800);
    EXPECT_FLOAT_EQ(edge.verts[1].pos.x, 0.5f * 800);
    EXPECT_EQ(edge.verts[0].diffuse.Alpha(), 0);
    EXPECT_EQ(edge.verts[1].diffuse.Alpha(), 255);
    // u and v run to the picture's share of its surface, whatever that surface's size.
    TPoint surface = s.frames[0]->GetInternalSize();
    EXPECT_FLOAT_EQ(rest.verts[1].uv.x, 800.0f / static_cast<float>(surface.x));
    EXPECT_FLOAT_EQ(rest.verts[2].uv.y, 600.0f / static_cast<float>(surface.y));
    EXPECT_FLOAT_EQ(rest.verts[3].uv.x, 0.5f * 800.0f / static_cast<float>(surface.x));
}

TEST_F(AlphaSwipeTest, AMissingPictureIsDrawnBlackAndAHiddenSequenceNothing) {
    Picture("story/s2.png", 800, 600);
    AlphaSwipe s;
    s.LoadSequence("story/s", 2);  // picture 1 is missing
    In2d([&] { s.Draw(); });
    // The black background and the missing picture's place, black over picture 2.
    EXPECT_EQ(Fills().size(), 2u) << Joined();

    s.Activate();
    s.Update(250);
    draws.clear();
    In2d([&] { s.Draw(); });
    int blackStrips = 0;
    for (const auto& d : draws)
        if (d.type == TRenderer::kDrawTriangleFan && d.texture == nullptr && d.verts.size() == 4 &&
            d.verts[1].diffuse.Red() == 0)
            ++blackStrips;
    EXPECT_EQ(blackStrips, 2) << Joined();

    s.hidden = true;
    log.clear();
    In2d([&] { s.Draw(); });
    EXPECT_TRUE(Fills().empty());
}
