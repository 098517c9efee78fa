#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "game/minigames/concentrationboard.h"

namespace {


ConcentrationBoard Ordered() {
    ConcentrationBoard b;
    b.Reset(MakeSeededRandom(1), true);
    return b;
}

// Turns two cells and lets a second and a bit pass.
void TurnPair(ConcentrationBoard& b, int first, int second) {
    b.Click(first);
    b.Click(second);
    b.UpdateCards(0.5f);
    b.UpdateCards(0.6f);
}

int Vanished(const ConcentrationBoard& b) {
    return static_cast<int>(std::count_if(b.cards.begin(), b.cards.end(), [](const Card& c) { return c.IsVanished(); }));
}

TEST(ConcentrationDeal, EveryDealHoldsTwelvePairsAndOneWildCard) {
    for (unsigned seed : {1u, 2u, 77u, 12345u}) {
        ConcentrationBoard b;
        b.Reset(MakeSeededRandom(seed), false);
        std::map<int, int> counts;
        for (const Card& c : b.cards) ++counts[c.id];
        ASSERT_EQ(counts.size(), 13u) << seed;
        for (int id = 0; id < 12; ++id) EXPECT_EQ(counts[id], 2) << "seed " << seed << " id " << id;
        EXPECT_EQ(counts[12], 1);
        EXPECT_EQ(b.cards[b.wildCard].id, 12);
        for (int i = 0; i < 25; ++i) {
            EXPECT_EQ(b.cards[i].cell, i);
            EXPECT_EQ(b.cards[i].state, Card::kClosed);
        }
    }
    // Two seeds give two different deals.
    ConcentrationBoard a, c;
    a.Reset(MakeSeededRandom(3), false);
    c.Reset(MakeSeededRandom(4), false);
    bool differ = false;
    for (int i = 0; i < 25; ++i) differ = differ || a.cards[i].id != c.cards[i].id;
    EXPECT_TRUE(differ);
}

TEST(ConcentrationDeal, DeveloperDealIsInOrderWithTheWildCardLast) {
    ConcentrationBoard b = Ordered();
    for (int i = 0; i < 25; ++i) EXPECT_EQ(b.cards[i].id, i / 2);
    EXPECT_EQ(b.wildCard, 24);
}

TEST(ConcentrationBoardGeometry, CellsAroundTheBoard) {
    struct Case {
        int x, y, w, h, cell;
    } cases[] = {
        {230, 110, 80, 100, 0},     // centre of cell 0
        {190, 60, 80, 100, 0},      // its top-left corner
        {189, 110, 80, 100, -1},    // left of the board
        {230, 59, 80, 100, -1},     // above it
        {270, 110, 80, 100, 1},     // the next column starts half a card right
        {230 + 4 * 80, 110 + 4 * 100, 80, 100, 24},
        {230 + 4 * 80 + 40, 110, 80, 100, -1},  // past the last column
        {230, 110 + 4 * 100 + 50, 80, 100, -1},  // past the last row
        {230, 110, 0, 0, -1},       // no back picture: its size is 0 and every click is off the board
        {230, 110, 80, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConcentrationBoard::GetCellIndex(TPoint(c.x, c.y), c.w, c.h), c.cell) << c.x << "," << c.y;
}

TEST(ConcentrationPlay, MatchVanishesAfterASecondAndMismatchTurnsBack) {
    ConcentrationBoard b = Ordered();
    auto r = b.Click(0);
    EXPECT_TRUE(r.turned);
    EXPECT_EQ(b.firstCard, 0);
    EXPECT_FALSE(b.Click(0).turned);  // the first card again: ignored
    r = b.Click(2);                    // id 1 against id 0
    EXPECT_EQ(r.sound, ConcentrationBoard::kMismatchSound);
    EXPECT_EQ(b.evaluation, ConcentrationBoard::kMismatch);
    EXPECT_FALSE(b.Click(4).turned);  // a pair is pending: ignored
    EXPECT_FALSE(b.UpdateCards(0.9f));
    EXPECT_TRUE(b.UpdateCards(0.1f));
    EXPECT_EQ(b.cards[0].state, Card::kClosed);
    EXPECT_EQ(b.cards[2].state, Card::kClosed);
    EXPECT_EQ(b.pairCounter, 1);

    r = b.Click(2);
    r = b.Click(3);
    EXPECT_EQ(r.sound, ConcentrationBoard::kMatchSound);
    b.UpdateCards(1.0f);
    EXPECT_TRUE(b.cards[2].IsVanished());
    EXPECT_TRUE(b.cards[3].IsVanished());
    EXPECT_EQ(b.pairCounter, 2);
    EXPECT_FALSE(b.Click(2).turned);  // a vanished card gives no click
}

TEST(ConcentrationPlay, WildCardEitherWayOpensTheTwinAndClearsThree) {
    for (bool wildFirst : {true, false}) {
        ConcentrationBoard b = Ordered();
        auto r = wildFirst ? (b.Click(24), b.Click(6)) : (b.Click(6), b.Click(24));
        EXPECT_EQ(r.sound, ConcentrationBoard::kWildSound);
        EXPECT_EQ(b.cards[7].state, Card::kOpen) << "the twin of cell 6 turns up";
        EXPECT_TRUE(b.wildUsed);
        b.UpdateCards(1.0f);
        EXPECT_TRUE(b.cards[6].IsVanished() && b.cards[7].IsVanished() && b.cards[24].IsVanished()) << wildFirst;
        EXPECT_EQ(Vanished(b), 3);
        EXPECT_EQ(b.pairCounter, 2);
    }
}

TEST(ConcentrationPlay, EleventhPairRevealsTheLastPairAndClearsTheBoard) {
    // Without the wild card: after ten pairs the eleventh takes the last pair and the wild
    // card with it.
    ConcentrationBoard b = Ordered();
    for (int p = 0; p < 10; ++p) TurnPair(b, 2 * p, 2 * p + 1);
    EXPECT_EQ(b.pairCounter, 11);
    b.Click(20);
    b.Click(21);
    EXPECT_EQ(b.cards[22].state, Card::kOpen);
    EXPECT_EQ(b.cards[23].state, Card::kOpen);
    EXPECT_EQ(b.cards[24].state, Card::kOpen);
    b.UpdateCards(1.0f);
    EXPECT_EQ(Vanished(b), 25);
    EXPECT_TRUE(b.IsCleared());

    // With the wild card used early, the eleventh pair takes only the last pair.
    ConcentrationBoard w = Ordered();
    TurnPair(w, 24, 0);
    for (int p = 1; p < 10; ++p) TurnPair(w, 2 * p, 2 * p + 1);
    EXPECT_EQ(w.pairCounter, 11);
    w.Click(20);
    w.Click(21);
    w.UpdateCards(1.0f);
    EXPECT_EQ(Vanished(w), 25);
    EXPECT_TRUE(w.IsCleared());

    // The wild card as the eleventh turn.
    ConcentrationBoard x = Ordered();
    for (int p = 0; p < 10; ++p) TurnPair(x, 2 * p, 2 * p + 1);
    x.Click(22);
    x.Click(24);
    x.UpdateCards(1.0f);
    EXPECT_EQ(Vanished(x), 25);
    EXPECT_TRUE(x.IsCleared());
}

TEST(ConcentrationPlay, ResultIconShowsForOneSecond) {
    ConcentrationBoard b = Ordered();
    b.Click(0);
    b.Click(1);
    b.UpdateResultIcon(600);
    EXPECT_EQ(b.evaluation, ConcentrationBoard::kMatch);
    b.UpdateResultIcon(400);
    EXPECT_EQ(b.evaluation, ConcentrationBoard::kMatch) << "exactly 1000 ms still shows";
    b.UpdateResultIcon(1);
    EXPECT_EQ(b.evaluation, ConcentrationBoard::kNone);
}

TEST(ConcentrationHints, SlotsAreInclusiveAndUntimedTakesTheThird) {
    const int slots[3] = {60000, 120000, 180000}, hints[3] = {3, 2, 1};
    struct Case {
        int ms;
        bool untimed;
        int hints;
    } cases[] = {{0, false, 3},      {60000, false, 3}, {60001, false, 2}, {120000, false, 2},
                 {180000, false, 1}, {180001, false, 0}, {1000, true, 1},  {999999, true, 1}};
    for (const Case& c : cases) EXPECT_EQ(ConcentrationBoard::HintsForTime(c.ms, slots, hints, c.untimed), c.hints) << c.ms;
    // Empty settings: every slot 0, so only an instant finish earns (nothing).
    const int zero[3] = {0, 0, 0};
    EXPECT_EQ(ConcentrationBoard::HintsForTime(5000, zero, zero, false), 0);
}

}  // namespace
