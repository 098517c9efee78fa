#pragma once
// TCustomTextEdit: the game's text-entry field. On top of the engine's field it plays one
// of four typing sounds for every accepted character, can hold an initial text that goes
// at the first key or click ("clearinitial"), and can enable a window of its dialog (an
// OK button, "enablewindow") only while the field holds text.

#include "core/foundation/random.h"
#include "core/platform/assetmap.h"
#include "core/window/textedit.h"

class TCustomTextEdit : public TTextEdit {
    KX_WINDOW_CLASS(TCustomTextEdit, TTextEdit)
public:
    TCustomTextEdit();
    ~TCustomTextEdit() override;
    void Init(TWindowStyle& style) override;
    bool OnMouseUp(const TPoint& point) override;
    bool OnUTF8Char(str s) override;
    bool OnKeyDown(char key, unsigned int modifiers) override;
    bool KeyHit(eKeyType kind, char c) override;

    // Shows or hides the enable window as the text's length plus `change` is above 0 or
    // not; nothing without an enable window in this field's dialog.
    void TestEnable(int change);
    TRandom& Random() { return mRandom; }
    bool IsCleared() const { return mCleared; }
    const str& GetEnableWindow() const { return mEnableWindow; }

private:
    void PlayTypingSound();

    TAssetMap mSounds;
    TRandom mRandom;
    bool mCleared = true;
    str mEnableWindow;
};

TWindow* TCustomTextEditDynamicCreate();
