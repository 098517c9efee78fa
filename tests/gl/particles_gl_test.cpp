// A particle effect drawn by OpenGL and read back from the frame.

#include "gl_handler_fixture.h"

#include "core/particles/luaparticlesystem.h"
#include "core/particles/particlecollection.h"
#include "core/platform/file.h"
#include "support/image_files.h"

namespace {

TEST_F(GLAssetTest, ParticleEffectIsDrawnWithItsTextureColoursAndAlpha) {
    // A 24 x 12 white picture: GL pads it to a 32 x 16 texture, whose padding must not show.
    box.Write("assets/fx/dot.png", kxtest::EncodePng(kxtest::RgbaPng(24, 12, 255, 255, 255, 255)));
    // Two particles: red and opaque at (16, 12), green at half alpha at (44, 34).
    box.Write("assets/fx/two.lua",
              "SetTexture('dot.png'); SetNumParticles(2)\n"
              "pPosition:Init(Vec2(fOpenCycle(16, 72, 2), fOpenCycle(12, 56, 2)))\n"
              "pColor:Init(Color(fOpenCycle(1, -1, 2), fOpenCycle(0, 2, 2), 0, fOpenCycle(1, 0, 2)))\n"
              "CreateParticles(2)");
    TFile::ScanForResources();
    TLuaParticleSystem effect;
    ASSERT_TRUE(effect.Init("fx/two.lua"));
    ASSERT_EQ(effect.GetParticles()->GetCount(), 2) << dbg.Joined();

    Fill(TURect(0, 0, kW, kH), TColor(0, 0, 0, 1));
    r->BeginDraw(false);
    r->Begin2d();
    effect.Draw(TVec3(0, 0, 0));
    r->End2d();
    r->EndDraw(false);

    // The red quad spans 3.5 to 27.5 by 5.5 to 17.5.
    EXPECT_RGBA_NEAR(Pixel(15, 11), 255, 0, 0, -1);
    EXPECT_RGBA_NEAR(Pixel(5, 7), 255, 0, 0, -1);
    EXPECT_RGBA_NEAR(Pixel(25, 16), 255, 0, 0, -1);  // the picture's right and bottom edges
    EXPECT_RGBA_NEAR(Pixel(29, 11), 0, 0, 0, -1);
    EXPECT_RGBA_NEAR(Pixel(15, 19), 0, 0, 0, -1);
    // The green one at half alpha over black.
    EXPECT_RGBA_NEAR(Pixel(43, 33), 0, 128, 0, -1);
    EXPECT_RGBA_NEAR(Pixel(60, 5), 0, 0, 0, -1);
}

}  // namespace
