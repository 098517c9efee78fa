/*
 * Shows marked-up text in a window. The window holds one TTextGraphic, built from the style's
 * font, size, colour and label, and passes drawing, scrolling and link picking on to it. Init
 * reads the style, and Create then builds the graphic and hands it the text. Without a graphic, as
 * after a size of 0, drawing, scrolling and picking are skipped. A link is remembered on mouse
 * down and carried out on mouse up.
 */
#include "core/window/text.h"

#include <algorithm>
#include <cstring>

#include "core/foundation/debug.h"
#include "core/foundation/stringtable.h"
#include "core/render/renderer.h"
#include "core/script/luahelpers.h"
#include "core/script/luatable.h"
#include "core/text/textgraphic.h"
#include "core/window/button.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "core/window/windowstyle.h"

namespace {
// A label made of digits and dots is shown as it stands.
bool IsNumeric(const str& s) { return strspn(s.c_str(), "0123456789.") == s.length(); }

// The label must not be empty, since its first character is read. A leading '#' means the rest is
// shown untranslated, so '#start' gives 'start'. The platform's string table is preferred to the
// global one.
str Translate(str label) {
    if (label[0] == '#') return label.substr(1);
    if (IsNumeric(label)) return label;
    TPlatform* platform = TPlatform::GetInstance();
    TStringTable* table = platform && platform->GetStringTable() ? platform->GetStringTable() : TStringTable::GetInstance();
    return table->GetString(label);
}
}  // namespace

TWindow* TTextDynamicCreate() { return new TText(false); }
TClassId TText::ClassId() { return KX_CLASS_ID_OF(TTextDynamicCreate); }

TText::TText(bool renderTarget) {
    if (renderTarget) mFlags |= kWindowRenderTarget;
}

TText::~TText() { TTextGraphic::Destroy(mGraphic); }

void TText::Init(TWindowStyle& style) {
    str face = "__DEFAULT";
    unsigned size = 16;
    TColor colour(0, 1, 0, 1);
    // The font table holds face, size and colour at positions 1 to 3, each with a default. The
    // table object belongs to this method, which deletes it after reading.
    if (TLuaTable* font = style.GetTable("font")) {
        face = font->GetString(1, face);
        size = LuaNumberTo<unsigned>(font->GetNumber(2, size));
        colour = font->GetColor(3, colour);
        delete font;
    }
    if (size == 0) size = 12;

    mName = style.GetString("name", "");
    str label = style.GetString("label", "");
    TWindowManager* wm = TWindowManager::GetInstance();
    if (!label.empty() && wm) {
        // EnableStringTable returns the previous setting, so the setting is read by switching it
        // on and then putting the old value back.
        bool translate = wm->EnableStringTable(true);
        wm->EnableStringTable(translate);
        if (translate) label = Translate(label);
    }
    int defflags = style.GetInt("defflags", 0);
    unsigned flags = static_cast<unsigned>(style.GetInt("flags", defflags));
    int padding = style.GetInt("padding", 0);
    float rotation = static_cast<float>(style.GetNumber("rotation", 0));
    int originX = style.GetInt("rotationOriginX", 0);
    int originY = style.GetInt("rotationOriginY", 0);
    int rotationAlign = style.GetInt("rotationAlign", 0);

    TWindow::Init(style);
    if (GetWindowWidth() == 0 || GetWindowHeight() == 0) {
        WriteDbg("ERROR: Attempting to create text window of size(0,0): named '%s', label '%s'", mName.c_str(),
                 label.c_str());
        return;
    }
    mLineSpacing = padding;
    Create(label, GetWindowWidth(), GetWindowHeight(), flags, face.c_str(), size, colour);
    if (rotation != 0 && mGraphic) {
        int zero = 0;
        ResolveAxis(&originX, &zero, GetWindowWidth(), rotationAlign & 1, rotationAlign & 2, false);
        zero = 0;
        ResolveAxis(&originY, &zero, GetWindowHeight(), rotationAlign & 4, rotationAlign & 8, false);
        // The origins are passed as unsigned, so a negative one is raised to 0 first; -5 would
        // otherwise wrap to a huge offset.
        mGraphic->SetRotation(rotation, static_cast<unsigned>(std::max(originX, 0)), static_cast<unsigned>(std::max(originY, 0)));
    }
}

bool TText::Create(str text, unsigned width, unsigned height, unsigned flags, const char* font, unsigned size,
                   const TColor& colour) {
    // The size check comes before the old graphic is destroyed, so a refused call leaves the
    // present text in place.
    if (width == 0 || height == 0) return false;
    TTextGraphic::Destroy(mGraphic);
    mGraphic = TTextGraphic::Create(str(), width, height, flags, font, size, colour);
    SetWindowSize(width, height);
    // SetText is virtual, so for a TTextEdit this call also records the text as the entered one.
    SetText(text);
    return true;
}

void TText::SetText(str text) {
    if (!mGraphic || text == mGraphic->GetText()) return;
    // Text put on an empty label shows too, even while nothing else changes on the screen.
    Invalidate();
    mGraphic->SetText(text);
}

str TText::GetText() { return mGraphic ? mGraphic->GetText() : str(); }

void TText::Draw() {
    if (!mGraphic) return;
    TBegin2d block;
    TRect client;
    GetClientRect(&client);
    mGraphic->Draw(TVec2(static_cast<float>(client.left), static_cast<float>(client.top)),
                   static_cast<unsigned>(std::max(0, client.Height())), mScale, mLineSpacing, mAlpha);
}

void TText::SetScroll(float fraction, float) {
    if (!mGraphic) return;
    // With a greatest scroll of 10 and the slack of 0.5, a fraction of 0.5 gives 5.25 and a
    // fraction of 1 gives 10.5.
    float value = (static_cast<float>(mGraphic->GetMaxScroll(mScale, mLineSpacing)) + mScrollSlack) * fraction;
    if (value == static_cast<float>(mGraphic->GetLineCount())) return;
    mGraphic->SetScroll(value);
    Invalidate();
}

bool TText::OnMouseDown(const TPoint& point) {
    if (!mGraphic) return false;
    mPressedLink = mGraphic->Pick(point, mLineSpacing);
    return !mPressedLink.empty();
}

bool TText::OnMouseUp(const TPoint& point) {
    if (mPressedLink.empty()) return false;
    // The button is pressed only when the release falls on the link that took the press. Sliding
    // off cancels it, yet the release still counts as handled.
    if (mGraphic && mGraphic->Pick(point, mLineSpacing) == mPressedLink) {
        TModalWindow* modal = FindParentModal();
        // A depth of -1 never counts down to 0, so the search goes through the whole dialog.
        TWindow* w = modal ? modal->GetChildWindow(mPressedLink, -1) : nullptr;
        if (TButton* button = GetCast<TButton>(w)) button->DoCommand();
        else if (w) WriteDbg("ERROR: Command window %s not a derived class of TButton", mPressedLink.c_str());
        else WriteDbg("ERROR: Command window %s not found", mPressedLink.c_str());
    }
    mPressedLink = str();
    return true;
}

bool TText::OnMouseMove(const TPoint& point) {
    if (!mGraphic || !mGraphic->Rollover(&point, mLineSpacing)) return false;
    Invalidate();
    if (TWindowManager* wm = TWindowManager::GetInstance()) wm->AddMouseListener(this);
    return true;
}

bool TText::OnMouseLeave() {
    if (mGraphic) mGraphic->Rollover(nullptr, mLineSpacing);
    Invalidate();
    if (TWindowManager* wm = TWindowManager::GetInstance()) wm->RemoveMouseListener(this);
    return true;
}
