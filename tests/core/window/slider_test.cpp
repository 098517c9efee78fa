/*
 * Tests how a slider turns its style into an orientation and size, mouse input into values and
 * messages, and its rail pieces into quads. SliderTest calls the slider's handlers directly with
 * points in the slider's own coordinates, under a parent that records the message kinds; Heard()
 * takes and empties that record between steps. The last test instead sends screen events through a
 * real window manager, because there the slider must be registered as a mouse listener to see a
 * release outside itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls_fixture.h"
#include "core/foundation/message.h"
#include "core/render/texture.h"
#include "core/window/image.h"
#include "core/window/slider.h"
#include "window_fixture.h"

namespace {
// A parent that keeps the kinds of the messages its slider sends.
class TListeningParent : public TWindow {
public:
    bool OnMessage(TMessage* m) override {
        kinds.push_back(m->mType);
        return true;
    }
    std::vector<int> kinds;
};

struct SliderTest : ControlsTest {
    TListeningParent parent;
    // Points at the slider made last; earlier ones stay children of the parent.
    TSlider* slider = nullptr;

    void SetUp() override {
        ControlsTest::SetUp();
        // The three heights differ so that each piece can be recognised by its span: on a rail of
        // 100 they leave 100 - 10 - 12 = 78 for the middle.
        Picture("top.png", 8, 10);
        Picture("mid.png", 8, 4);
        Picture("bot.png", 8, 12);
        // The thumb is wider than the 8 pixels of the rail pieces, so it decides the slider's size
        // across the rail.
        Picture("thumb.png", 16, 20, 255, 0, 0);
        Picture("thumbover.png", 16, 20, 255, 255, 0);
        parent.SetWindowSize(800, 600);
    }
    TSlider* Make(const std::string& style) {
        slider = new TSlider();
        parent.AdoptChild(slider, true);
        TWindowStyle s = Style(style);
        slider->Init(s);
        return slider;
    }
    // Swapping empties the parent's record, so each call gives just the messages since the call
    // before.
    std::vector<int> Heard() {
        std::vector<int> kinds;
        kinds.swap(parent.kinds);
        return kinds;
    }
};

const char kRails[] = "railtop = 'top.png', railmid = 'mid.png', railbot = 'bot.png', "
                      "sliderimage = 'thumb.png', sliderrollimage = 'thumbover.png'";
}  // namespace

TEST_F(SliderTest, OrientationSizeAndValues) {
    Make(std::string("{ name = 'v', w = 200, h = 20, ") + kRails + " }");
    EXPECT_TRUE(slider->IsHorizontal());
    EXPECT_EQ(slider->GetWindowHeight(), 20u);  // the thumb's 20 across the rail
    // Values are clamped to 0..1. The second argument decides about the message: true changes the
    // value silently, false reports it.
    slider->SetValue(1.5f, true);
    EXPECT_EQ(slider->GetValue(), 1.0f);
    // The thumb's left edge travels the length less the thumb's own width, 184 here.
    EXPECT_EQ(slider->GetThumb()->GetRect().left, 200 - 16);
    EXPECT_TRUE(Heard().empty());
    slider->SetValue(-2, false);
    EXPECT_EQ(slider->GetValue(), 0.0f);
    EXPECT_EQ(Heard(), std::vector<int>{TMessage::kSliderValChanged});

    // The explicit hslider overrules the shape, which would otherwise make a slider wider than
    // high horizontal.
    Make(std::string("{ w = 200, h = 20, hslider = false, ") + kRails + " }");
    EXPECT_FALSE(slider->IsHorizontal());
    EXPECT_EQ(slider->GetWindowWidth(), 16u);  // the thumb is wider than the rail
}

TEST_F(SliderTest, ClicksAndDrags) {
    Make(std::string("{ name = 'h', x = 100, y = 100, w = 200, h = 20, ") + kRails + " }");
    slider->SetValue(0.5f, true);
    int left = slider->GetThumb()->GetRect().left;  // 92
    // The thumb covers 92 to 108, so 91 is rail before it and 112 rail after it; neither click
    // starts a drag.
    slider->OnMouseDown(TPoint(left - 1, 5));
    slider->OnMouseDown(TPoint(left + 20, 5));
    EXPECT_EQ(Heard(), (std::vector<int>{TMessage::kSliderPageUp, TMessage::kSliderPageDown}));
    slider->OnMouseDown(TPoint(left, 5));  // the thumb's own edge: a drag starts
    EXPECT_TRUE(slider->IsDragging());
    // The value is the point over the whole length, 150 / 200, not over the 184 the thumb can
    // travel.
    slider->OnMouseMove(TPoint(150, 5));
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.75f);
    slider->OnMouseMove(TPoint(900, 5));
    EXPECT_FLOAT_EQ(slider->GetValue(), 1.0f);  // past the end
    slider->OnMouseMove(TPoint(-900, 5));
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.0f);
    // Drops the messages of the drag so that the release is checked alone.
    Heard();
    slider->OnMouseUp(TPoint(-900, 5));
    EXPECT_FALSE(slider->IsDragging());
    EXPECT_EQ(Heard(), std::vector<int>{TMessage::kSliderMouseUp});
    // The release was off the thumb, so the plain picture is back, not the rollover one.
    EXPECT_EQ(slider->GetThumb()->GetTexture(), TTexture::Get("thumb.png"));
}

TEST_F(SliderTest, ASliderOfNoLengthIgnoresDrags) {
    Make("{ w = 0, h = 0, hslider = true }");
    slider->SetWindowSize(0, 0);
    slider->OnMouseDown(TPoint(0, 0));  // the empty thumb sits at 0,0 with no size: a rail click
    EXPECT_FALSE(slider->IsDragging());
    // Unlike the slider above, this one has a thumb picture of 16 by 20, so the click at 0,5 hits
    // the thumb and a drag does start.
    auto* flat = new TSlider();
    parent.AdoptChild(flat, true);
    TWindowStyle s = Style(std::string("{ w = 0, h = 20, hslider = true, ") + kRails + " }");
    flat->Init(s);
    flat->SetWindowSize(0, 20);
    flat->OnMouseDown(TPoint(0, 5));
    ASSERT_TRUE(flat->IsDragging());
    flat->OnMouseMove(TPoint(10, 5));  // no length to measure against: no division by 0
    EXPECT_EQ(flat->GetValue(), 0.0f);
}

TEST_F(SliderTest, TheRailIsDrawnFromItsThreePieces) {
    Make(std::string("{ x = 0, y = 0, w = 10, h = 100, ") + kRails + " }");
    ASSERT_FALSE(slider->IsHorizontal());
    In2d([&] { slider->Draw(); });
    // Just the rail's pieces are expected: the thumb is a window of its own and is not drawn by
    // this call.
    ASSERT_EQ(draws.size(), 3u);
    // Gives the lowest and highest y of a draw. The start values are reversed, so a draw without
    // vertices matches no expected span.
    auto span = [](const TRecordedDraw& d) {
        float lo = 1e9f, hi = -1e9f;
        for (const auto& v : d.verts) lo = std::min(lo, v.pos.y), hi = std::max(hi, v.pos.y);
        return std::make_pair(lo, hi);
    };
    EXPECT_EQ(span(draws[0]), std::make_pair(0.0f, 10.0f));
    EXPECT_EQ(span(draws[1]), std::make_pair(10.0f, 88.0f));  // the middle piece stretched to 78
    EXPECT_EQ(span(draws[2]), std::make_pair(88.0f, 100.0f));
    EXPECT_EQ(draws[0].type, TRenderer::kDrawTriangles);
    EXPECT_EQ(draws[0].verts.size(), 6u);

    // A missing piece draws nothing (no vertices of the piece before it again).
    draws.clear();
    Make(std::string("{ w = 10, h = 100, railtop = 'top.png', railbot = 'bot.png' }"));
    In2d([&] { slider->Draw(); });
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(span(draws[1]), std::make_pair(10.0f, 22.0f));  // the bottom follows the top
}

TEST(MakeQuad2d, TurnedPiecesRunAlongAHorizontalRail) {
    TTransformedLitVert v[6];
    // Turned, the size of 8 by 30 lies 30 along x and 8 along y.
    MakeQuad2d(v, TVec2(5, 7), TVec2(8, 30), TVec2(0, 0), TVec2(2, 1), true, 0.5f);
    EXPECT_EQ(v[4].pos, TVec3(5 + 30, 7 + 8, 0.1f));  // the far corner
    EXPECT_EQ(v[1].pos, TVec3(5, 7 + 8, 0.1f));
    EXPECT_EQ(v[4].uv, TVec2(0.5f, 1));
    // Half of 255 is 127.5, which is cut to 127 and not rounded up.
    EXPECT_EQ(v[0].diffuse.Alpha(), 127);
    EXPECT_EQ(v[0].rhw, 0.5f);
}

namespace {
struct SliderListenTest : kxtest::WindowFixture {};
}  // namespace

TEST_F(SliderListenTest, ReleasingOutsideEndsTheListening) {
    Run("PushModal('d') Slider { name = 's', x = 100, y = 100, w = 200, h = 20 }()");
    auto* slider = TWindow::GetCast<TSlider>(wm->GetTopModalWindow()->GetChildWindow("s", -1));
    ASSERT_NE(slider, nullptr);
    slider->GetThumb()->SetWindowSize(16, 20);  // a thumb without a picture has no size
    slider->SetSliderSize();
    // Events carry screen coordinates: 105,105 is 5,5 inside the slider, on the thumb at value 0.
    Event(TEvent(TEvent::kMouseDown, 0, 105, 105));  // on the thumb
    ASSERT_TRUE(slider->IsDragging());
    EXPECT_TRUE(wm->IsMouseListener(slider));
    // 200 on the screen is 100 within the slider, half of its length of 200.
    Event(TEvent(TEvent::kMouseMove, 0, 200, 105));
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.5f);
    // Far outside the slider; it still gets the release because it is listening, and must then
    // stop.
    Event(TEvent(TEvent::kMouseUp, 0, 500, 500));
    EXPECT_FALSE(wm->IsMouseListener(slider));
    EXPECT_EQ(Queue(), "9:s 10:s ");
}
