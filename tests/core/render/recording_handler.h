/*
 * Lets tests see what reaches the display layer without a real screen. The fixture points the
 * static sinks of RecordingHandler at its own log and draws, installs a factory for the handler
 * and creates the renderer, whose calls then land in those vectors. RecordingAssetTest adds files
 * and a fresh registry on top. Order matters: the factory must be set before the renderer is
 * created, and the sinks are detached only after it has been shut down.
 */
#pragma once
// A display handler that records what the renderer asks of it (a line of text per call,
// and a copy of each screen-space vertex draw with its texture and blend mode), and a
// fixture that installs it. Textures made under it keep their pixels in memory.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/platform/assetmanager.h"
#include "core/platform/file.h"
#include "core/platform/platform.h"
#include "core/render/displayhandler.h"
#include "core/render/renderer.h"
#include "core/render/vertexset.h"
#include "support/test_support.h"

// State at the moment of one DrawVertices call. The texture is a bare pointer for comparison and
// does not keep the texture alive.
struct TRecordedDraw {
    TRenderer::EDrawType type;
    std::vector<TTransformedLitVert> verts;  // for vertex types 2 and 3
    const TTexture* texture;
    int blend;
};

class RecordingHandler : public TDisplayHandler {
public:
    // Static because the renderer's factory creates the handler, and the fixture needs to connect
    // its vectors before that happens. While a sink is null, recording to it is skipped.
    static inline std::vector<std::string>* sLog = nullptr;
    static inline std::vector<TRecordedDraw>* sDraws = nullptr;
    // The address passed to the latest DrawVertices, for telling whether vertices were handed over
    // in place or copied.
    static inline const void* sLastVerts = nullptr;

    void Log(const std::string& s) {
        if (sLog) sLog->push_back(s);
    }
    bool BeginDraw(bool) override {
        Log("BeginDraw");
        return true;
    }
    void EndDraw(bool cursor) override { Log(std::string("EndDraw ") + (cursor ? "1" : "0")); }
    void PostEndDraw(bool swap) override { Log(std::string("PostEndDraw ") + (swap ? "1" : "0")); }
    bool Begin2d() override {
        Log("Begin2d");
        // Each 2D block starts with normal blending, so a mode set in one block is not recorded
        // for draws in the next.
        mBlend = TRenderer::kBlendNormal;
        return true;
    }
    void End2d() override { Log("End2d"); }
    void SetClipRectangle(const TURect& r) override {
        Log("Clip " + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
            std::to_string(r.bottom));
    }
    void SetTexture(std::shared_ptr<TTexture> texture) override { mTexture = texture.get(); }
    void SetBlendMode(TRenderer::EBlendMode mode) override { mBlend = mode; }
    void DrawVertices(TRenderer::EDrawType type, const TVertexSet& v) override {
        sLastVerts = v.GetData();
        Log("Draw " + std::to_string(type) + " type" + std::to_string(v.GetType()) + " n" + std::to_string(v.GetCount()));
        // The text log is written before this point and so works without a draw list.
        if (!sDraws) return;
        TRecordedDraw d{type, {}, mTexture, mBlend};
        // Only these two types have the TTransformedLitVert layout that the cast relies on. Draws
        // of other types are still recorded, but with empty verts. The vertices are copied because
        // the caller's buffer need not outlive the call.
        if (v.GetType() == TVertexSet::kTransformedLitVert || v.GetType() == TVertexSet::kPreScaledTransformedLitVert) {
            const auto* p = static_cast<const TTransformedLitVert*>(v.GetData());
            d.verts.assign(p, p + v.GetCount());
        }
        sDraws->push_back(std::move(d));
    }
    // Indexed draws appear in the log only, so a test that counts draws does not see them.
    void DrawIndexedVertices(TRenderer::EDrawType type, const TVertexSet& v, unsigned short*, int n) override {
        Log("DrawIndexed " + std::to_string(type) + " n" + std::to_string(n));
    }
    void FillRect(int l, int t, int r, int b, const TColor& c, std::shared_ptr<TTexture> target) override {
        Log("Fill " + std::to_string(l) + "," + std::to_string(t) + "," + std::to_string(r) + "," + std::to_string(b) +
            (target ? " target" : "") + " a" + std::to_string(c.a));
        // Goes on to the base class after logging, so any calls that it makes on this handler come
        // after the Fill line.
        TDisplayHandler::FillRect(l, t, r, b, c, target);
    }
    bool BeginRenderTarget(std::shared_ptr<TTexture>, TRenderer::ERenderTargetMode m) override {
        Log("BeginRenderTarget " + std::to_string(m));
        return true;
    }
    void EndRenderTarget() override { Log("EndRenderTarget"); }
    void SetOption(str key, str value) override { Log(std::string("Option ") + key.c_str() + "=" + value.c_str()); }

private:
    const TTexture* mTexture = nullptr;
    int mBlend = TRenderer::kBlendNormal;
};

// The renderer with a recording handler and an 800 x 600 viewport.
struct RecordingRendererTest : ::testing::Test {
    std::vector<std::string> log;
    std::vector<TRecordedDraw> draws;
    kxtest::DbgCapture dbg;
    TRenderer* r = nullptr;

    void SetUp() override {
        // Platform state left over from another test would affect this one, so setup stops here if
        // there is any.
        ASSERT_EQ(TPlatform::GetInstance(), nullptr);
        RecordingHandler::sLog = &log;
        RecordingHandler::sDraws = &draws;
        // An instance that already exists would keep its old handler; shutting it down makes
        // GetInstance build a new one through the factory.
        TRenderer::ShutDown();
        TRenderer::SetDisplayHandlerFactory([] { return new RecordingHandler(); });
        r = TRenderer::GetInstance();
        r->GetDisplayHandler()->PushViewport(0, 0, 800, 600);
    }
    void TearDown() override {
        // Comes first so that calls made during shutdown still find live vectors. The sinks are
        // then cleared because log and draws die with the fixture.
        TRenderer::ShutDown();
        TRenderer::SetDisplayHandlerFactory(nullptr);
        RecordingHandler::sLog = nullptr;
        RecordingHandler::sDraws = nullptr;
    }
    // Puts "; " after each line, the last one included, so an expected text must end with it too.
    std::string Joined() const {
        std::string s;
        for (const auto& l : log) s += l + "; ";
        return s;
    }
    // Runs body inside a frame and a 2D block.
    template <class F>
    void In2d(F body) {
        r->BeginDraw(false);
        r->Begin2d();
        body();
        r->End2d();
        r->EndDraw(false);
    }
};

// The same with a file sandbox and a fresh asset registry; Put writes a file under
// "assets/" and scans it in.
struct RecordingAssetTest : RecordingRendererTest {
    kxtest::FileSandbox box;
    void SetUp() override {
        RecordingRendererTest::SetUp();
        // Starts with an empty registry, so an asset of the same name from an earlier test cannot
        // be returned in place of the new file.
        TAssetManager::DestroyInstance();
    }
    void TearDown() override {
        TPlatform::ClearConfig();
        // The registry goes before the renderer, so that assets it releases can still reach the
        // renderer they were made under.
        TAssetManager::DestroyInstance();
        RecordingRendererTest::TearDown();
    }
    // A template so that XML text and byte vectors can both be written. Names given here omit
    // "assets/", just as they do when the asset is loaded.
    template <class Bytes>
    void Put(const std::string& name, const Bytes& bytes) {
        box.Write("assets/" + name, bytes);
        TFile::ScanForResources();
    }
};
