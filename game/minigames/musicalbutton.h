#pragma once
// MusicalButton: one sounding button of the Simon screen. Playing it lights its overlay
// and sounds its note for the note's length; then it rests for half a second before it
// reports that it has finished. Two decorations turn around it all the time.

#include <memory>

#include "core/foundation/rect.h"
#include "core/foundation/str.h"

class TSound;
class TSprite;

class MusicalButton {
public:
    enum State { kIdle = 0, kPlaying = 1, kReleasing = 2 };
    static constexpr float kRelease = 0.5f;

    MusicalButton() = default;
    ~MusicalButton();
    MusicalButton(const MusicalButton&) = delete;
    MusicalButton& operator=(const MusicalButton&) = delete;

    void Load(str normal, str active, str clockwise, str anticlockwise, str sound, float x, float y, float x1,
              float y1);
    // The note length is the length of the button's sound (0 without one).
    void SetMaxTransitionTime();
    void Play();
    // Ends the note (the sound stops, it is not left paused) and starts the rest.
    void Stop();
    // Advances the note; true on the step at which the rest after it ends.
    bool Update(int dtMs);
    void UpdateRotation(int dtMs);
    // The point lies on the button's picture.
    bool OnMouseDown(const TPoint& point);
    void Draw();
    void SetIdle() { state = kIdle; }

    int state = kIdle;
    float x = 0, y = 0, x1 = 0, y1 = 0;
    float noteLength = 0;
    float time = 0;
    float clockwiseAngle = 0, anticlockwiseAngle = 0;
    std::shared_ptr<TSound> sound;
    std::shared_ptr<TSprite> normal, active, clockwise, anticlockwise;
};
