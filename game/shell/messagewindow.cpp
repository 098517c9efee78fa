/*
 * Draws a boxed message from a single clock, mShownTime. Update advances it while the window is
 * active, GetBoxScale turns it into the box's scale, and both draw methods hold the text back
 * until it passes mAppearTime. The text blocks are created empty by Init and InitHeader and get
 * their words at each draw.
 */
#include "game/shell/messagewindow.h"

#include <algorithm>

#include "core/foundation/debug.h"
#include "core/foundation/vector.h"
#include "core/render/texture.h"
#include "core/text/textgraphic.h"

namespace {

const TColor kTextColour(0.5f, 0.65f, 0.72f, 1.0f);
const TColor kShadowColour(0, 0, 0, 1);

// Takes the pointer by reference and leaves it null, so a repeated call does nothing.
void DestroyBlock(TTextGraphic*& block) {
    if (block) TTextGraphic::Destroy(block);
    block = nullptr;
}

}  // namespace

MessageWindow::~MessageWindow() {
    DestroyBlock(mBodyText);
    DestroyBlock(mHeaderText);
}

void MessageWindow::Init(int textFlags, int lineHeight, str boxImage) {
    mLineHeight = lineHeight;
    mBox = TTexture::Get(boxImage, 0);
    if (!mBox) WriteDbg("MessageWindow: no box picture %s", boxImage.c_str());
    DestroyBlock(mBodyText);
    mBodyText = TTextGraphic::Create("", kTextWidth, kTextHeight, static_cast<unsigned>(textFlags), kFont,
                                     static_cast<unsigned>(lineHeight), kTextColour);
}

void MessageWindow::InitHeader(str header, int textFlags, int lineHeight) {
    mHeader = header;
    mHeaderLineHeight = lineHeight;
    DestroyBlock(mHeaderText);
    mHeaderText = TTextGraphic::Create("", kTextWidth, kTextHeight, static_cast<unsigned>(textFlags), kFont,
                                       static_cast<unsigned>(lineHeight), kTextColour);
}

bool MessageWindow::Update(float dtMs) {
    if (!mActive) return false;
    float before = mShownTime;
    mShownTime += dtMs / 1000.0f;
    // With 0.19 s shown and a 16 ms frame, 0.19 lies below 0.2 and 0.206 above, so this is true;
    // the next call starts from 0.206 and is false.
    return before < mAppearTime && mShownTime >= mAppearTime;
}

float MessageWindow::GetBoxScale() const { return std::min(1.0f, mShownTime / mAppearTime); }

// Clipped to the text box, not to one line: a message may wrap onto a second line.
void MessageWindow::DrawShadowed(TTextGraphic* block, str text, float x, float y) {
    if (!block) return;
    unsigned clip = kTextHeight;
    block->SetText(text);
    // The shadow goes first, so the text is painted over it.
    block->SetColor(kShadowColour);
    block->Draw(TVec2(x + 2, y + 2), clip);
    block->SetText(text);
    block->SetColor(kTextColour);
    block->Draw(TVec2(x, y), clip);
}

void MessageWindow::Draw(float textX, float textY, float boxX, float boxY, str text) {
    if (!mActive) return;
    if (mBox) mBox->DrawSprite(boxX, boxY, 1.0f, GetBoxScale(), 0, 0);
    if (mShownTime > mAppearTime) DrawShadowed(mBodyText, text, textX, textY);
}

void MessageWindow::HeaderDraw(float x, float y) {
    // mActive needs no test here: Deactivate zeroes the time, and it grows only while active.
    if (mShownTime > mAppearTime) DrawShadowed(mHeaderText, mHeader, x, y);
}
