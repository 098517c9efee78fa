#pragma once
// Card: one card of the memory board. It is face up (open), face down (closed) or gone
// (vanished), and remembers how long ago it last changed, which drives both the turning
// animation and the one second a turned pair stays in view.

#include <memory>

#include "core/foundation/str.h"

class TTexture;

class Card {
public:
    enum State { kOpen = 0, kClosed = 1, kVanished = 2 };
    // What a click on a card means (OnMouseDown's result).
    enum Click { kFirst = 0, kMatch = 1, kNoMatch = 2, kNothing = 3 };

    Card() = default;
    // An empty picture name leaves the card without a back (the rules do not need one).
    void Init(str backImage, int id, int cell);
    void OpenCard() { Set(kOpen); }
    void CloseCard() { Set(kClosed); }
    void VanishCard() { Set(kVanished); }
    bool IsVanished() const { return state == kVanished; }
    bool IsTwin(const Card* other) const { return other != this && other->id == id; }
    // Advances the card's clock; true when it is open and has been for a second.
    bool Update(float seconds);
    // Turns the card over for a click; firstId is the id of the pair's first card (-1: none).
    int OnMouseDown(int& firstId);
    // Draws the card at its cell; faces are indexed by card id.
    void Draw(const std::shared_ptr<TTexture>* faces, int columns) const;
    // The back folding towards its left edge: f = 0 covers the face, f = 1 is gone.
    void DrawEffect(float f, float x, float y, float u, float v) const;

    int state = kClosed;
    int id = 0;
    int cell = 0;
    float time = 1.0f;
    std::shared_ptr<TTexture> back;

private:
    void Set(State s) {
        state = s;
        time = 0;
    }
};
