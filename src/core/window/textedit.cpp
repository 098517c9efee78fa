/*
 * Edits one line of text: mEntered holds the real bytes and mCursor a byte offset into them, while
 * the inherited graphic receives a display string rebuilt by UpdateText. Typed characters arrive
 * through OnUTF8Char and pass KeyHitUTF8 and then KeyHit before they are inserted; OnKeyDown
 * handles cursor movement, deleting and pasting. The fields of one dialog share a list, joined
 * once a parent dialog exists and left in the destructor. Joining also starts the animation that
 * drives the blink.
 */
#include "core/window/textedit.h"

#include <algorithm>

#include "core/foundation/message.h"
#include "core/platform/event.h"
#include "core/text/fontdata.h"
#include "core/text/mvecfont.h"
#include "core/text/textgraphic.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "core/window/windowstyle.h"

namespace {
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Bytes of the UTF-8 character whose lead byte is c (1 for a stray byte).
unsigned CharLength(unsigned char c) {
    if (c < 0xC0) return 1;
    if (c < 0xE0) return 2;
    if (c < 0xF0) return 3;
    return 4;
}

unsigned CountCharacters(const str& s) {
    unsigned n = 0;
    for (unsigned i = 0; i < s.length(); ++i)
        if (!IsContinuation(static_cast<unsigned char>(s[i]))) ++n;
    return n;
}

// The start of the character before byte index i.
unsigned PreviousChar(const str& s, unsigned i) {
    if (i == 0) return 0;
    --i;
    while (i > 0 && IsContinuation(static_cast<unsigned char>(s[i]))) --i;
    return i;
}

// The index must be below the length. The minimum keeps a character cut short at the end within
// bounds: a last byte of 0xE2 claims three bytes, but the result stops at the length.
unsigned NextChar(const str& s, unsigned i) {
    return std::min(s.length(), i + CharLength(static_cast<unsigned char>(s[i])));
}

// Typed text shown through the mark-up: '<' and '\' are escaped so they show as typed.
str Escape(const str& s) {
    str out;
    for (unsigned i = 0; i < s.length(); ++i) {
        char c = static_cast<char>(s[i]);
        if (c == '<' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

str Stars(unsigned n) {
    str out;
    for (unsigned i = 0; i < n; ++i) out += '*';
    return out;
}

// Finds another registered field in a dialog's tree.
class TextSpider : public TWindowSpider {
public:
    explicit TextSpider(TTextEdit* self) : self(self) {}
    bool Process(TWindow* child) override {
        TTextEdit* edit = TWindow::GetCast<TTextEdit>(child);
        // Fields without a list are passed over, as they have nothing to share. Returning false
        // ends the walk, and the last line carries that stop up through the nested ForEachChild
        // calls.
        if (edit && edit != self && edit->GetGroup()) {
            found = edit;
            return false;
        }
        child->ForEachChild(this, false);
        return !found;
    }
    TTextEdit* self;
    TTextEdit* found = nullptr;
};

TWindowManager* Manager() { return TWindowManager::GetInstance(); }
}  // namespace

TWindow* TTextEditDynamicCreate() { return new TTextEdit(); }
TClassId TTextEdit::ClassId() { return KX_CLASS_ID_OF(TTextEditDynamicCreate); }

TTextEdit::TTextEdit() {
    mFlags |= kWindowFocusable;
    mBlinkClock.Reset();
    mBlinkClock.Start();
}

TTextEdit::~TTextEdit() { Unregister(); }

void TTextEdit::Init(TWindowStyle& style) {
    CheckRegistration();
    bool password = style.GetBool("password", false);
    int length = style.GetInt("length", 10);
    str ignore = style.GetString("ignore", "");
    mUtf8 = style.GetBool("utf8", false);
    // A field's label is its initial text: never translated.
    TWindowManager* wm = Manager();
    bool translate = wm ? wm->EnableStringTable(false) : false;
    // Password mode has to be on before TText::Init, which sends the label through SetText and
    // would otherwise show it in clear.
    if (password) {
        mPassword = true;
        UpdateText();
    }
    TText::Init(style);
    if (wm) wm->EnableStringTable(translate);
    mLimit = length;
    mIgnore = ignore;
}

bool TTextEdit::OnNewParent() {
    CheckRegistration();
    return true;
}

void TTextEdit::Draw() {
    // Tried again on each draw, because the field may sit in a window that joined a dialog only
    // later.
    CheckRegistration();
    TText::Draw();
}

bool TTextEdit::OnTaskAnimate() {
    UpdateText();
    return true;
}

void TTextEdit::SetText(str text) {
    mEntered = text;
    mCursor = mEntered.length();
    UpdateText();
}

str TTextEdit::GetText() { return mEntered; }

str TTextEdit::Display(bool withCursor) const {
    // The text is split before it is escaped, so the cursor tag cannot part a backslash from its
    // character. Stars stand for bytes, so the byte offset fits them as well.
    str before = mEntered.substr(0, static_cast<int>(mCursor));
    str after = mEntered.substr(mCursor);
    if (mPassword) {
        before = Stars(before.length());
        after = Stars(after.length());
    } else {
        before = Escape(before);
        after = Escape(after);
    }
    return withCursor && mEditable ? before + "<cursor>" + after : before + after;
}

void TTextEdit::UpdateText() {
    TWindowManager* wm = Manager();
    if (!wm || wm->GetFocus() != this) {
        TText::SetText(Display(false));
        return;
    }
    // The cursor shows in the second half of each 800 ms: at 1000 ms the remainder is 200 and it
    // is off, at 1300 ms it is 500 and it is on.
    bool on = mBlinkClock.GetTime() % 800 > 400;
    if (on != mBlink) {
        mBlink = on;
        Invalidate();
    }
    // The base version is named outright, since the virtual SetText would replace the entered text
    // with the display string and call back into this method.
    TText::SetText(Display(on));
}

// --- Filters ----------------------------------------------------------------------------------

bool TTextEdit::KeyHit(eKeyType kind, char c) {
    if (kind == kEditKey || kind == kPasteKey) return true;
    if (kind != kCharacter) return false;
    if (mUtf8) return true;
    // With a limit of 10, a field of 8 bytes takes one more and a field of 9 refuses. UTF-8 fields
    // are counted in characters by KeyHitUTF8 instead.
    if (static_cast<int64_t>(mEntered.length()) + 1 < mLimit) return true;
    KeyHit(kRefused, c);
    return false;
}

bool TTextEdit::KeyHitUTF8(eKeyType kind, unsigned code) {
    char c = code <= 127 ? static_cast<char>(code) : ' ';
    if (kind != kCharacter) return KeyHit(kind, c);
    bool full = mUtf8 && static_cast<int64_t>(CountCharacters(mEntered)) >= mLimit;
    if (!full) {
        TFontData& fonts = TFontData::GetCurrent();
        // A glyph in either the field's font or the default font is enough; without a graphic
        // there is no font to ask.
        bool drawable = !mGraphic || fonts.GetMvec(mGraphic->GetFont())->GetGlyphIndex(code) >= 0 ||
                        fonts.GetMvec(TFontData::kDefaultFontFile)->GetGlyphIndex(code) >= 0;
        if (drawable) return KeyHit(kCharacter, c);
    }
    if (code > 127) KeyHitUTF8(kRefused, code);
    else KeyHit(kRefused, c);
    return false;
}

// --- Typing -------------------------------------------------------------------------------------

void TTextEdit::Backspace() {
    unsigned start = PreviousChar(mEntered, mCursor);
    mEntered.erase(start, static_cast<int>(mCursor - start));
    mCursor = start;
    UpdateText();
}

void TTextEdit::FocusNext() {
    if (!mGroup || mGroup->empty()) return;
    auto it = std::find(mGroup->begin(), mGroup->end(), this);
    // Past the last field the walk wraps to the first, so a field alone in its dialog hands the
    // focus to itself.
    if (it != mGroup->end()) ++it;
    if (it == mGroup->end()) it = mGroup->begin();
    TTextEdit* next = *it;
    TWindowManager* wm = Manager();
    if (!wm) return;
    TWindow* previous = wm->GetFocus();
    wm->SetFocus(next);
    next->OnSetFocus(previous);
    UpdateText();
    next->UpdateText();
}

bool TTextEdit::OnChar(char c) { return OnUTF8Char(str() + c); }

bool TTextEdit::OnUTF8Char(str s) {
    if (!mEditable || s.empty()) return false;
    CheckRegistration();
    unsigned char first = static_cast<unsigned char>(s[0]);
    unsigned code = str::to_utf32(s.c_str());
    char c = static_cast<char>(first);
    // TAB (9) and backspace (8) have to be tested before the last branch, which drops codes below
    // 32. TAB moves the focus only if the filter refuses it; when a derived filter accepts it, the
    // change message goes out instead.
    if (first == 9) {
        if (!KeyHitUTF8(kTabKey, code)) {
            FocusNext();
            return false;
        }
    } else if (first == TEvent::kEnter) {
        if (!KeyHitUTF8(kEnterKey, code)) return false;
    } else if (first == 8) {
        if (mCursor == 0) {
            KeyHitUTF8(kRefused, code);
            return false;
        }
        if (!KeyHit(kEditKey, c)) return false;
        Backspace();
    } else {
        if (first < 32) return false;
        if (first >= 128 && !mPassword && !mUtf8) return false;
        if (mIgnore.find(s) < 0) {
            if (!KeyHitUTF8(kCharacter, code)) return false;
            mEntered = mEntered.substr(0, static_cast<int>(mCursor)) + s + mEntered.substr(mCursor);
            mCursor += s.length();
            UpdateText();
        }
    }
    if (TWindowManager* wm = Manager()) wm->PostWindowMessage(new TMessage(TMessage::kTextEditChanged, mName));
    return true;
}

bool TTextEdit::OnKeyDown(char key, unsigned int modifiers) {
    CheckRegistration();
    bool modified = modifiers & 14;
    unsigned char k = static_cast<unsigned char>(key);
    if (k == TEvent::kLeft || k == TEvent::kRight) {
        bool left = k == TEvent::kLeft;
        bool atEdge = left ? mCursor == 0 : mCursor >= mEntered.length();
        if (atEdge) {
            KeyHit(kRefused, key);
            return !modified;
        }
        if (!KeyHit(kEditKey, key)) return !modified;
        mCursor = left ? PreviousChar(mEntered, mCursor) : NextChar(mEntered, mCursor);
        UpdateText();
        return true;
    }
    if (k == TEvent::kDelete) {
        if (mCursor >= mEntered.length()) {
            KeyHit(kRefused, key);
        } else {
            mEntered.erase(mCursor, static_cast<int>(NextChar(mEntered, mCursor) - mCursor));
            UpdateText();
        }
        return true;
    }
    if (k > 90) return false;
    if (k == TEvent::kPaste || (k == 'V' && (modifiers & TEvent::kControl))) {
        TPlatform* platform = TPlatform::GetInstance();
        str clip = platform ? platform->StringFromClipboard() : str();
        bool usable = KeyHitUTF8(kPasteKey, 0) && !clip.empty() && (mUtf8 || SafeString(clip));
        str pasted;
        if (usable) {
            unsigned chars = 0;
            // Characters count towards the limit even if they are then dropped: with a limit of 5,
            // 'ab', a line feed and 'cdef' give 'abcd'. A negative limit is raised to 0 so that it
            // does not turn into a huge unsigned number.
            for (unsigned i = 0; i < clip.length() && chars < static_cast<unsigned>(std::max(mLimit, 0));) {
                unsigned next = NextChar(clip, i);
                str one = clip.substr(i, static_cast<int>(next - i));
                ++chars;
                if (static_cast<unsigned char>(one[0]) >= 32 && mIgnore.find(one) < 0) pasted += one;
                i = next;
            }
        }
        // The paste replaces the whole field, but only once it is accepted.
        str old = mEntered;
        unsigned oldCursor = mCursor;
        // The field is emptied before the filter is asked, so the limit is measured on an empty
        // field and a full one can still be replaced. A refusal puts the text and cursor back.
        mEntered = str();
        mCursor = 0;
        if (!pasted.empty() && KeyHitUTF8(kCharacter, ' ')) {
            SetText(pasted);
            return true;
        }
        mEntered = old;
        mCursor = oldCursor;
        return !modified;
    }
    return !modified;
}

// --- The dialog's list of fields ------------------------------------------------------------------

void TTextEdit::CheckRegistration() {
    if (mGroup) return;
    TModalWindow* modal = FindParentModal();
    if (!modal) return;
    StartWindowAnimation(200, true, true, false);
    TextSpider spider(this);
    modal->ForEachChild(&spider, false);
    // The first field of a dialog finds no other and creates the list; later ones share it, and it
    // is freed with its last holder.
    if (spider.found) mGroup = spider.found->GetGroup();
    else mGroup = std::make_shared<std::list<TTextEdit*>>();
    mGroup->push_back(this);
}

void TTextEdit::Unregister() {
    // The list holds raw pointers, so a field must leave it before it dies, or TAB in another
    // field could reach freed memory.
    if (mGroup) mGroup->remove(this);
    mGroup.reset();
    StopWindowAnimation();
}
