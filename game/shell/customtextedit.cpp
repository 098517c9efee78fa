#include "game/shell/customtextedit.h"

#include "core/sound/sound.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "core/window/windowstyle.h"

namespace {
const char* const kTypingSound = "HiddenObject/Audio/sfx/sfx_typing_%02d.ogg?group=1000";
}

TWindow* TCustomTextEditDynamicCreate() { return new TCustomTextEdit(); }
TClassId TCustomTextEdit::ClassId() { return KX_CLASS_ID_OF(TCustomTextEditDynamicCreate); }

TCustomTextEdit::TCustomTextEdit() {
    for (int i = 1; i <= 4; ++i) mSounds.AddAsset(str::getFormatted(kTypingSound, i));
}

TCustomTextEdit::~TCustomTextEdit() = default;

void TCustomTextEdit::Init(TWindowStyle& style) {
    mCleared = !style.GetBool("clearinitial", false);
    mEnableWindow = style.GetString("enablewindow", "");
    TTextEdit::Init(style);
}

bool TCustomTextEdit::OnMouseUp(const TPoint& point) {
    if (!mCleared) {
        mCleared = true;
        SetText("");
        return true;
    }
    return TText::OnMouseUp(point);
}

// The enable window follows the text as it is after the key, whatever the engine's field
// did with it (a Delete, a refused paste), not only the change the key filter foresaw.
bool TCustomTextEdit::OnUTF8Char(str s) {
    str before = GetText();
    bool handled = TTextEdit::OnUTF8Char(s);
    if (GetText() != before) TestEnable(0);
    return handled;
}

bool TCustomTextEdit::OnKeyDown(char key, unsigned int modifiers) {
    str before = GetText();
    bool handled = TTextEdit::OnKeyDown(key, modifiers);
    if (GetText() != before) TestEnable(0);
    return handled;
}

bool TCustomTextEdit::KeyHit(eKeyType kind, char c) {
    if (!mCleared) {
        mCleared = true;
        SetText("");
    }
    switch (kind) {
    case kCharacter:
        if (!TTextEdit::KeyHit(kCharacter, c)) return false;
        PlayTypingSound();
        TestEnable(+1);
        return true;
    case kPasteKey:
        // Only asks whether pasting is allowed: the clipboard may still be empty or
        // unusable. An accepted paste is checked again as a character (above), which
        // plays the sound and enables the window.
        return true;
    default:
        if (!TTextEdit::KeyHit(kind, c)) return false;
        if (kind == kEditKey && c == 8) TestEnable(-1);
        return true;
    }
}

void TCustomTextEdit::PlayTypingSound() {
    int k = static_cast<int>(mRandom.RandDouble() * 4) + 1;
    std::shared_ptr<TSound> sound = mSounds.GetSound(str::getFormatted(kTypingSound, k));
    if (sound) sound->Play(false);
}

void TCustomTextEdit::TestEnable(int change) {
    if (mEnableWindow.empty()) return;
    TModalWindow* modal = FindParentModal();
    TWindow* target = modal ? modal->GetChildWindow(mEnableWindow, -1) : nullptr;
    if (!target) return;
    int length = static_cast<int>(GetText().length());
    if (length + change > 0) target->SetFlags(target->GetFlags() | kWindowEnabled);
    else target->SetFlags(target->GetFlags() & ~static_cast<uint32_t>(kWindowEnabled));
    if (TWindowManager* wm = TWindowManager::GetInstance()) wm->InvalidateScreen();
}
