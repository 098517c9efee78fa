#pragma once
// SimonSequence: the rules of the sequence-memory game apart from its screen. The
// computer's sequence grows by one random button after every correct repetition; a wrong
// click fails at once; repeating a sequence of the milestone length ends the game.

#include <vector>

#include "game/minigames/minigamerandom.h"

class SimonSequence {
public:
    enum ClickResult { kIgnored, kCorrect, kComplete, kWrong };

    // The milestone length for the n-th occurrence of the game (counting from 1).
    static int Milestone(int base, int offset, int occurrence);
    // The hints paid at the milestone: one for the first two occurrences, then two.
    static int HintsFor(int occurrence) { return occurrence <= 2 ? 1 : 2; }

    // An empty sequence and input, then one note.
    void Reset(const MiniGameRandom& random, int buttons);
    // Appends a random button; false (and nothing added) when there are no buttons.
    bool AddRandomIndex(const MiniGameRandom& random, int buttons);
    // The player's click on a button: kCorrect, kComplete for the last note of the
    // sequence, kWrong for a button that is not the next, kIgnored once it is complete.
    ClickResult Click(int button);
    // After a complete repetition: a new note; true when the sequence just repeated had
    // the milestone length.
    bool Advance(const MiniGameRandom& random, int buttons, int milestone);
    // The length of the sequence just repeated (the rounds completed).
    int RoundsCompleted() const { return static_cast<int>(sequence.size()) - 1; }

    std::vector<int> sequence;
    std::vector<int> input;
};
