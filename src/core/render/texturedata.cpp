/*
 * Decodes a picture file, merges an optional mask into its alpha bytes and hands the result to a
 * surface supplied by a derived class. LoadFile turns options into flags, settles missing
 * extensions by calling itself, decodes into a padded block, then calls CreateSurface before
 * FillSurface. The two size setters work out surface sides and padding. ProcessColor edits the
 * finished surface between Lock and Unlock and drops the coverage that loading measured.
 */
#include "core/render/texturedata.h"

#include <algorithm>

#include "core/foundation/debug.h"
#include "core/platform/file.h"
#include "core/platform/platform.h"
#include "core/render/imageloader.h"
#include "core/render/renderer.h"

namespace {

bool Contains(const str& s, const char* part) { return s.find(str(part)) >= 0; }

// A decoded picture and the free function of the decoder that made it.
struct TDecoded {
    uint8_t* pixels = nullptr;
    void (*free)(uint8_t*) = nullptr;
    unsigned width = 0, height = 0, side = 0;
    TDecoded() = default;
    TDecoded(const TDecoded&) = delete;
    TDecoded& operator=(const TDecoded&) = delete;
    ~TDecoded() {
        if (pixels) free(pixels);
    }
};

// PNG or JPEG by the name; hasAlpha only for PNG (may be null).
bool Decode(const str& name, TDecoded* out, bool* hasAlpha) {
    if (Contains(name, ".png")) {
        // Set before decoding, so pixels left behind by a failed load are still released.
        out->free = EzPngFreeImage;
        return EzPngLoadImage(name.c_str(), &out->pixels, &out->width, &out->height, &out->side, hasAlpha);
    }
    if (Contains(name, ".jpg")) {
        out->free = EzJpegFreeImage;
        return EzJpegLoadImage(name.c_str(), &out->pixels, &out->width, &out->height, &out->side);
    }
    return false;
}

// A non-square side: itself when a power of two (0 counts as one), else the next one up.
unsigned FreeSide(unsigned n) { return (n & (n - 1)) == 0 ? n : KxNextPowerOfTwo(n); }

}  // namespace

str TTextureData::TextureHandle(str name, bool alpha, bool mipmap, bool simple) {
    str key = name;
    // "ui\bg" with alpha and simple gives "ui/bg:a:s:tex", so both slash styles share one key.
    key.replace("\\", "/", str::kReplaceAll);
    if (alpha) key += ":a";
    if (mipmap) key += ":m";
    if (simple) key += ":s";
    return key + ":tex";
}

str TTextureData::TextureHandle(str name, str mask, bool mipmap, bool simple) {
    str key = name + ":" + mask;
    if (mipmap) key += ":m";
    if (simple) key += ":s";
    return key + ":tex";
}

bool TTextureData::SetSurfaceSize(unsigned w, unsigned h, bool square) {
    // Checked before a member changes, so a refusal keeps the old sizes. 16384 is itself a power
    // of two, so rounding an accepted side up stays within the limit.
    if (w > kMaxSurfaceSide || h > kMaxSurfaceSide) {
        WriteDbg("TTextureData: a surface of %ux%u is larger than %u pixels a side", w, h, kMaxSurfaceSide);
        return false;
    }
    unsigned sw, sh;
    if (!square) {
        sw = FreeSide(w);
        sh = FreeSide(h);
    } else if (w == h && (w & (w - 1)) == 0) {
        sw = sh = w;
    } else {
        sw = sh = std::max(KxNextPowerOfTwo(w), KxNextPowerOfTwo(h));
    }
    mWidth = w;
    mHeight = h;
    mSurfaceWidth = sw;
    mSurfaceHeight = sh;
    // A 100 x 60 image on a 128 x 128 surface gets (128 - 100) / 2 = 14 and (128 - 60) / 2 = 34;
    // an odd remainder is rounded down.
    mPaddingX = (sw - w) / 2;
    mPaddingY = (sh - h) / 2;
    return true;
}

bool TTextureData::SetEvenSurfaceSize(unsigned w, unsigned h) {
    if (!SetSurfaceSize(w, h, false)) return false;
    // Keeps the limit check and image size from the call above, then replaces the power-of-two
    // sides: 101 x 50 becomes 102 x 50.
    mSurfaceWidth = w + (w & 1u);
    mSurfaceHeight = h + (h & 1u);
    mPaddingX = mPaddingY = 0;
    return true;
}

