#pragma once
// FrameSequence: a numbered series of full-screen pictures with one running transition
// between two of them. `current` is the picture shown; a transition runs from `from` to
// `next` and takes `transitionTime` ms. Subclasses draw the transition.

#include <memory>
#include <vector>

#include "core/foundation/str.h"

class TTexture;

class FrameSequence {
public:
    FrameSequence() = default;
    virtual ~FrameSequence() = default;
    FrameSequence(const FrameSequence&) = delete;
    FrameSequence& operator=(const FrameSequence&) = delete;

    // Appends the pictures "<prefix>1" to "<prefix><count>". A missing picture keeps its
    // place (as null, drawn black) so the numbering of the others stays right.
    void LoadSequence(const char* prefix, int count);
    // Advances the running transition; true when it completes in this step.
    bool Update(int dtMs);
    // Starts the transition to the following picture (turning a backward one round);
    // true when the current picture is the last one.
    bool Activate();
    // Starts the transition back to the preceding picture; true when a picture before
    // the new current one exists. Nothing happens on the first picture.
    bool MoveToPreviousTexture();
    bool PreviousFrameAvailable() const;
    bool IsLastFrame() const;
    virtual void Draw() = 0;

    int Count() const { return static_cast<int>(frames.size()); }

    int current = 0;
    int transitionTime = 500;
    int elapsed = 0;
    bool idle = true;
    bool hidden = false;
    int next = 1;
    int from = 0;
    std::vector<std::shared_ptr<TTexture>> frames;
    str prefix;
};
