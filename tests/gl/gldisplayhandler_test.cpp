/*
 * Draws small shapes through the renderer and checks single pixels of the frame, or of a target
 * texture, against values worked out by hand. The tests cover blending, the mapping of viewport
 * and clip to the display, the three render target modes and the texture options. Most begin with
 * a Fill of the whole frame, so that an unpainted pixel has a known colour. Drawing has to be
 * closed with EndDraw or EndRenderTarget before the pixels are read.
 */
#include "gl_handler_fixture.h"


// Normal gives red 255 * 0.5 + 128 * 0.5, about 192, and green 64. Additive reaches 128 + 128 and
// stops at 255, subtractive ends at 0. Multiply scales the grey by the source colour and ignores
// its alpha: red stays 128, the others drop to 0.
TEST_F(GLHandlerTest, BlendModes) {
    struct Case {
        TRenderer::EBlendMode mode;
        Rgba want;
    };
    // Half-transparent red over grey 128.
    const Case cases[] = {
        {TRenderer::kBlendNormal, {192, 64, 64, -1}},   {TRenderer::kBlendOpaque, {255, 0, 0, 128}},
        {TRenderer::kBlendAdditive, {255, 128, 128, -1}}, {TRenderer::kBlendSubtractive, {0, 128, 128, -1}},
        {TRenderer::kBlendMultiply, {128, 0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Painted again for each case, so that no mode blends over the result of the one before.
        Fill(TURect(0, 0, kW, kH), TColor(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1));
        r->BeginDraw(false);
        r->Begin2d();
        r->SetBlendMode(c.mode);
        Quad<TTransformedLitVert>(0, 0, 20, 20, TColor32(255, 0, 0, 128));
        r->End2d();
        r->EndDraw(false);
        EXPECT_RGBA_NEAR(Pixel(10, 10), c.want.r, c.want.g, c.want.b, c.want.a);
        EXPECT_RGBA_NEAR(Pixel(30, 30), 128, 128, 128, 255);
    }
}

TEST_F(GLHandlerTest, FillRectWritesColourAndAlphaUnblended) {
    Fill(TURect(0, 0, kW, kH), TColor(0, 0, 0, 1));
    r->BeginDraw(false);
    r->Begin2d();
    // Multiplying would leave the black background black, so the green below shows that FillRect
    // does not use the blend mode. Its alpha of 0.25 is stored as 64.
    r->SetBlendMode(TRenderer::kBlendMultiply);
    r->FillRect(TURect(4, 6, 10, 12), TColor(0, 1, 0, 0.25f));
    r->End2d();
    r->EndDraw(false);
    EXPECT_RGBA_NEAR(Pixel(4, 6), 0, 255, 0, 64);
    EXPECT_RGBA_NEAR(Pixel(9, 11), 0, 255, 0, 64);
    EXPECT_RGBA_NEAR(Pixel(10, 11), 0, 0, 0, 255);  // right and bottom are exclusive
    EXPECT_RGBA_NEAR(Pixel(9, 12), 0, 0, 0, 255);
}

TEST_F(GLHandlerTest, ViewportLeftOfTheDisplayKeepsItsOrigin) {
    Fill(TURect(0, 0, kW, kH), TColor(0, 0, 0, 1));
    r->BeginDraw(false);
    r->PushViewport(TRect(-20, 0, kW - 20, kH));
    r->Begin2d();
    // Viewport x 20..30 is display x 0..10.
    Quad<TTransformedLitVert>(20, 10, 30, 20, TColor32(255, 255, 255, 255));
    // FillRect is moved by the same origin as the quad: viewport x 30..40 lands on display x
    // 10..20.
    r->FillRect(TURect(30, 30, 40, 40), TColor(1, 0, 0, 1));
    r->End2d();
    r->PopViewport();
    r->EndDraw(false);
    EXPECT_RGBA_NEAR(Pixel(5, 15), 255, 255, 255, 255);
    EXPECT_RGBA_NEAR(Pixel(12, 15), 0, 0, 0, 255);
    EXPECT_RGBA_NEAR(Pixel(15, 35), 255, 0, 0, 255);
    EXPECT_RGBA_NEAR(Pixel(25, 35), 0, 0, 0, 255);
}

TEST_F(GLHandlerTest, ClipSmallerThanTheViewportCutsWithoutScaling) {
    // Plain and indexed drawing alike (particles draw indexed), inside a moved viewport too.
    for (bool indexed : {false, true}) {
        // With a shift of 8 the quad covers display 8..28 and the clip 18..38, so only 18..28 is
        // painted: 23 is red, 29 and 13 stay black.
        for (int shift : {0, 8}) {
            SCOPED_TRACE(testing::Message() << (indexed ? "indexed" : "plain") << ", viewport at " << shift);
            Fill(TURect(0, 0, kW, kH), TColor(0, 0, 0, 1));
            r->BeginDraw(false);
            r->PushViewport(TRect(shift, shift, kW, kH));
            r->Begin2d();
            // The clip is given in display coordinates, hence the added shift, while the quad's
            // corners are relative to the viewport.
            r->PushClippingRectangle(TURect(10 + shift, 10 + shift, 30 + shift, 30 + shift));
            TTransformedLitVert v[4];
            SetQuadVerts(v, 0, 0, 20, 20, TColor32(255, 0, 0, 255));
            TVertexSet set(v, 4);
            // Two triangles that cover the same square as the fan.
            unsigned short indices[6] = {0, 1, 2, 0, 2, 3};
            if (indexed) r->DrawIndexedVertices(TRenderer::kDrawTriangles, set, indices, 6);
            else r->DrawVertices(TRenderer::kDrawTriangleFan, set);
            r->PopClippingRectangle();
            r->End2d();
            r->PopViewport();
            r->EndDraw(false);
            EXPECT_RGBA_NEAR(Pixel(15 + shift, 15 + shift), 255, 0, 0, 255);
            // A quad moved to the clip's corner, or stretched to fill the clip, would paint this
            // pixel.
            EXPECT_RGBA_NEAR(Pixel(21 + shift, 21 + shift), 0, 0, 0, 255);  // past the quad, inside the clip
            EXPECT_RGBA_NEAR(Pixel(5 + shift, 5 + shift), 0, 0, 0, 255);    // on the quad, outside the clip
        }
    }
}

// A rectangle wholly outside the viewport paints nothing (not the gap between them).
TEST_F(GLHandlerTest, FillRectOutsideTheViewportPaintsNothing) {
    Fill(TURect(0, 0, kW, kH), TColor(0, 0, 0, 1));
    r->BeginDraw(false);
    r->PushViewport(TRect(10, 10, 30, 30));
    r->Begin2d();
    r->FillRect(TURect(30, 30, 40, 40), TColor(1, 0, 0, 1));  // display 40..50: below and right
    r->End2d();
    r->PopViewport();
    r->EndDraw(false);
    std::vector<uint32_t> px;
    unsigned w = 0, hh = 0;
    ASSERT_TRUE(h->ReadFrame(px, &w, &hh));
    int painted = 0;
    // The mask leaves out alpha, which the black fill has set to 255 everywhere.
    for (uint32_t p : px) painted += (p & 0xFFFFFF) != 0;
    EXPECT_EQ(painted, 0);
}

TEST_F(GLHandlerTest, PreScaledVerticesIgnoreTheViewportOrigin) {
    Fill(TURect(0, 0, kW, kH), TColor(0, 0, 0, 1));
    r->BeginDraw(false);
    r->PushViewport(TRect(10, 10, 40, 40));
    r->Begin2d();
    // Lands on display 0..20 despite the viewport at 10, and the viewport's edge then cuts it to
    // 10..20.
    Quad<TPreScaledTransformedLitVert>(0, 0, 20, 20, TColor32(0, 0, 255, 255));
    // Moved by the viewport origin to display x 35..40, y 10..15.
    Quad<TTransformedLitVert>(25, 0, 30, 5, TColor32(0, 255, 0, 255));  // viewport-relative
    r->End2d();
    r->PopViewport();
    r->EndDraw(false);
    EXPECT_RGBA_NEAR(Pixel(15, 15), 0, 0, 255, 255);
    EXPECT_RGBA_NEAR(Pixel(5, 5), 0, 0, 0, 255);  // outside the viewport: cut
    EXPECT_RGBA_NEAR(Pixel(37, 12), 0, 255, 0, 255);
}

TEST_F(GLHandlerTest, CoverageTargetStartsClearWhateverTheScissorWas) {
    // Stale white in the frame corner where the target is drawn, and a screen clip that
    // does not cover that corner when the target begins.
    Fill(TURect(0, 0, kW, kH), TColor(1, 1, 1, 1));
    TGLDisplayHandler::TGLSurface s = MakeTexture(8, 8, 0xC81E140Au);  // a=200 r=30 g=20 b=10
    UseSurface(0x2000, s);
    r->SetClippingRectangle(TURect(40, 30, kW, kH));
    ASSERT_TRUE(r->BeginRenderTarget(FakeTexture(0x2000), TRenderer::kTargetCoverage));
    // Opened only after the target has begun, so the target had to be cleared while the old clip
    // was still set.
    r->SetClippingRectangle(TURect(0, 0, 8, 8));
    ASSERT_TRUE(r->Begin2d());
    r->SetBlendMode(TRenderer::kBlendNormal);
    Quad<TTransformedLitVert>(0, 0, 4, 8, TColor32(255, 255, 255, 128));
    // Black adds as much coverage as white did, because only alpha counts. Ordinary blending over
    // the first quad would give about 0.75, not 1.
    Quad<TTransformedLitVert>(0, 0, 4, 8, TColor32(0, 0, 0, 128));
    r->End2d();
    r->EndRenderTarget();
    std::vector<uint32_t> img = TextureImage(s);
    // The first and last rows together show that the whole height was cleared and drawn.
    for (int y : {0, 7}) {
        EXPECT_NEAR(int(img[y * 8 + 1] >> 24), 255, 3) << "drawn half, row " << y;  // 0.5 + 0.5
        EXPECT_EQ(img[y * 8 + 6] >> 24, 0u) << "undrawn half, row " << y;
        EXPECT_EQ(img[y * 8 + 6] & 0xFFFFFFu, 0x1E140Au);  // colours untouched
    }
}

TEST_F(GLHandlerTest, OpaqueAndAlphaKeepingTargets) {
    // The starting grey differs from every expected value, so a target that was never written
    // fails.
    TGLDisplayHandler::TGLSurface s = MakeTexture(8, 4, 0x10101010u);
    UseSurface(0x3000, s);
    for (auto mode : {TRenderer::kTargetOpaque, TRenderer::kTargetKeepAlpha}) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(r->BeginRenderTarget(FakeTexture(0x3000), mode));
        r->Begin2d();
        r->FillRect(TURect(0, 0, 8, 4), TColor(0, 0, 1, 0.25f));
        // Covers only row 0, so an image stored upside down would have its red in row 3 instead.
        r->FillRect(TURect(0, 0, 2, 1), TColor(1, 0, 0, 0.25f));  // top-left corner of the image
        r->End2d();
        r->EndRenderTarget();
        std::vector<uint32_t> img = TextureImage(s);
        // The fills write an alpha of 0.25, kept as 64 in one mode and forced to 255 in the opaque
        // one.
        uint32_t alpha = mode == TRenderer::kTargetOpaque ? 255u : 64u;
        EXPECT_EQ(img[0], alpha << 24 | 0xFF0000u);       // row 0 is the image's top
        // Element 31, the last pixel of the 8 x 4 image, which only the blue fill reaches.
        EXPECT_EQ(img[3 * 8 + 7], alpha << 24 | 0x0000FFu);
    }
}

TEST_F(GLHandlerTest, OptionsAndSquareTextures) {
    EXPECT_TRUE(h->IsSquareOnly());
    EXPECT_EQ(r->GetOption("texture_rectangle"), str("0"));
    // Allowing rectangular textures must clear the renderer's square flag and read back as the new
    // value.
    r->SetOption("texture_rectangle", "1");
    EXPECT_FALSE(r->GetTextureSquareFlag());
    EXPECT_EQ(r->GetOption("texture_rectangle"), str("1"));
    EXPECT_EQ(r->GetOption("x"), str(""));
    EXPECT_FALSE(h->IsNvidia());  // Mesa's software renderer
}
