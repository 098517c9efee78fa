#include "game/shell/customtextedit.h"

#include "core/foundation/debug.h"
#include "core/foundation/safetext.h"
#include "core/foundation/stringtable.h"
#include "core/platform/event.h"
#include "core/platform/platform.h"
#include "core/sound/sound.h"
#include "core/text/fontdata.h"
#include "core/text/mvecfont.h"
#include "core/text/textgraphic.h"
#include "core/window/modalwindow.h"
#include "core/window/text.h"
#include "core/window/windowmanager.h"
#include "core/window/windowstyle.h"
#include "game/shell/gametext.h"

namespace {
const char* const kTypingSound = "HiddenObject/Audio/sfx/sfx_typing_%02d.ogg?group=1000";

unsigned Characters(const str& s) {
    unsigned n = 0;
    for (const char* p = s.c_str(); *p; ++p)
        if ((static_cast<unsigned char>(*p) & 0xC0) != 0x80) ++n;
    return n;
}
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
    mRefusedWindow = style.GetString("refusedwindow", "");
    TTextEdit::Init(style);
    mAlpha = mCleared ? 1.0f : kPromptAlpha;
}

void TCustomTextEdit::ClearInitial() {
    mCleared = true;
    mAlpha = 1.0f;
    SetText("");
}

bool TCustomTextEdit::OnMouseUp(const TPoint& point) {
    if (!mCleared) {
        ClearInitial();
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
    // The engine's field drops the control characters of a paste unseen (a pasted TAB, line
    // break or ESC): they are refused as a typed one is, with the message.
    const bool paste = key == TEvent::kPaste || (key == 'V' && (modifiers & TEvent::kControl));
    const bool controls = paste && HoldsControlCharacter(PastedText());
    bool handled = TTextEdit::OnKeyDown(key, modifiers);
    if (GetText() != before) {
        KeepWhatFits();
        TestEnable(0);
    }
    if (controls) {
        WriteDbg("TextEdit: the pasted text holds control or format characters; they are refused");
        ShowRefused(RefusedText());
    }
    return handled;
}

str TCustomTextEdit::PastedText() {
    TPlatform* platform = TPlatform::GetInstance();
    return platform ? platform->StringFromClipboard() : str();
}

bool TCustomTextEdit::HoldsControlCharacter(const str& text) {
    const char* p = text.c_str();
    const size_t n = text.length();
    for (size_t i = 0; i < n;) {
        uint32_t code = 0;
        const size_t length = Utf8Character(p + i, n - i, &code);
        if (length == 0) {
            ++i;  // a byte of no character is the engine field's to judge
            continue;
        }
        if (IsControlOrFormat(code)) return true;
        i += length;
    }
    return false;
}

// A paste lands whole: the letters the fonts cannot draw go (with the message), and the
// text is cut to the field's limit in letters.
void TCustomTextEdit::KeepWhatFits() {
    const str text = GetText();
    str kept;
    unsigned letters = 0;  // in kept
    bool refused = false;
    for (unsigned i = 0; i < text.length();) {
        unsigned next = i + 1;
        while (next < text.length() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
        const str one = text.substr(static_cast<int>(i), static_cast<int>(next - i));
        i = next;
        if (!Drawable(str::to_utf32(one.c_str()))) {
            refused = true;
            continue;
        }
        if (IsUtf8() && GetLimit() > 0 && letters >= static_cast<unsigned>(GetLimit())) break;
        kept += one;
        ++letters;
    }
    if (kept != text) SetText(kept);
    if (refused) ShowRefused(RefusedText());
}

bool TCustomTextEdit::Drawable(unsigned code) const {
    // A character that changes how the line reads (a control or format character) is no
    // letter to draw, whatever the font holds for it.
    if (IsControlOrFormat(code)) return false;
    TFontData& fonts = TFontData::GetCurrent();
    TMvecFont* own = mGraphic ? fonts.GetMvec(mGraphic->GetFont()) : nullptr;
    return (own && own->GetGlyphIndex(code) >= 0) || fonts.GetMvec(TFontData::kDefaultFontFile)->GetGlyphIndex(code) >= 0;
}

bool TCustomTextEdit::KeyHit(eKeyType kind, char c) {
    if (!mCleared) ClearInitial();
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
        if (kind == kEditKey && c == 8) {
            TestEnable(-1);
            ShowRefused(str());  // room again: a "full" message no longer holds
        }
        return true;
    }
}

bool TCustomTextEdit::KeyHitUTF8(eKeyType kind, unsigned code) {
    // The initial text goes with this key, before the field judges whether it is full.
    if (kind == kCharacter && !mCleared) ClearInitial();
    // A full field says so, rather than swallowing the key unseen.
    if (kind == kCharacter && IsFull()) {
        ShowRefused(FullText());
        KeyHit(kRefused, code <= 127 ? static_cast<char>(code) : ' ');
        return false;
    }
    // A character that changes how the line reads is refused as a letter the fonts cannot
    // draw, whether or not a font holds a picture for it.
    if (kind == kCharacter && IsControlOrFormat(code)) {
        WriteDbg("TextEdit: U+%04X is a control or format character; it is refused", code);
        ShowRefused(RefusedText());
        return false;
    }
    if (kind == kCharacter) ShowRefused(str());
    // The engine's field asks again with kRefused for a letter it does not take: with room
    // left, a letter beyond ASCII is one its fonts cannot draw.
    if (kind == kRefused && code > 127 && !IsFull()) {
        WriteDbg("TextEdit: U+%04X cannot be drawn by the field's fonts; it is refused", code);
        ShowRefused(RefusedText());
    }
    return TTextEdit::KeyHitUTF8(kind, code);
}

str TCustomTextEdit::RefusedText() {
    return GameText("letterrefused", "That letter cannot be written here: please use another.");
}

str TCustomTextEdit::FullText() { return GameText("namefull", "That is as long as a name can be."); }

// Whether another letter no longer fits: the engine field's limit, in letters for UTF-8
// (a name of accented letters holds as many as one of plain ones), else in bytes with one
// kept back.
bool TCustomTextEdit::IsFull() {
    const str text = GetText();
    if (GetLimit() <= 0) return false;
    return IsUtf8() ? Characters(text) >= static_cast<unsigned>(GetLimit())
                    : static_cast<int>(text.length()) + 1 >= GetLimit();
}

void TCustomTextEdit::ShowRefused(str text) {
    if (mRefusedWindow.empty()) return;
    TModalWindow* modal = FindParentModal();
    TText* target = TWindow::GetCast<TText>(modal ? modal->GetChildWindow(mRefusedWindow, -1) : nullptr);
    if (!target) return;
    // Another message (the dialog's own) stays.
    if (text.empty() && target->GetText() != RefusedText() && target->GetText() != FullText()) return;
    target->SetText(text.empty() ? str(" ") : text);
}

// The only field of its dialog is the dialog's point: a click anywhere else in the dialog
// gives the keyboard back to it.
void TCustomTextEdit::OnSetFocus(TWindow* previous) {
    TTextEdit::OnSetFocus(previous);
    const auto& group = GetGroup();
    if (group && group->size() > 1) return;
    if (TModalWindow* modal = FindParentModal()) modal->SetDefaultFocus(this);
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
