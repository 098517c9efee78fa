/*
 * Sums the live channels into 16-bit stereo. Mix takes the lock, then MixLocked, which needs it
 * held, adds the chosen channels slice by slice into a 32-bit accumulator and clamps the sums into
 * the output.
 */
#include "sdl/audiomixer.h"

#include <algorithm>
#include <cstring>

#include "sdl/audiochannel.h"

std::unique_ptr<TSoundChannel> TAudioMixer::NewChannel(int channels) {
    if (channels < 1) return nullptr;
    // The channel registers itself under the lock.
    return std::make_unique<TAudioChannel>(shared_from_this(), channels);
}

void TAudioMixer::Mix(int16_t* out, int frames) {
    TAudioLock lock(*this);
    MixLocked(out, frames);
}

size_t TAudioMixer::ChannelCount() {
    TAudioLock lock(*this);
    return mChannels.size();
}

bool TAudioMixer::MixLocked(int16_t* out, int frames, EMixSet set) {
    bool busy = false;
    // Asked before mixing, because MixInto can play a sound to its end. With zero frames this is
    // the whole call, as CloseIdleEffects uses it.
    for (TAudioChannel* channel : mChannels)
        if (set == EMixSet::kAll || channel->IsStreamed() == (set == EMixSet::kStreamed)) busy |= channel->IsBusy();
    // Mix in slices through a stack accumulator, so the audio thread never allocates.
    constexpr int kSlice = 512;
    int32_t acc[kSlice * kChannels];
    while (frames > 0) {
        int n = std::min(frames, kSlice);
        std::memset(acc, 0, sizeof(int32_t) * n * kChannels);
        for (TAudioChannel* channel : mChannels)
            if (set == EMixSet::kAll || channel->IsStreamed() == (set == EMixSet::kStreamed)) channel->MixInto(acc, n);
        // Two channels at 30000 sum to 60000, written as 32767 rather than wrapping negative.
        for (int i = 0; i < n * kChannels; ++i)
            out[i] = static_cast<int16_t>(std::clamp(acc[i], -32768, 32767));
        out += n * kChannels;
        frames -= n;
    }
    return busy;
}
