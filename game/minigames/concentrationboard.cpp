/*
 * Deals the board, turns clicks into a pending pair and settles that pair later. Click fills
 * firstCard and secondCard and records the outcome in evaluation; UpdateCards waits for the second
 * card's Update to report and then calls Resolve, which acts on evaluation and frees both slots
 * for the next click. UpdateResultIcon puts evaluation back to kNone when the icon's time is over,
 * so the pending pair has to be resolved before that: with kNone Resolve only clears the slots.
 */
#include "game/minigames/concentrationboard.h"

void ConcentrationBoard::Reset(const MiniGameRandom& random, bool ordered) {
    evaluation = kNone;
    firstCardId = firstCard = secondCard = lastPairTwin = wildCard = lastPairCard = -1;
    pairCounter = 1;
    resultTime = 0;
    wildUsed = false;

    // A permutation of 0..24 by rejection; value v becomes card id v / 2, so 24 is the
    // single wild card.
    int permutation[kCards];
    bool taken[kCards] = {};
    // Draws until all 25 values have come up, so the source must in time reach every value. A draw
    // of exactly 1.0 would give 25 and is drawn again. The loop also runs for an ordered deal,
    // which then ignores the permutation.
    for (int n = 0; n < kCards;) {
        int k = static_cast<int>(random() * kCards);
        if (k < 0 || k >= kCards || taken[k]) continue;
        taken[k] = true;
        permutation[n++] = k;
    }
    for (int i = 0; i < kCards; ++i) {
        cards[i].Init(str(), ordered ? i / 2 : permutation[i] / 2, i);
        if (cards[i].id == kWildId) wildCard = i;
    }
}

int ConcentrationBoard::GetCellIndex(const TPoint& point, int w, int h) {
    if (w <= 0 || h <= 0) return -1;
    const int left = kLeft - w / 2, top = kTop - h / 2;
    // Tested before dividing, because integer division rounds toward zero: with w = 80 the left
    // edge is 190, and x = 150 would give -40 / 80 = 0, a false hit in column 0.
    if (point.x < left || point.y < top) return -1;
    const int c = (point.x - left) / w, r = (point.y - top) / h;
    if (c > kColumns - 1 || r > kColumns - 1) return -1;
    return c + kColumns * r;
}

ConcentrationBoard::ClickResult ConcentrationBoard::Click(int cell) {
    ClickResult result;
    // A filled secondCard means a pair is still in view, so further clicks wait until Resolve
    // empties it.
    if (cell < 0 || cell >= kCards || cell == firstCard || secondCard != -1) return result;
    const int r = cards[cell].OnMouseDown(firstCardId);
    result.turned = r != Card::kNothing;
    switch (r) {
    case Card::kFirst:
        firstCard = cell;
        break;
    case Card::kMatch:
        secondCard = cell;
        // The counter starts at 1, so 11 means ten pairs are gone and this is the eleventh; the
        // twelfth is opened to go with it.
        if (pairCounter == kCleared - 1) HandleLastCards();
        evaluation = kMatch;
        result.sound = kMatchSound;
        break;
    case Card::kNoMatch:
        secondCard = cell;
        // A wild card's id equals no other card's, so a wild turn arrives here as a mismatch and
        // is told apart by its cell.
        if (cell != wildCard && firstCard != wildCard) {
            evaluation = kMismatch;
            result.sound = kMismatchSound;
            break;
        }
        // The wild card gives up its slot to the twin of the other card. If it was turned second,
        // secondCard becomes the twin, and Resolve then waits for the twin's Update, not the wild
        // card's.
        if (firstCard == wildCard)
            firstCard = FindTwinCardIndex(cell);
        else
            secondCard = FindTwinCardIndex(firstCard);
        wildUsed = true;
        result.sound = kWildSound;
        evaluation = kWild;
        if (pairCounter == kCleared - 1) HandleLastCards();
        break;
    default:
        break;
    }
    return result;
}

// Opens the twin as well as finding it; -1 when there is no card to start from or no twin.
int ConcentrationBoard::FindTwinCardIndex(int index) {
    if (index < 0) return -1;
    for (int j = 0; j < kCards; ++j) {
        if (cards[index].IsTwin(&cards[j])) {
            cards[j].OpenCard();
            return j;
        }
    }
    return -1;
}

void ConcentrationBoard::HandleLastCards() {
    for (int i = 0; i < kCards; ++i) {
        // What passes this test belongs to the last pair, as the pair in hand and the wild card
        // are left out.
        if (cards[i].IsVanished() || i == firstCard || i == secondCard || i == wildCard) continue;
        lastPairCard = i;
        lastPairTwin = FindTwinCardIndex(i);
        cards[i].OpenCard();
        break;
    }
    if (!wildUsed && wildCard >= 0) cards[wildCard].OpenCard();
}

void ConcentrationBoard::Resolve(int index) {
    auto vanish = [this](int i) {
        if (i >= 0) cards[i].VanishCard();
    };
    switch (evaluation) {
    case kMatch:
        vanish(index);
        vanish(firstCard);
        // Set only by HandleLastCards, so in earlier turns just the two turned cards go.
        if (lastPairCard != -1) {
            vanish(lastPairCard);
            vanish(lastPairTwin);
            if (!wildUsed) vanish(wildCard);
        }
        ++pairCounter;
        break;
    case kMismatch:
        cards[index].CloseCard();
        if (firstCard >= 0) cards[firstCard].CloseCard();
        break;
    case kWild:
        vanish(wildCard);
        vanish(firstCard);
        vanish(secondCard);
        ++pairCounter;
        if (lastPairCard != -1) {
            vanish(lastPairCard);
            vanish(lastPairTwin);
        }
        break;
    default:
        break;
    }
    // evaluation stays as it is, since the result icon still shows it.
    firstCardId = firstCard = secondCard = -1;
}

bool ConcentrationBoard::UpdateCards(float seconds) {
    bool resolved = false;
    for (int i = 0; i < kCards; ++i) {
        // Update stands first so that every card advances, not just the second one.
        if (cards[i].Update(seconds) && i == secondCard) {
            Resolve(i);
            resolved = true;
        }
    }
    return resolved;
}

void ConcentrationBoard::UpdateResultIcon(unsigned ms) {
    if (evaluation == kNone) return;
    resultTime += static_cast<float>(ms);
    if (resultTime > 1000) {
        evaluation = kNone;
        resultTime = 0;
    }
}

int ConcentrationBoard::HintsForTime(int elapsedMs, const int slots[3], const int hints[3], bool untimed) {
    if (untimed) return hints[2];
    // The slots must rise for this to work: with 60000, 120000 and 180000, a time of 120000 earns
    // hints[1] and 180001 earns nothing.
    for (int i = 0; i < 3; ++i)
        if (elapsedMs <= slots[i]) return hints[i];
    return 0;
}
