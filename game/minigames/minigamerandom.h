#pragma once
// The random source of the mini-games' rules: a function giving numbers in [0, 1). The
// screens pass a generator seeded with the time of day; tests and developer mode pass a
// fixed one, so a deal or a secret code can be played again.

#include <functional>

using MiniGameRandom = std::function<double()>;

// A generator seeded with the given value (the screens use the time of day).
MiniGameRandom MakeSeededRandom(unsigned seed);
// A generator seeded with the time of day.
MiniGameRandom MakeTimeSeededRandom();
// int(random() * k), drawn again while it equals one of `excluded` (count values);
// k must be positive and leave at least one value that is not excluded.
int DrawExcluding(const MiniGameRandom& random, int k, const int* excluded, int count);
