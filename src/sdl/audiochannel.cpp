/*
 * Plays 16-bit sound into a mixer's 32-bit sums, resampled to the mixer's rate and scaled by a
 * level for each side. A sound is either a whole buffer in memory or a source pulled piece by
 * piece; when it ends, queued callbacks run in order. Position and step are 32.32 fixed point,
 * counted in source frames. The control methods change the shared state under the mixer's lock,
 * while MixInto and its helpers take no lock themselves.
 */
#include "sdl/audiochannel.h"

#include <algorithm>

#include "core/sound/streamspooler.h"
#include "sdl/audiomixer.h"

TAudioChannel::TAudioChannel(std::shared_ptr<TAudioMixer> mixer, int) : mMixer(std::move(mixer)) {
    TAudioLock lock(*mMixer);
    mMixer->mChannels.push_back(this);
}

// The mixer's list holds a bare pointer to this channel, so it must be gone from there, under the
// lock, before the members are destroyed.
TAudioChannel::~TAudioChannel() {
    TAudioLock lock(*mMixer);
    auto& list = mMixer->mChannels;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// The low 16 bits are the left level, the high 16 the right, and 256 is full volume: 0x00800100
// plays left unchanged and right at half.
bool TAudioChannel::SetVolume(uint32_t levels) {
    TAudioLock lock(*mMixer);
    mLeft = static_cast<int32_t>(levels & 0xFFFF);
    mRight = static_cast<int32_t>(levels >> 16);
    return true;
}

bool TAudioChannel::PlayBuffer(const TSoundHeader& header) {
    if (header.frames > 0 && (!header.samples || header.channels < 1 || header.rate < 1)) return false;
    if (header.source && header.channels < 1) return false;
    // The pull buffer is made here, on the main thread: the audio thread never allocates it.
    // Not zero-filled: only frames pulled into it are ever read.
    std::unique_ptr<int16_t[]> pulled;
    if (header.source) pulled = std::make_unique_for_overwrite<int16_t[]>(kPulledFrames * static_cast<size_t>(header.channels));
    {
        TAudioLock lock(*mMixer);
        mHeader = header;
        // The swap leaves the previous buffer in the local, which frees it only after the lock is
        // released.
        mPulled.swap(pulled);
        mPulledCount = 0;
        mSourceEnded = false;
        mPos = 0;
        // Source frames per output frame: a sound at half the output rate gets 0x80000000, and
        // equal rates give exactly 1 << 32, which MixFrames tests for.
        mStep = header.rate > 0
                    ? (static_cast<uint64_t>(header.rate) << 32) / static_cast<uint64_t>(TAudioMixer::kRate)
                    : 0;
        if (mStep == 0) mStep = 1;
        mPlaying = header.frames > 0 || header.source;
        // Kept apart from mHeader because Stop clears the header, while Resume and QueueCallBack
        // still need the answer afterwards.
        mStreamed = header.source != nullptr;
    }
    mMixer->OnBusy(header.source != nullptr);
    return true;
}

// The queue is left alone, so the next mix of a channel that isn't held goes on to its callbacks;
// Flush drops them uncalled.
bool TAudioChannel::Quiet() {
    TAudioLock lock(*mMixer);
    Stop();
    return true;
}

void TAudioChannel::Stop() {
    mPlaying = false;
    mHeader = TSoundHeader();
    mPulledCount = 0;
}

bool TAudioChannel::Flush() {
    TAudioLock lock(*mMixer);
    mQueueHead = 0;
    mQueueCount = 0;
    return true;
}

bool TAudioChannel::Pause() {
    TAudioLock lock(*mMixer);
    mHeld = true;
    return true;
}

bool TAudioChannel::Resume() {
    bool streamed;
    {
        TAudioLock lock(*mMixer);
        mHeld = false;
        streamed = mStreamed;
    }
    mMixer->OnBusy(streamed);
    return true;
}

bool TAudioChannel::QueueCallBack(TSoundCallBack fn, void* param) {
    if (!fn) return false;
    bool streamed;
    {
        TAudioLock lock(*mMixer);
        if (mQueueCount == kQueueSize) return false;
        mQueue[(mQueueHead + mQueueCount) % kQueueSize] = TQueued{fn, param};
        ++mQueueCount;
        streamed = mStreamed;
    }
    mMixer->OnBusy(streamed);
    return true;
}

// Fills one slice, possibly from several sounds. If a sound ends after 40 of 100 frames, the next
// callback runs at once, and a sound it starts continues at frame 40.
void TAudioChannel::MixInto(int32_t* acc, int frames) {
    int done = 0;
    while (!mHeld) {
        if (mPlaying) {
            int32_t* at = acc + done * TAudioMixer::kChannels;
            done += mHeader.source ? MixPulled(at, frames - done) : MixBuffer(at, frames - done);
            if (mPlaying) return;  // the slice is full
            continue;
        }
        if (mQueueCount == 0) return;
        TQueued q = mQueue[mQueueHead];
        // The entry leaves the queue before its callback runs, so the callback finds consistent
        // indexes and a free slot.
        mQueueHead = (mQueueHead + 1) % kQueueSize;
        --mQueueCount;
        q.fn(q.param);
    }
}

int TAudioChannel::MixBuffer(int32_t* acc, int frames) {
    const uint64_t end = mHeader.frames;
    int n = MixFrames(mHeader.samples, end, end, acc, frames);
    if ((mPos >> 32) >= end) Stop();
    return n;
}

void TAudioChannel::Refill() {
    const uint64_t ch = static_cast<uint64_t>(mHeader.channels);
    // A large step can carry the position past the pulled frames. With 100 pulled and position
    // 102.5, all 100 are dropped and 2.5 remains, to be skipped in the next pull.
    uint64_t idx = std::min<uint64_t>(mPos >> 32, mPulledCount);
    std::copy(mPulled.get() + idx * ch, mPulled.get() + mPulledCount * ch, mPulled.get());
    mPulledCount -= idx;
    mPos -= idx << 32;
    const uint64_t room = kPulledFrames - mPulledCount;
    if (room == 0) return;
    unsigned written = 0;
    bool more = mHeader.source->StreamToBuffer(static_cast<int>(room * ch * 2), mPulled.get() + mPulledCount * ch,
                                               &written, mHeader.loop);
    mPulledCount += written / (ch * 2);
    // Bytes written by the last call still count. An empty pull also ends the source, or MixPulled
    // could loop forever.
    if (!more || written == 0) mSourceEnded = true;
}

int TAudioChannel::MixPulled(int32_t* acc, int frames) {
    int n = 0;
    while (n < frames) {
        // The frame after the current one is needed to interpolate: it stays for the next
        // pull unless the source has ended.
        if (!mSourceEnded && (mPos >> 32) + 1 >= mPulledCount) Refill();
        // The min keeps an empty buffer from wrapping below zero.
        const uint64_t end = mSourceEnded ? mPulledCount : mPulledCount - std::min<uint64_t>(mPulledCount, 1);
        int got = MixFrames(mPulled.get(), end, mPulledCount, acc + n * TAudioMixer::kChannels, frames - n);
        n += got;
        if (got == 0 && (mSourceEnded || (mPos >> 32) + 1 < mPulledCount)) break;
    }
    if (mSourceEnded && (mPos >> 32) >= mPulledCount) Stop();
    return n;
}

// Mixing stops at end, but interpolation may read up to limit; at the very last frame it uses that
// frame twice.
int TAudioChannel::MixFrames(const int16_t* s, uint64_t end, uint64_t limit, int32_t* acc, int frames) {
    const int ch = mHeader.channels;
    const int right = ch > 1 ? 1 : 0;  // mono feeds both sides; beyond stereo, the first two
    const int32_t left = mLeft, rightLevel = mRight;
    int n = 0;
    if (mStep == (uint64_t{1} << 32)) {
        // Same rate as the output: no interpolation.
        uint64_t idx = mPos >> 32;
        for (; n < frames && idx < end; ++n, ++idx) {
            const int16_t* f = s + idx * ch;
            acc[2 * n] += (f[0] * left) >> 8;
            acc[2 * n + 1] += (f[right] * rightLevel) >> 8;
        }
        mPos = idx << 32;
    } else {
        for (; n < frames; ++n) {
            uint64_t idx = mPos >> 32;
            if (idx >= end) break;
            uint64_t next = idx + 1 < limit ? idx + 1 : idx;
            // 15 bits of fraction keep (b - a) * frac inside 32 bits.
            int32_t frac = static_cast<int32_t>((mPos >> 17) & 0x7FFF);
            const int16_t* a = s + idx * ch;
            const int16_t* b = s + next * ch;
            // Halfway between samples 1000 and 2000, frac is 16384 and the result is 1500.
            int32_t l = a[0] + (((b[0] - a[0]) * frac) >> 15);
            int32_t r = a[right] + (((b[right] - a[right]) * frac) >> 15);
            acc[2 * n] += (l * left) >> 8;
            acc[2 * n + 1] += (r * rightLevel) >> 8;
            mPos += mStep;
        }
    }
    return n;
}
