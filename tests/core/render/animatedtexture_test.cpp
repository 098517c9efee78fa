/*
 * Drives TAnimatedTexture from files on disk to finished draw calls. A test builds ".anm" bytes
 * with the AnmFile builder or writes XML by hand, stores them with Put, loads them through Get and
 * then inspects the parsed TAnimatedTextureData. The drawing tests set mCurrentFrame on that data
 * and draw inside In2d, so that the recording handler fills draws with the vertices to compare. A
 * load needs its picture as well as its animation file, which is why the fixture stores a sheet
 * before a test body runs.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "anm_fixture.h"
#include "core/platform/assetmanager.h"
#include "core/platform/file.h"
#include "core/render/animatedtexture.h"
#include "recording_handler.h"
#include "support/image_files.h"

namespace {

// The base SetUp must come first: it resets the asset registry that later loads go through. The
// sheet lies in "anim/" next to the animations, so the bare image name "sheet.png" written by
// TwoFrames resolves through the animation's own folder.
struct AnimTest : RecordingAssetTest {
    void SetUp() override {
        RecordingAssetTest::SetUp();
        Put("anim/sheet.png", kxtest::EncodePng(kxtest::RgbaPng(80, 20, 1, 2, 3, 255)));
    }
};
// Frames are numbered from 1 in the script, although mFrames and mCurrentFrame count from 0.
const char* const kDefaultTwoFrameScript = "function DoAnim()\n    delay(60);\n    frames{1,2};\nend\n";

}  // namespace

// Runs the same expectations over both layouts. Version 1 carries four extra integers after the
// image size and no frame alpha, so a reader that mixed the two up would misread the names and
// frames that follow.
TEST_F(AnimTest, BinaryVersionsOneAndTwo) {
    for (uint32_t version : {1u, 2u}) {
        SCOPED_TRACE(version);
        AnmFile file = TwoFrames(version);
        // Differs from the frames' own 10, so the check of mRegX below proves that the file's
        // value was read and not a frame's.
        file.regX = 7;
        file.hasScript = true;
        file.script = "function DoAnim() end";
        std::string name = "anim/v" + std::to_string(version);
        Put(name + ".anm", file.Bytes());
        std::shared_ptr<TAnimatedTexture> t = TAnimatedTexture::Get(str(name.c_str()));
        ASSERT_NE(t, nullptr);
        const TAnimatedTextureData& a = *t->GetAnimation();
        EXPECT_EQ(a.mName, str("walk"));
        EXPECT_EQ(a.mSource, str("walk.fla"));
        EXPECT_EQ(a.mRegX, 7);
        EXPECT_EQ(a.mImageWidth, 80);
        EXPECT_EQ(a.mImage, str("sheet.png"));
        EXPECT_EQ(a.mFolder, str("anim/"));
        ASSERT_EQ(a.FrameCount(), 2);
        EXPECT_EQ(a.mFrames[1].mName, str("second"));
        EXPECT_EQ(a.mFrames[0].mAnchors.size(), 1u);
        EXPECT_EQ(a.mFrames[0].mAnchors[0].mName, str("hand"));
        EXPECT_EQ(a.mFrames[0].mAnchors[0].mY, 4);
        // The fixture leaves the first transform value at -10000000, which the loader takes as "no
        // transform".
        EXPECT_FALSE(a.mFrames[0].HasTransform());
        EXPECT_EQ(a.mFrames[0].mAlpha, version == 1 ? 1.0f : 0.5f);  // no frame alpha in version 1
        EXPECT_EQ(a.mMaxFrameWidth, 40);
        EXPECT_EQ(a.mScript, str("function DoAnim() end"));
        // The rectangle holds edges, not a size: x 40 plus width 40 gives the right edge 80. An
        // index outside the list yields an empty rectangle, as the two checks after it show.
        EXPECT_EQ(t->GetFrameRect(1), TRect(40, 0, 80, 20));
        EXPECT_EQ(t->GetFrameRect(-1), TRect(0, 0, 0, 0));
        EXPECT_EQ(t->GetFrameRect(2), TRect(0, 0, 0, 0));
        // The width is that of the current frame, 40, not the 80 of the sheet.
        EXPECT_EQ(t->GetWidth(), 40u);
        EXPECT_EQ(t->GetData()->mFileName, str("anim/sheet.png"));  // found in the animation's folder
        EXPECT_TRUE(t->HasAlpha());
        EXPECT_TRUE(t->IsKindOf(TTexture::ClassId()));
        EXPECT_STREQ(t->GetTypeName(), "TAnimatedTexture");
    }
}

// The generated script has one delay line and then one frames line with the frame numbers.
TEST_F(AnimTest, WithoutAScriptTheDefaultOneListsTheFrames) {
    Put("anim/plain.anm", TwoFrames(2).Bytes());
    std::shared_ptr<TAnimatedTexture> t = TAnimatedTexture::Get("anim/plain.anm");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(kxtest::Std(t->GetAnimation()->mScript), kDefaultTwoFrameScript);
    AnmFile none = TwoFrames(2);
    // A binary file with no frames still loads, unlike an XML one, whose empty framelist is
    // refused. The default script then leaves out its frames line, and the width is 0 as there is
    // no current frame to measure.
    none.frames.clear();
    Put("anim/none.anm", none.Bytes());
    std::shared_ptr<TAnimatedTexture> empty = TAnimatedTexture::Get("anim/none.anm");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(kxtest::Std(empty->GetAnimation()->mScript), "function DoAnim()\n    delay(60);\nend\n");
    EXPECT_EQ(empty->GetWidth(), 0u);
}

// A frame that omits regx, regy or xform takes them from the frame before it, but alpha is not
// inherited. The second frame therefore ends with registration (10, 5) and the first one's matrix.
// An unknown element between the two neither breaks that link nor counts as a frame.
TEST_F(AnimTest, XmlFormInheritsRegistrationAndTransform) {
    Put("anim/walk.xml",
        "<sequence name=\"walk\" source=\"src\">"
        "<img regx=\"3\" regy=\"4\" w=\"80\" h=\"20\" name=\"sheet.png\" mask=\"\"/>"
        "<framelist>"
        "<frame x=\"0\" y=\"0\" w=\"40\" h=\"20\" name=\"a\" regx=\"10\" regy=\"5\" xform=\"2 0 0 2 5 6\">"
        "<anchor name=\"hand\" x=\"1\" y=\"2\"/><anchor name=\"foot\" x=\"3\" y=\"4\"/></frame>"
        "<other/>"
        "<frame x=\"40\" y=\"0\" w=\"30\" h=\"10\" name=\"b\" alpha=\"0.25\"/>"
        "</framelist>"
        "<script luascript=\"function DoAnim() end\"/>"
        "</sequence>");
    // Both forms exist and the name has no extension. TwoFrames leaves the file's regX at 0, so
    // the 3 checked below can only come from the XML.
    Put("anim/walk.anm", TwoFrames(2).Bytes());  // the XML form is tried first
    std::shared_ptr<TAnimatedTexture> t = TAnimatedTexture::Get("anim/walk");
    ASSERT_NE(t, nullptr) << dbg.Joined();
    const TAnimatedTextureData& a = *t->GetAnimation();
    EXPECT_EQ(a.mRegX, 3);
    ASSERT_EQ(a.FrameCount(), 2);
    const TAnimFrame& second = a.mFrames[1];
    // The value comes from the first frame and not from the img node, which says 3.
    EXPECT_EQ(second.mRegX, 10);  // from the previous frame
    EXPECT_EQ(second.mRegY, 5);
    EXPECT_EQ(second.mXform[0], 2.0f);
    EXPECT_EQ(second.mXform[5], 6.0f);
    EXPECT_EQ(second.mAlpha, 0.25f);
    EXPECT_EQ(a.mFrames[0].mAlpha, 1.0f);
    EXPECT_EQ(a.mFrames[0].mAnchors.size(), 2u);
    EXPECT_EQ(a.mFrames[0].mAnchors[1].mName, str("foot"));
    // The largest of the widths 40 and 30, not the last one read.
    EXPECT_EQ(a.mMaxFrameWidth, 40);
    EXPECT_EQ(a.mScript, str("function DoAnim() end"));

    // Here the script is the element's text instead of its luascript attribute, and the img node
    // gives no size. With no earlier frame to inherit from, the single frame has no transform.
    Put("anim/text.xml",
        "<sequence><img name=\"sheet.png\"/><framelist><frame w=\"4\" h=\"4\"/></framelist>"
        "<script>return 1</script></sequence>");
    std::shared_ptr<TAnimatedTexture> text = TAnimatedTexture::Get("anim/text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetAnimation()->mScript, str("return 1"));
    EXPECT_FALSE(text->GetAnimation()->mFrames[0].HasTransform());
}

// Each file lacks one thing, so that the load stops at a known step. Get must return null and also
// log the reason, with the name as the caller gave it, without an extension.
TEST_F(AnimTest, BrokenFilesFailWithTheirMessages) {
    Put("anim/noseq.xml", "<other/>");
    Put("anim/noimg.xml", "<sequence><framelist><frame w=\"1\"/></framelist></sequence>");
    Put("anim/nolist.xml", "<sequence><img name=\"sheet.png\"/></sequence>");
    Put("anim/noframes.xml", "<sequence><img name=\"sheet.png\"/><framelist><x/></framelist></sequence>");
    std::vector<uint8_t> badMark = TwoFrames(2).Bytes();
    // Turns the mark into "XRMS" and leaves the length alone, so only the check of the mark can
    // fail.
    badMark[FindMark(badMark, "FRMS")] = 'X';
    Put("anim/badmark.anm", badMark);
    AnmFile noPicture = TwoFrames(2);
    noPicture.image = "absent.png";
    Put("anim/nopicture.anm", noPicture.Bytes());

    const std::pair<const char*, const char*> cases[] = {
        {"anim/noseq", "Animation anim/noseq does not contain a sequence node"},
        {"anim/noimg", "Animation anim/noimg does not contain an img node"},
        {"anim/nolist", "Animation anim/nolist does not contain a framelist node"},
        {"anim/noframes", "Animation anim/noframes does not contain any frames!"},
        {"anim/badmark", "Animation anim/badmark: anim/badmark.anm is damaged (no FRMS mark)"},
        {"anim/nopicture", "Animation anim/nopicture: cannot load its picture absent.png"},
        {"anim/missing", "Animation anim/missing not found"},
    };
    for (auto [name, message] : cases) {
        SCOPED_TRACE(name);
        // Without this, a message from an earlier case could satisfy the check.
        dbg.Clear();
        EXPECT_EQ(TAnimatedTexture::Get(name), nullptr);
        EXPECT_TRUE(dbg.Contains(message)) << dbg.Joined();
    }
}

// Sizes read from a file are claims, not facts: the loader must stop at the end of the data
// instead of allocating or reading by them.
TEST_F(AnimTest, CountsAndLengthsAreBoundedByTheFile) {
    AnmFile file = TwoFrames(2);
    std::vector<uint8_t> bytes = file.Bytes();
    // The frame count claims two billion frames; the file holds two.
    const size_t frms = FindMark(bytes, "FRMS");
    kxtest::ByteBuilder patched;
    patched.Bytes(bytes.data(), bytes.size());
    // The count follows the four letters of the mark, hence the 4.
    patched.PatchU32(frms + 4, 0x7FFFFFFF);
    Put("anim/many.anm", patched.Data());
    std::shared_ptr<TAnimatedTexture> many = TAnimatedTexture::Get("anim/many.anm");
    ASSERT_NE(many, nullptr);
    // The two complete frames are kept and the load succeeds. There is no script section, so the
    // data ends right after the second frame.
    EXPECT_EQ(many->GetAnimation()->FrameCount(), 2);
    EXPECT_TRUE(dbg.Contains("Animation anim/many.anm: the file ends after 2 of 2147483647 frames"));

    // A name length of two billion bytes reads what is there.
    kxtest::ByteBuilder longName;
    longName.Text("ANIM").U32(0).U32(2).I32(0x7FFFFFFF).Text("short");
    Put("anim/long.anm", longName.Data());
    // Built directly and not through Get, which returns null for a failed load and would leave no
    // object to examine. The name must hold the 5 bytes that are there.
    std::shared_ptr<TAnimatedTexture> t(new TAnimatedTexture("anim/long.anm"));
    EXPECT_FALSE(t->ParseFromANM("anim/long.anm"));  // the marks after it are missing
    EXPECT_EQ(t->GetAnimation()->mName, str("short"));
}

TEST_F(AnimTest, DrawsTheCurrentFrameAboutItsRegistrationPoint) {
    AnmFile file = TwoFrames(2);
    // Entries 0 and 3 are the scales and 4 and 5 the offsets, applied about the registration
    // point.
    file.frames[1].xform[0] = 2;  // frame 2 scaled by 2 and moved by (5, 6)
    file.frames[1].xform[3] = 2;
    file.frames[1].xform[4] = 5;
    file.frames[1].xform[5] = 6;
    Put("anim/draw.anm", file.Bytes());
    std::shared_ptr<TAnimatedTexture> t = TAnimatedTexture::Get("anim/draw.anm");
    ASSERT_NE(t, nullptr);
    // The sheet is padded to a power of two, so texture coordinates are pixels divided by 128: the
    // frame's right edge is 40 / 128 = 0.3125.
    const float su = 1 / 128.0f;  // an 80 x 20 sheet in a 128 square

    // One draw at (100, 100) and what it must give: corner0 is the position of vertex 0, and uv0
    // and uv2 are the texture coordinates of two opposite corners.
    struct Case {
        const char* what;
        int frame;
        unsigned flags;
        TRect source;
        TVec2 corner0;
        TVec2 uv0, uv2;
        int alpha;
    };
    // Unscaled, corner 0 is 100 - 10 = 90 and 100 - 5 = 95. In the last case the scale doubles the
    // pivot to (20, 10) before the offset is added, giving (85, 96), and the source part starts at
    // the frame's x of 40, so it spans 40 to 50 on the sheet. Alpha is 0.5 * 255 = 127.5, cut to
    // 127.
    const Case cases[] = {
        {"frame 1 about (10, 5)", 0, 0, TRect(), TVec2(90, 95), TVec2(0, 0), TVec2(40 * su, 20 * su), 127},
        // Mirrored: the pivot moves to 40 - 10 = 30, so corner 0 (the image's left) lands at 110.
        {"frame 1 mirrored", 0, 1, TRect(), TVec2(110, 95), TVec2(0, 0), TVec2(40 * su, 20 * su), 127},
        {"a part of frame 2, relative to the frame", 1, 4, TRect(0, 0, 10, 10), TVec2(100 - 20 + 5, 100 - 10 + 6),
         TVec2(40 * su, 0), TVec2(50 * su, 10 * su), 127},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t->GetAnimation()->mCurrentFrame = c.frame;
        draws.clear();
        In2d([&] {
            TDrawSpec spec(TVec2(100, 100), 1.0f, 1.0f, c.flags);
            spec.mSourceRect = c.source;
            t->DrawSprite(spec);
        });
        ASSERT_EQ(draws.size(), 1u);
        const auto& v = draws[0].verts;
        EXPECT_EQ(TVec2(v[0].pos), c.corner0);
        EXPECT_EQ(v[0].uv, c.uv0);
        EXPECT_EQ(v[2].uv, c.uv2);
        EXPECT_EQ(v[0].diffuse.Alpha(), c.alpha);  // the draw spec's alpha times the frame's 0.5
    }

    // Out of range or empty frames draw nothing.
    for (int frame : {-1, 2}) {
        t->GetAnimation()->mCurrentFrame = frame;
        draws.clear();
        In2d([&] { t->DrawSprite(100, 100, 1.0f, 1.0f, 0.0f, 0); });
        EXPECT_TRUE(draws.empty());
        EXPECT_EQ(t->GetWidth(), 0u);
    }
    // The index is valid again, so it is the zero width alone that stops the draw.
    t->GetAnimation()->mCurrentFrame = 0;
    t->GetAnimation()->mFrames[0].mW = 0;
    draws.clear();
    In2d([&] { t->DrawSprite(100, 100, 1.0f, 1.0f, 0.0f, 0); });
    EXPECT_TRUE(draws.empty());
}

// Textures are shared under the key "file:image:mask". Parts left out stay empty, so "anim/walk"
// is registered as "anim/walk::", and naming another picture makes a separate object.
TEST_F(AnimTest, SharedByFileImageAndMask) {
    Put("anim/walk.anm", TwoFrames(2).Bytes());
    Put("other.png", kxtest::EncodePng(kxtest::RgbaPng(4, 4, 0, 0, 0, 255)));
    std::shared_ptr<TAnimatedTexture> a = TAnimatedTexture::Get("anim/walk");
    EXPECT_EQ(TAnimatedTexture::Get("anim/walk"), a);
    EXPECT_EQ(TAnimatedTexture::InternalGet("anim/walk::"), a);
    // Another picture: found by its own name when not in the animation's folder.
    std::shared_ptr<TAnimatedTexture> b = TAnimatedTexture::Get("anim/walk", "other.png", "");
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b, a);
    EXPECT_EQ(TAnimatedTexture::GetHandle("anim/walk", "other.png", ""), str("anim/walk:other.png:"));
    EXPECT_EQ(b->GetData()->mFileName, str("other.png"));
}

TEST_F(AnimTest, DamagedFrameValuesStayInRange) {
    AnmFile file = TwoFrames(2);
    // x + w is 2147483700, which is 53 more than a 32-bit int can hold. The right edge must stop
    // at INT32_MAX instead of wrapping to a negative number.
    file.frames[0].x = 2147483600;
    file.frames[0].w = 100;
    file.frames[0].alpha = std::numeric_limits<float>::quiet_NaN();
    Put("anim/wild.anm", file.Bytes());
    std::shared_ptr<TAnimatedTexture> t = TAnimatedTexture::Get("anim/wild.anm");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetFrameRect(0), TRect(2147483600, 0, INT32_MAX, 20));
    In2d([&] {
        TDrawSpec part(TVec2(0, 0), 1.0f, 1.0f, TDrawSpec::kUseSourceRect);
        // Source rectangles are relative to the frame, so adding the frame's x to this right edge
        // would overflow too. The draw must still go out once.
        part.mSourceRect = TRect(-5, 0, INT32_MAX, 10);
        t->DrawSprite(part);
    });
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].verts[0].diffuse.Alpha(), 0);  // a NaN alpha draws transparent
}
