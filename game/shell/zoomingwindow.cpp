#include "game/shell/zoomingwindow.h"

#include <cstdlib>

#include "core/foundation/debug.h"
#include "core/render/texture.h"
#include "core/platform/prefs.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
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
// The pause cover fills the playfield.
constexpr float kCoverX = 400, kCoverY = 300;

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
    mCover = GetPicture(kCover);
}

// Whether the pause dialog is open, on top or under a dialog of its own (the options).
static bool PauseMenuOpen() {
    TWindowManager* wm = TWindowManager::GetInstance();
    if (!wm) return false;
    for (TModalWindow* modal : wm->GetModalStack())
        if (modal && modal->GetName() == PauseScreen::kMenuName) return true;
    return false;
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

// While the game is paused the room is hidden, so that nobody hunts on with the clock
// stopped: the cover fades in with the pause zoom and stays for as long as the pause dialog
// is open (also when the program opened it, without the zoom, on losing the focus).
void PauseScreen::Draw() {
    if (TopModalName() != kSceneName) {
        // A dialog is open over the scene: the backdrop stays at full strength under it.
        if (mCover && PauseMenuOpen()) mCover->DrawSprite(kCoverX, kCoverY, 1.0f, 1.0f, 0, 0);
        if (mBackdrop) mBackdrop->DrawSprite(kX, kY, 1.0f, 1.0f, 0, 0);
        return;
    }
    if (!mActive) return;
    float f = ZoomFactor(mElapsed, mDuration);
    if (mCover) mCover->DrawSprite(kCoverX, kCoverY, f, 1.0f, 0, 0);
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
