/*
 * Keeps two lists of button indices: the notes to repeat and the clicks matched so far, so the
 * input is always a leading part of the sequence.
 */
#include "game/minigames/simonsequence.h"

#include "core/foundation/debug.h"

int SimonSequence::Milestone(int base, int offset, int occurrence) { return base + (occurrence - 1) * offset; }

void SimonSequence::Reset(const MiniGameRandom& random, int buttons) {
    sequence.clear();
    input.clear();
    AddRandomIndex(random, buttons);
}

bool SimonSequence::AddRandomIndex(const MiniGameRandom& random, int buttons) {
    if (buttons <= 0) {
        WriteDbg("Simon: no buttons, so no note can be added to the sequence");
        return false;
    }
    // With 5 buttons a draw of 0.5 gives index 2; a draw of 1.0 would give 5, one past the last
    // button, and is brought back to 4.
    int index = static_cast<int>(random() * buttons);
    if (index >= buttons) index = buttons - 1;
    if (index < 0) index = 0;
    sequence.push_back(index);
    return true;
}

SimonSequence::ClickResult SimonSequence::Click(int button) {
    const size_t n = input.size();
    if (n >= sequence.size()) return kIgnored;
    if (sequence[n] != button) return kWrong;
    input.push_back(button);
    return input.size() == sequence.size() ? kComplete : kCorrect;
}

bool SimonSequence::Advance(const MiniGameRandom& random, int buttons, int milestone) {
    input.clear();
    AddRandomIndex(random, buttons);
    // The new note is already in the sequence, and RoundsCompleted() takes it off again: after a
    // correct repetition of 4 notes the sequence holds 5, and 4 is compared.
    return RoundsCompleted() == milestone;
}
