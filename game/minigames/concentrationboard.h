#pragma once
// ConcentrationBoard: the rules of the card-memory game apart from its screen. Twelve
// pairs and one wild card lie face down on a 5 x 5 board; two cards are turned at a time.
// A pair stays in view for a second after its second card turned, then vanishes (a match)
// or turns back. The wild card matches any card: its twin turns up and all three vanish.
// When the eleventh pair is being turned the last pair (and the wild card if still there)
// turns up by itself and goes with it, so twelve counts a cleared board.

#include <array>
#include <memory>

#include "core/foundation/rect.h"
#include "game/minigames/card.h"
#include "game/minigames/minigamerandom.h"

class ConcentrationBoard {
public:
    static constexpr int kColumns = 5;
    static constexpr int kCards = 25;
    static constexpr int kWildId = 12;
    static constexpr int kCleared = 12;
    // The centre of cell 0 on screen; cells are one card back apart.
    static constexpr int kLeft = 230;
    static constexpr int kTop = 110;

    // The pending result of the last pair turned (also which result icon shows).
    enum Evaluation { kMatch = 0, kMismatch = 1, kWild = 2, kNone = 3 };
    // The sound a click calls for.
    enum Sound { kNoSound, kMatchSound, kMismatchSound, kWildSound };
    struct ClickResult {
        bool turned = false;  // a card turned (the click sound)
        Sound sound = kNoSound;
    };

    // A new game: every field back to its start and a new deal; unshuffled (pairs side by
    // side, the wild card last) when `ordered` is set.
    void Reset(const MiniGameRandom& random, bool ordered);
    // The cell under a point for card backs of the given size; -1 off the board, and -1
    // always while the size is unknown (no back picture).
    static int GetCellIndex(const TPoint& point, int backWidth, int backHeight);
    // A click on a cell (-1: nothing).
    ClickResult Click(int cell);
    // Advances every card by `seconds`, resolving the pending pair once its second card has
    // been open for a second. True when a pair was resolved on this step.
    bool UpdateCards(float seconds);
    // Advances the result icon's clock: it shows for a second after each evaluation.
    void UpdateResultIcon(unsigned ms);
    bool IsCleared() const { return pairCounter >= kCleared; }

    // The hints earned for finishing in `elapsedMs`: the first slot whose time is not
    // exceeded, else none; the untimed mode always earns the third slot's hints.
    static int HintsForTime(int elapsedMs, const int slots[3], const int hints[3], bool untimed);

    std::array<Card, kCards> cards;
    int evaluation = kNone;
    int firstCardId = -1;
    int firstCard = -1;
    int secondCard = -1;
    int lastPairTwin = -1;
    int wildCard = -1;
    int lastPairCard = -1;
    int pairCounter = 1;
    float resultTime = 0;  // ms the result icon has shown
    bool wildUsed = false;

private:
    int FindTwinCardIndex(int index);
    void HandleLastCards();
    void Resolve(int index);
};
