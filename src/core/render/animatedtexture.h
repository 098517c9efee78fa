#pragma once
// TAnimatedTexture: a texture holding a frame sheet, one picture (with an optional alpha
// mask) cut into numbered frames, each with its rectangle, registration point, transform,
// opacity and named anchors, plus the text of a Lua frame script. The frames come from a
// binary ".anm" file or its XML form. Drawing draws the current frame with its
// registration point as pivot; whoever runs the animation sets the current frame.

#include <memory>
#include <vector>

#include "core/foundation/str.h"
#include "core/render/texture.h"

class TTask;

struct TAnimAnchor {
    str mName;
    int mX = 0, mY = 0;
};

struct TAnimFrame {
    // Marks a frame without a transform (the first transform value).
    static constexpr float kNoTransform = -10000000.0f;

    str mName;
    int mX = 0, mY = 0, mW = 0, mH = 0;  // the frame's rectangle in the picture
    int mRegX = 0, mRegY = 0;            // the pivot inside the frame
    std::vector<TAnimAnchor> mAnchors;
    // Rows (a, b, 0), (c, d, 0), (e, f, 1).
    float mXform[6] = {kNoTransform, 0, 0, 0, 0, 0};
    float mAlpha = 1.0f;

    bool HasTransform() const { return mXform[0] != kNoTransform; }
};

struct TAnimatedTextureData {
    str mName;
    str mSource;
    str mFile;    // the animation file as given to Get
    str mImage;   // relative to mFolder
    str mMask;
    str mFolder;  // mFile up to its last "/" or backslash
    str mScript;
    int mMaxFrameWidth = 0, mMaxFrameHeight = 0;
    int mCurrentFrame = 0;  // -1 or out of range draws nothing
    int mRegX = 0, mRegY = 0;
    int mImageWidth = 0, mImageHeight = 0;
    std::vector<TAnimFrame> mFrames;
    std::unique_ptr<TTask> mTask;  // installed by whoever drives the animation

    int FrameCount() const { return static_cast<int>(mFrames.size()); }
    ~TAnimatedTextureData();
};

class TAnimatedTexture : public TTexture {
    KX_ASSET_CLASS(TAnimatedTexture, TTexture)

public:
    explicit TAnimatedTexture(str file);
    ~TAnimatedTexture() override;

    void Restore() override { TTexture::Restore(); }
    void DrawSprite(float x, float y, float alpha, float scale, float rotation, unsigned flags) override {
        TTexture::DrawSprite(x, y, alpha, scale, rotation, flags);
    }
    // Draws the current frame (see the .cpp).
    void DrawSprite(const TDrawSpec& spec) override;
    void CopyPixels(int x, int y, const TRect* sourceRect, std::shared_ptr<TTexture> source) override {
        TTexture::CopyPixels(x, y, sourceRect, std::move(source));
    }
    // The current frame's size; 0 when it is out of range.
    unsigned GetWidth() const override;
    unsigned GetHeight() const override;

    // The animation file (its name as given, or with ".xml" or ".anm" added); a non-empty
    // image or mask replaces the file's. Null when it cannot be read or its picture loaded.
    static std::shared_ptr<TAnimatedTexture> Get(str file, str image = str(), str mask = str());
    static str GetHandle(str file, str image, str mask);
    static std::shared_ptr<TAnimatedTexture> InternalGet(str key);
    static std::shared_ptr<TAnimatedTexture> InternalNew(str file, str image, str mask);

    bool ParseAnimation(str image, str mask);
    bool ParseFromANM(str path);
    bool ParseFromXML(str path);
    bool LoadTextures();
    void SetDefaultScript();
    // The frame's rectangle in the picture; (0, 0, 0, 0) out of range.
    TRect GetFrameRect(int frame) const;

    TAnimatedTextureData* GetAnimation() const { return mAnim.get(); }

private:
    const TAnimFrame* CurrentFrame() const;

    std::unique_ptr<TAnimatedTextureData> mAnim;
};
