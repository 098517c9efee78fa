#pragma once
// AlphaSwipe: the picture sequence whose transition wipes the old picture away from the
// left with a soft edge a tenth of the screen wide, showing the new one beneath.

#include <memory>

#include "game/shell/framesequence.h"

class TTexture;

class AlphaSwipe : public FrameSequence {
public:
    // Draws inside a 2D pass over the 800 x 600 playfield; nothing once hidden.
    void Draw() override;

    // One vertical strip of a picture between the fractions left and right of the
    // playfield's width, its alpha going from alphaLeft to alphaRight. A null texture
    // draws the strip black.
    static void DrawFrame(float left, float right, float alphaLeft, float alphaRight,
                          const std::shared_ptr<TTexture>& texture);
};
