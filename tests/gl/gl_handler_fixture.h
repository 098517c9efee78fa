/*
 * Puts the OpenGL handler behind the shared renderer for the length of one test, and takes both
 * down afterwards. Tests draw through the renderer, then compare pixels read from the frame or
 * straight from a texture. Render targets reach bare GL textures through a surface lookup, which
 * must be cleared before the texture objects it compares against are released.
 */
#pragma once
// The OpenGL display handler on a headless context with a 64 x 48 frame, and helpers to
// read the frame and bare GL textures back.

#include <gtest/gtest.h>

// Must come before the GL headers, which declare the extension functions only if it is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdlib>
#include <map>
#include <vector>

#include "core/platform/assetmanager.h"
#include "core/platform/platform.h"
#include "core/render/renderer.h"
#include "core/render/texture.h"
#include "gl/gldisplayhandler.h"
#include "support/gl_context.h"
#include "support/test_support.h"

constexpr int kW = 64, kH = 48;

struct Rgba {
    int r, g, b, a;
};

// The context is a member, so it exists before SetUp and outlives TearDown, whose GL calls need
// it.
struct GLHandlerTest : ::testing::Test {
    kxtest::GLContext gl;
    TRenderer* r = nullptr;
    TGLDisplayHandler* h = nullptr;
    std::vector<unsigned> textures;

    void SetUp() override {
        // The skip leaves SetUp here but TearDown still runs, so TearDown must cope with r and h
        // being null and no textures made.
        if (!gl.Ok()) GTEST_SKIP() << gl.Error();
        ASSERT_EQ(TPlatform::GetInstance(), nullptr);
        TRenderer::ShutDown();
        // The factory has to be in place before GetInstance asks for a renderer, and h is fetched
        // only after that.
        TRenderer::SetDisplayHandlerFactory([] { return TGLDisplayHandler::CreateInstance(); });
        r = TRenderer::GetInstance();
        h = TGLDisplayHandler::GetInstance();
        h->SetDisplay(kW, kH, false, false, false, false);
        r->SetClippingRectangle(TURect(0, 0, kW, kH));
    }
    void TearDown() override {
        // The lookup holds a raw pointer to a texture owned by handles, so it is removed before
        // the map is emptied.
        TGLDisplayHandler::SetSurfaceLookup(nullptr);
        handles.clear();
        if (!textures.empty()) glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
        TRenderer::ShutDown();
        TRenderer::SetDisplayHandlerFactory(nullptr);
    }

    // The frame's pixels (0xAARRGGBB), rows from the top; its width in `width`.
    std::vector<uint32_t> FramePixels(unsigned* width = nullptr) {
        std::vector<uint32_t> px;
        unsigned w = 0, hh = 0;
        EXPECT_TRUE(h->ReadFrame(px, &w, &hh));
        if (width) *width = w;
        return px;
    }
    Rgba Pixel(int x, int y) {
        unsigned w = 0;
        std::vector<uint32_t> px = FramePixels(&w);
        // Rows are w pixels long, so with a 64 wide frame (10, 10) is element 650. A position past
        // the end of the frame makes at() throw.
        uint32_t p = px.at(static_cast<size_t>(y) * w + x);
        return Rgba{int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF), int(p >> 24)};
    }

    // Opens and closes a whole drawing pass of its own, so call it before a test's BeginDraw, not
    // inside it.
    void Fill(TURect rect, TColor c) {
        r->BeginDraw(false);
        r->Begin2d();
        r->FillRect(rect, c);
        r->End2d();
        r->EndDraw(false);
    }

    // The vertex type V decides how the coordinates are read: relative to the viewport or already
    // in display pixels. Needs an open 2d pass.
    template <class V>
    void Quad(float l, float t, float rt, float b, TColor32 color) {
        V v[4];
        SetQuadVerts(v, l, t, rt, b, color);
        TVertexSet set(v, 4);
        r->DrawVertices(TRenderer::kDrawTriangleFan, set);
    }

    // A GL texture of w x h filled with one BGRA word.
    TGLDisplayHandler::TGLSurface MakeTexture(int w, int hh, uint32_t bgra) {
        unsigned tex = 0;
        glGenTextures(1, &tex);
        textures.push_back(tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        // With GL_BGRA and the reversed 8888 type the top byte of a word is alpha and the lowest
        // blue, the same 0xAARRGGBB order as the frame's pixels.
        std::vector<uint32_t> pixels(static_cast<size_t>(w) * hh, bgra);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, hh, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
        TGLDisplayHandler::TGLSurface s;
        s.texture = tex;
        // The picture fills the texture exactly, without padding.
        s.width = s.textureWidth = w;
        s.height = s.textureHeight = hh;
        return s;
    }
    std::vector<uint32_t> TextureImage(const TGLDisplayHandler::TGLSurface& s) {
        // Sized by the texture, not the picture, because glGetTexImage writes the whole level.
        std::vector<uint32_t> pixels(static_cast<size_t>(s.textureWidth) * s.textureHeight);
        glBindTexture(GL_TEXTURE_2D, s.texture);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
        return pixels;
    }
    // A texture object standing for a bare GL texture (through the surface lookup).
    std::map<uintptr_t, std::shared_ptr<TTexture>> handles;
    // Creates the object on the first use of an id and returns the same one afterwards. The map's
    // share keeps it alive, so its address stays valid for the lookup.
    std::shared_ptr<TTexture> FakeTexture(uintptr_t id) {
        std::shared_ptr<TTexture>& t = handles[id];
        if (!t) t = TTexture::Create(1, 1, true);
        return t;
    }
    // One surface at a time: a second call replaces the lookup, and the earlier id is then no
    // longer found.
    void UseSurface(uintptr_t id, const TGLDisplayHandler::TGLSurface& s) {
        TTexture* handle = FakeTexture(id).get();
        TGLDisplayHandler::SetSurfaceLookup([handle, s](const std::shared_ptr<TTexture>& t, TGLDisplayHandler::TGLSurface* out) {
            if (t.get() != handle) return false;
            *out = s;
            return true;
        });
    }
};

// The same with a file sandbox, a fresh asset registry and the debug log captured.
struct GLAssetTest : GLHandlerTest {
    kxtest::FileSandbox box;
    kxtest::DbgCapture dbg;

    void SetUp() override {
        GLHandlerTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be checked again
        // here.
        if (IsSkipped()) return;
        TAssetManager::DestroyInstance();
    }
    void TearDown() override {
        TAssetManager::DestroyInstance();
        GLHandlerTest::TearDown();
    }
};

// Allows each channel to be off by 2 for rounding; a negative A leaves alpha unchecked. The
// argument is evaluated once, which matters because Pixel reads back the whole frame.
#define EXPECT_RGBA_NEAR(p, R, G, B, A)                                                     \
    do {                                                                                    \
        Rgba q = (p);                                                                       \
        EXPECT_TRUE(std::abs(q.r - (R)) <= 2 && std::abs(q.g - (G)) <= 2 && std::abs(q.b - (B)) <= 2 && \
                    ((A) < 0 || std::abs(q.a - (A)) <= 2))                                  \
            << "got " << q.r << " " << q.g << " " << q.b << " " << q.a;                    \
    } while (0)