bool TTextureData::LoadFile(const char* nameArg, const char* maskArg) {
    str name(nameArg ? nameArg : "");
    str mask(maskArg ? maskArg : "");
    str options;
    int question = name.find('?', str::kFindBackwards);
    if (question >= 0) {
        options = name.substr(static_cast<unsigned>(question));
        name = name.substr(0, question);
        if (Contains(options, "slow")) SetFlag(kSimple | kSlow, true);
        if (Contains(options, "simple")) SetFlag(kSimple, true);
        if (Contains(options, "alpha")) {
            SetFlag(kAlpha, true);
            // An explicit "alpha" must win, so the PNG's own answer no longer decides the flag
            // below.
            SetFlag(kAlphaFromFile, false);
        }
        if (Contains(options, "mipmap")) SetFlag(kMipmap, true);
    }

    if (!TFile::Exists(name)) {
        // A name that already has an extension is not extended again, which ends the recursion.
        if (Contains(name, ".png") || Contains(name, ".jpg")) return false;
        if (LoadFile((name + ".png" + options).c_str(), maskArg)) return true;
        return LoadFile((name + ".jpg" + options).c_str(), maskArg);
    }
    if (!mask.empty() && !TFile::Exists(mask)) {
        if (Contains(mask, ".png") || Contains(mask, ".jpg")) return false;
        if (LoadFile(name.c_str(), (mask + ".jpg").c_str())) return true;
        return LoadFile(name.c_str(), (mask + ".png").c_str());
    }

    TDecoded picture;
    if (Contains(name, ".png")) {
        bool fileAlpha = false;
        if (!Decode(name, &picture, &fileAlpha)) return false;
        if (HasFlag(kAlphaFromFile)) SetFlag(kAlpha, fileAlpha);
    } else if (Contains(name, ".jpg")) {
        if (TPlatform::GetConfig(TPlatform::kAutoMergeMask, "").to_int() != 0) {
            // "hero.jpg" looks for "hero.mask.png", which replaces any mask the caller gave.
            str automatic = name.substr(0, name.find(str(".jpg"), str::kFindBackwards)) + ".mask.png";
            if (TFile::Exists(automatic)) {
                mask = automatic;
                SetFlag(kAlpha, HasFlag(kAlphaFromFile));
            }
        }
        if (!Decode(name, &picture, nullptr)) return false;
    } else {
        return false;
    }

    if (!mask.empty() && (Contains(mask, ".png") || Contains(mask, ".jpg"))) {
        TDecoded alphaMask;
        if (!Decode(mask, &alphaMask, nullptr)) return false;
        // A mask with another block side is ignored, since its pixels would not line up. Byte 2 of
        // a pixel is red, byte 3 alpha.
        if (alphaMask.side == picture.side) {
            const size_t count = static_cast<size_t>(picture.side) * picture.side;
            for (size_t i = 0; i < count; ++i) picture.pixels[i * 4 + 3] = alphaMask.pixels[i * 4 + 2];
        }
    }

    const unsigned p = picture.side;
    unsigned s = p;
    // Where a square is not required, only the rows needed are kept: a picture 200 pixels high
    // uses 256 rows of its block.
    if (HasFlag(kSimple) || !TRenderer::GetInstance()->GetTextureSquareFlag())
        s = KxNextPowerOfTwo(picture.height);
    if ((p > 1024 || s > 1024) && !HasFlag(kSlow)) {
        WriteDbg("TTextureData::LoadFile: %s is larger than 1024 pixels; the \"slow\" option allows it",
                 name.c_str());
        return false;
    }

    mFileName = str(nameArg ? nameArg : "");
    mMaskName = mask;
    bool made;
    const bool exact = TakesAnySize(picture.width);
    if (exact) {
        // The block's zero bytes right of and below the image fill an odd side's extra
        // texel, except in a block of one pixel a side, which the clear covers.
        const bool beyondBlock = picture.width + (picture.width & 1u) > p || picture.height + (picture.height & 1u) > s;
        made = CreateSurface(picture.width, picture.height, beyondBlock);
    } else {
        made = CreateSurface(p, s, false);
        // CreateSurface was given the block's sides, not the picture's, so padding and image size
        // are set after it, replacing whatever it stored.
        mPaddingX = (p - picture.width) / 2;
        mPaddingY = (s - picture.height) / 2;
    }
    mWidth = picture.width;
    mHeight = picture.height;
    // A surface that cannot be made keeps its size and draws nothing. The upload is cut
    // to the surface; the block's rows are p pixels apart.
    const TColor32* pixels = reinterpret_cast<const TColor32*>(picture.pixels);
    if (made && FillSurface(p, s, pixels) && exact)
        mCoverage = std::make_unique<TTextureCoverage>(pixels, p, p, s, mSurfaceWidth, mSurfaceHeight);
    return true;
}

void TTextureData::ProcessColor() {
    // A second pass would find the keyed pixels as (0, 0, 0, 0), no longer magenta, and make them
    // opaque black.
    if (mColorKeyed) return;
    ForgetCoverage();
    mColorKeyed = true;
    // Needed before Unlock, which would otherwise put alpha 255 over the image and undo the key.
    SetFlag(kAlpha, true);
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    if (!Lock(&pixels, &pitch)) return;
    const size_t count = static_cast<size_t>(pitch) * mSurfaceHeight;
    for (size_t i = 0; i < count; ++i) {
        TColor32& px = pixels[i];
        if (px.Red() == 255 && px.Green() == 0 && px.Blue() == 255) px = TColor32(0, 0, 0, 0);
        else px.SetAlpha(255);
    }
    Unlock();
}
