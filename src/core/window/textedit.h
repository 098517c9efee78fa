#pragma once
// TTextEdit: the one-line text entry field. It keeps the entered text apart from what is
// shown (a blinking cursor, a password shown as one '*' per byte), limits the length,
// filters characters, pastes from the clipboard, moves the focus between the fields of
// one dialog with TAB and reports every change with a kind-7 message. Games derive their
// own fields and override the two key filters.

#include <list>
#include <memory>

#include "core/foundation/clock.h"
#include "core/window/text.h"

class TTextEdit : public TText {
    KX_WINDOW_CLASS(TTextEdit, TText)

public:
    // What the key filters are asked about.
    enum eKeyType { kCharacter = 0, kEditKey = 1, kEnterKey = 2, kTabKey = 3, kPasteKey = 4, kRefused = 5 };

    TTextEdit();
    ~TTextEdit() override;

    bool OnNewParent() override;
    void Init(TWindowStyle& style) override;
    void Draw() override;
    bool OnTaskAnimate() override;
    bool OnChar(char c) override;
    bool OnUTF8Char(str s) override;
    bool OnKeyDown(char key, unsigned int modifiers) override;
    // The entered text (never the shown one); setting it puts the cursor at its end.
    void SetText(str text) override;
    str GetText() override;

    // The byte-level filter: true accepts. A full field calls KeyHit(kRefused).
    virtual bool KeyHit(eKeyType kind, char c);
    // The character-level filter: refuses what the field's font cannot draw.
    virtual bool KeyHitUTF8(eKeyType kind, unsigned code);

    void Backspace();
    // Rebuilds what is shown: the entered text (escaped for the mark-up), or stars, and
    // the cursor while the field has the focus and the blink is on.
    void UpdateText();
    // Joins the dialog's list of fields (for TAB) and starts the blink.
    void CheckRegistration();
    void Unregister();

    unsigned GetCursor() const { return mCursor; }
    void SetEditable(bool editable) { mEditable = editable; }
    int GetLimit() const { return mLimit; }
    void SetLimit(int limit) { mLimit = limit; }
    bool IsPassword() const { return mPassword; }
    bool IsUtf8() const { return mUtf8; }
    const std::shared_ptr<std::list<TTextEdit*>>& GetGroup() const { return mGroup; }

private:
    str Display(bool withCursor) const;
    // Moves the focus to the next field of the list.
    void FocusNext();

    int mLimit = 10;
    std::shared_ptr<std::list<TTextEdit*>> mGroup;
    str mEntered;
    unsigned mCursor = 0;
    bool mEditable = true;
    bool mUtf8 = false;
    bool mPassword = false;
    bool mBlink = false;
    str mIgnore;
    TClock mBlinkClock;
};

TWindow* TTextEditDynamicCreate();
