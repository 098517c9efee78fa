#pragma once
// TText: a window that shows a block of marked-up text inside its client rectangle. Links
// in the text (<a id='name'>) press the button of that name in the same dialog.

#include "core/foundation/color.h"
#include "core/window/window.h"

class TTextGraphic;

class TText : public TWindow {
    KX_WINDOW_CLASS(TText, TWindow)

public:
    explicit TText(bool renderTarget = false);
    ~TText() override;

    void Init(TWindowStyle& style) override;
    void Draw() override;
    void SetScroll(float fraction, float) override;
    bool OnMouseDown(const TPoint& point) override;
    bool OnMouseUp(const TPoint& point) override;
    bool OnMouseMove(const TPoint& point) override;
    bool OnMouseLeave() override;
    virtual void SetText(str text);
    virtual str GetText();

    // Lays the text out in a box of the given size (which the window takes); false when
    // either side is 0.
    bool Create(str text, unsigned width, unsigned height, unsigned flags, const char* font, unsigned size,
                const TColor& colour);
    TTextGraphic* GetGraphic() const { return mGraphic; }
    int GetLineSpacing() const { return mLineSpacing; }
    // The opacity the text is drawn with (1: whole).
    float GetTextAlpha() const { return mAlpha; }

protected:
    TTextGraphic* mGraphic = nullptr;
    float mScale = 1.0f;
    float mAlpha = 1.0f;
    int mLineSpacing = 0;
    float mScrollSlack = 0.5f;
    str mPressedLink;
};

TWindow* TTextDynamicCreate();
