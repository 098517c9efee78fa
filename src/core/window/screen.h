#pragma once
// TScreen: the bottom layer of the modal stack, sized to the display.
// Minimal stand-in until the window tree exists: it only keeps its size.

class TScreen {
public:
    virtual ~TScreen() = default;
    void SetWindowSize(unsigned w, unsigned h) {
        mWidth = w;
        mHeight = h;
    }
    unsigned GetWidth() const { return mWidth; }
    unsigned GetHeight() const { return mHeight; }

private:
    unsigned mWidth = 0, mHeight = 0;
};
