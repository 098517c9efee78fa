/*
 * Turns a picture into an SDL colour cursor and keeps an unscaled master copy of it. Make fills
 * that copy, and Build derives a scaled cursor from it, so Rescale never stretches an already
 * stretched image. Release drops both, and Sync does nothing while no cursor exists.
 */
#include "sdl/sdlcolorcursor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/foundation/debug.h"

bool TSdlColorCursor::Make(const uint8_t* pixels, int width, int height, int pitch, TPoint hotSpot, float scale) {
    Release();
    const char* software = getenv("KX_SOFTWARE_CURSOR");
    if ((software && strcmp(software, "1") == 0) || !pixels || width <= 0 || height <= 0) return false;
    mPicture = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_BGRA32);
    if (!mPicture) return false;
    for (int y = 0; y < height; ++y) {
        const uint8_t* from = pixels + static_cast<size_t>(y) * pitch;
        uint8_t* to = static_cast<uint8_t*>(mPicture->pixels) + static_cast<size_t>(y) * mPicture->pitch;
        for (int x = 0; x < width; ++x, from += 4, to += 4) {
            // Colour is zeroed along with alpha, so the linear stretch in Build blends no magenta
            // into the edges.
            const bool magenta = from[0] == 255 && from[1] == 0 && from[2] == 255;
            to[0] = magenta ? 0 : from[0];
            to[1] = magenta ? 0 : from[1];
            to[2] = magenta ? 0 : from[2];
            to[3] = magenta ? 0 : 255;
        }
    }
    mHotSpot = hotSpot;
    mScale = scale;
    if (Build()) return true;
    Release();
    return false;
}

bool TSdlColorCursor::Build() {
    if (!mPicture) return false;
    // At least one pixel: a width of 1 at scale 0.4 would round to 0.
    const int w = std::max(1, static_cast<int>(std::lround(mPicture->w * mScale)));
    const int h = std::max(1, static_cast<int>(std::lround(mPicture->h * mScale)));
    SDL_Surface* image = mPicture;
    if (w != mPicture->w || h != mPicture->h) {
        image = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_BGRA32);
        if (!image || SDL_SoftStretchLinear(mPicture, nullptr, image, nullptr) != 0) {
            if (image) SDL_FreeSurface(image);
            image = mPicture;
        }
    }
    // The picture's top-left pixel is drawn one pixel right of and below the hot spot.
    const int hx = std::clamp(static_cast<int>(std::lround((mHotSpot.x - 1) * mScale)), 0, image->w - 1);
    // Hot spot 5 at scale 1.5 gives 6; hot spot 0 goes negative and is clamped to 0, as SDL needs
    // the point inside the image.
    const int hy = std::clamp(static_cast<int>(std::lround((mHotSpot.y - 1) * mScale)), 0, image->h - 1);
    SDL_Cursor* made = SDL_CreateColorCursor(image, hx, hy);
    if (image != mPicture) SDL_FreeSurface(image);
    if (!made) return false;
    SDL_SetCursor(made);
    // Freed only after the new cursor is set; a failed build returns earlier and leaves the old
    // one showing.
    if (mCursor) SDL_FreeCursor(mCursor);
    mCursor = made;
    return true;
}

void TSdlColorCursor::Rescale(float scale) {
    if (!mCursor || scale == mScale) return;
    // Stored even if Build fails, so the same scale is not tried again on the next call.
    mScale = scale;
    if (!Build()) WriteDbg("The cursor could not be made at the scale %f", static_cast<double>(scale));
}

void TSdlColorCursor::Release() {
    if (mCursor) {
        SDL_SetCursor(SDL_GetDefaultCursor());
        SDL_FreeCursor(mCursor);
        mCursor = nullptr;
    }
    if (mPicture) SDL_FreeSurface(mPicture);
    mPicture = nullptr;
}

void TSdlColorCursor::Sync(bool inContent, bool shown, bool* systemCursorVisible) const {
    if (!mCursor) return;
    const bool want = !inContent || shown;
    // The caller's flag holds the last state set, so SDL is called only on a change.
    if (want == *systemCursorVisible) return;
    SDL_ShowCursor(want ? SDL_ENABLE : SDL_DISABLE);
    *systemCursorVisible = want;
}
