/*
 * Builds number sources for the mini-games and draws from them integers that avoid a given list.
 */
#include "game/minigames/minigamerandom.h"

#include <ctime>
#include <memory>

#include "core/foundation/random.h"

MiniGameRandom MakeSeededRandom(unsigned seed) {
    auto generator = std::make_shared<TRandom>();
    generator->Seed(seed);
    // Copies of the returned function share this one generator, so they continue a single
    // sequence.
    return [generator] { return generator->RandDouble(); };
}

MiniGameRandom MakeTimeSeededRandom() { return MakeSeededRandom(static_cast<unsigned>(time(nullptr))); }

int DrawExcluding(const MiniGameRandom& random, int k, const int* excluded, int count) {
    for (;;) {
        // With k = 5, a random value of 0.62 gives 3.
        int value = static_cast<int>(random() * k);
        if (value >= k) value = k - 1;  // a source that returns 1.0 must not leave the range
        bool taken = false;
        for (int i = 0; i < count; ++i) taken = taken || excluded[i] == value;
        if (!taken) return value;
    }
}
