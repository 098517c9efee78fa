/*
 * Keeps the picture index and transition state that subclasses draw from. Activate or
 * MoveToPreviousTexture clears idle, then Update adds up time until the transition ends and sets
 * idle again.
 */
#include "game/shell/framesequence.h"

#include "core/foundation/debug.h"
#include "core/render/texture.h"

void FrameSequence::LoadSequence(const char* prefix_, int count) {
    prefix = prefix_ ? prefix_ : "";
    for (int i = 1; i <= count; ++i) {
        str name = str::getFormatted("%s%d", prefix.c_str(), i);
        std::shared_ptr<TTexture> texture = TTexture::Get(name, 0);
        if (!texture) WriteDbg("FrameSequence: picture \"%s\" not found; it is shown black\n", name.c_str());
        frames.push_back(texture);
    }
}

bool FrameSequence::Update(int dtMs) {
    if (idle) return false;
    elapsed += dtMs;
    if (elapsed <= transitionTime) return false;
    elapsed = 0;
    idle = true;
    // Forward, current moves only here: 0 to 1 leaves from 1, next 2. Backward,
    // MoveToPreviousTexture has already moved it.
    if (from < next) current += 1;
    from = current;
    next = current + 1;
    return true;
}

bool FrameSequence::Activate() {
    idle = false;
    // Turning round a step from 1 back to 0 gives from 0, next 1; elapsed is kept.
    if (from > next) {
        current = next;
        from = next;
        next += 1;
    }
    return current == Count() - 1;
}

bool FrameSequence::MoveToPreviousTexture() {
    if (current < 1) return false;
    idle = false;
    from = current;
    next = current - 1;
    current -= 1;
    return current > 0;
}

bool FrameSequence::PreviousFrameAvailable() const { return current > 0 || !idle; }

bool FrameSequence::IsLastFrame() const {
    int last = Count() - 1;
    return current == last || (!idle && current == last - 1);
}
