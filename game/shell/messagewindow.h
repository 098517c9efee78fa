#pragma once
// MessageWindow: a boxed message drawn by a game screen (not a window of the window
// manager). The box grows from nothing to full size in 0.2 s after Activate; then the text
// (and an optional header) is drawn with a drop shadow. The owner feeds it the frame time
// and gives it the positions and the text each frame.

#include <memory>

#include "core/foundation/color.h"
#include "core/foundation/str.h"

class TTexture;
class TTextGraphic;

class MessageWindow {
public:
    static constexpr const char* kFont = "HiddenObject/UI/Font/OptimusPrincepsSemiBold.mvec";
    static constexpr const char* kBoxImage = "Mastermind/Image/retryscreen";
    static constexpr float kAppearTime = 0.2f;
    static constexpr unsigned kTextWidth = 500, kTextHeight = 200;

    MessageWindow() = default;
    ~MessageWindow();
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;

    // Loads the box and makes the text block (again: the old block is freed).
    void Init(int textFlags, int lineHeight, str boxImage);
    void InitHeader(str header, int textFlags, int lineHeight);
    void SetHeader(str header) { mHeader = header; }
    str GetHeader() const { return mHeader; }
    // Shown from where it stood; only Deactivate restarts the growth.
    void Activate() { mActive = true; }
    void Deactivate() {
        mShownTime = 0;
        mActive = false;
    }
    bool IsActive() const { return mActive; }
    // True on the one call at which the box reaches full size.
    bool Update(float dtMs);
    // Inside the owner's 2D pass: the box centred on (boxX, boxY), then the text with its
    // top-left corner at (textX, textY) once the box is full size.
    void Draw(float textX, float textY, float boxX, float boxY, str text);
    // The header at (x, y) once the box is full size; nothing without InitHeader.
    void HeaderDraw(float x, float y);

    float GetShownTime() const { return mShownTime; }
    // The box's scale as Draw uses it.
    float GetBoxScale() const;
    // Whether Draw would draw the text now.
    bool IsTextShown() const { return mActive && mShownTime > mAppearTime; }

private:
    void DrawShadowed(TTextGraphic* block, str text, float x, float y);

    TTextGraphic* mBodyText = nullptr;
    TTextGraphic* mHeaderText = nullptr;
    std::shared_ptr<TTexture> mBox;
    float mShownTime = 0;
    float mAppearTime = kAppearTime;
    bool mActive = false;
    int mLineHeight = 0;
    str mHeader;
    int mHeaderLineHeight = 0;
};
