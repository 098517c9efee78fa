#include "game/shell/zoomingwindow.h"

#include <cstdlib>

#include "core/foundation/debug.h"
#include "core/render/texture.h"
#include "core/platform/prefs.h"
#include "game/shell/gamescript.h"
#include "game/shell/settings.h"

namespace {

std::shared_ptr<TTexture> GetPicture(const str& name) {
    std::shared_ptr<TTexture> texture = TTexture::Get(name, 0);
    if (!texture) WriteDbg("Zoom: no picture %s", name.c_str());
    return texture;
}

// The zoom's centre: a little above the playfield's middle, where the dialogs sit.
constexpr float kX = 400, kY = 255;

}  // namespace

float ZoomFactor(int elapsed, int duration) {
    int half = duration / 2;
    return 1.0f - static_cast<float>(std::abs(elapsed - half)) / (static_cast<float>(duration) * 0.5f);
}

void ZoomingWindow::Init(str backdropImage, str pictureImage, str scriptFile) {
    mPicture = GetPicture(pictureImage);
    if (!backdropImage.empty()) {
        mBackdrop = GetPicture(backdropImage);
        mHasBackdrop = true;
    } else {
        mBackdrop.reset();
        mHasBackdrop = false;
    }
    mScript = scriptFile;
}

void ZoomingWindow::Update(int dtMs) {
    if (!mActive) return;
    int before = mElapsed;
    mElapsed += dtMs;
    int half = mDuration / 2;
    if (before < half && mElapsed >= half) RunGameLua(str::getFormatted("DoModal('%s');", mScript.c_str()));
    if (mElapsed > mDuration) {
        mElapsed = 0;
        mActive = false;
    }
}

bool ZoomingWindow::Draw() {
    if (!mActive) return false;
    float f = ZoomFactor(mElapsed, mDuration);
    if (mHasBackdrop && mBackdrop) mBackdrop->DrawSprite(mX, mY, f, 1.0f, 0, 0);
    if (mPicture) mPicture->DrawSprite(mX, mY, 1.0f, f, 0, 0);
    return true;
}

void PauseScreen::Init() {
    mBackdrop = GetPicture(kBackdrop);
    mPicture = GetPicture(kPicture);
}

void PauseScreen::Update(int dtMs) {
    if (!mActive) return;
    int before = mElapsed;
    mElapsed += dtMs;
    int half = mDuration / 2;
    if (before < half && mElapsed >= half) RunGameLua(str::getFormatted("DoModal('%s')", kScript));
    if (mElapsed > mDuration) {
        mElapsed = 0;
        mActive = false;
    }
}

void PauseScreen::Draw() {
    if (TopModalName() != kSceneName) {
        // A dialog is open over the scene: the backdrop stays at full strength under it.
        if (mBackdrop) mBackdrop->DrawSprite(kX, kY, 1.0f, 1.0f, 0, 0);
        return;
    }
    if (!mActive) return;
    float f = ZoomFactor(mElapsed, mDuration);
    if (mBackdrop) mBackdrop->DrawSprite(kX, kY, f, 1.0f, 0, 0);
    if (mPicture) mPicture->DrawSprite(kX, kY, 1.0f, f, 0, 0);
}

bool DisplayTutorial(const char* key) {
    TSettings* settings = TSettings::GetInstance();
    if (!settings || !key) return false;
    TPrefs* prefs = settings->GetPrefs();
    int player = settings->GetCurrentUser();
    if (prefs->GetInt(key, 1, player) != 1) return false;
    prefs->SetInt(key, 0, player, true);
    return true;
}
