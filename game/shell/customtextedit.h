#pragma once
// TCustomTextEdit: the game's text-entry field. On top of the engine's field it plays one
// of four typing sounds for every accepted character, can hold an initial text that goes
// at the first key or click ("clearinitial", drawn faded as a prompt, so that it does not
// read as a name already typed), and can enable a window of its dialog (an
// OK button, "enablewindow") only while the field holds text. Its limit ("length") counts
// letters, never bytes, and a paste is cut to it between letters. It shows in a text window
// of its dialog ("refusedwindow") why a letter was refused (one the fonts cannot draw, a
// control character typed or pasted) or that the field is full, and, as the only field of
// its dialog, keeps the keyboard whatever else in the dialog is clicked.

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
    bool KeyHitUTF8(eKeyType kind, unsigned code) override;
    void OnSetFocus(TWindow* previous) override;

    // Shows or hides the enable window as the text's length plus `change` is above 0 or
    // not; nothing without an enable window in this field's dialog.
    void TestEnable(int change);
    TRandom& Random() { return mRandom; }
    bool IsCleared() const { return mCleared; }
    // How strongly the initial text is drawn while it stands (typed text: 1).
    static constexpr float kPromptAlpha = 0.5f;
    const str& GetEnableWindow() const { return mEnableWindow; }

    // The text shown in the refused window for a letter the field's fonts cannot draw.
    static str RefusedText();
    // The text shown there for a letter typed into a full field.
    static str FullText();

private:
    void PlayTypingSound();
    // The initial text goes: the field is empty, and its text drawn whole from now on.
    void ClearInitial();
    void ShowRefused(str text);
    void KeepWhatFits();
    bool Drawable(unsigned code) const;
    bool IsFull();
    // The clipboard's text, as a paste would take it.
    static str PastedText();
    // Whether the text holds a control or format character (a TAB, a line break, an ESC).
    static bool HoldsControlCharacter(const str& text);

    TAssetMap mSounds;
    TRandom mRandom;
    bool mCleared = true;
    str mEnableWindow;
    str mRefusedWindow;
};

TWindow* TCustomTextEditDynamicCreate();
