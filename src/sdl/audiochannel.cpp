#include "sdl/audiochannel.h"

#include <algorithm>

#include "sdl/audiomixer.h"

TAudioChannel::TAudioChannel(std::shared_ptr<TAudioMixer> mixer, int) : mMixer(std::move(mixer)) {
    TAudioLock lock(*mMixer);
    mMixer->mChannels.push_back(this);
}

TAudioChannel::~TAudioChannel() {
    TAudioLock lock(*mMixer);
    auto& list = mMixer->mChannels;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool TAudioChannel::SetVolume(uint32_t levels) {
    TAudioLock lock(*mMixer);
    mLeft = static_cast<int32_t>(levels & 0xFFFF);
    mRight = static_cast<int32_t>(levels >> 16);
    return true;
}

bool TAudioChannel::PlayBuffer(const TSoundHeader& header) {
    if (header.frames > 0 && (!header.samples || header.channels < 1 || header.rate < 1)) return false;
    TAudioLock lock(*mMixer);
    mHeader = header;
    mPos = 0;
    mStep = header.rate > 0
                ? (static_cast<uint64_t>(header.rate) << 32) / static_cast<uint64_t>(TAudioMixer::kRate)
                : 0;
    if (mStep == 0) mStep = 1;
    mPlaying = header.frames > 0;
    return true;
}

bool TAudioChannel::Quiet() {
    TAudioLock lock(*mMixer);
    mPlaying = false;
    mHeader = TSoundHeader();
    return true;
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
    TAudioLock lock(*mMixer);
    mHeld = false;
    return true;
}

bool TAudioChannel::QueueCallBack(TSoundCallBack fn, void* param) {
    if (!fn) return false;
    TAudioLock lock(*mMixer);
    if (mQueueCount == kQueueSize) return false;
    mQueue[(mQueueHead + mQueueCount) % kQueueSize] = TQueued{fn, param};
    ++mQueueCount;
    return true;
}

void TAudioChannel::MixInto(int32_t* acc, int frames) {
    int done = 0;
    while (!mHeld) {
        if (mPlaying) {
            done += MixBuffer(acc + done * TAudioMixer::kChannels, frames - done);
            if (mPlaying) return;  // the slice is full
            continue;
        }
        if (mQueueCount == 0) return;
        TQueued q = mQueue[mQueueHead];
        mQueueHead = (mQueueHead + 1) % kQueueSize;
        --mQueueCount;
        q.fn(q.param);
    }
}

int TAudioChannel::MixBuffer(int32_t* acc, int frames) {
    const int16_t* s = mHeader.samples;
    const uint64_t end = mHeader.frames;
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
            uint64_t next = idx + 1 < end ? idx + 1 : idx;
            // 15 bits of fraction keep (b - a) * frac inside 32 bits.
            int32_t frac = static_cast<int32_t>((mPos >> 17) & 0x7FFF);
            const int16_t* a = s + idx * ch;
            const int16_t* b = s + next * ch;
            int32_t l = a[0] + (((b[0] - a[0]) * frac) >> 15);
            int32_t r = a[right] + (((b[right] - a[right]) * frac) >> 15);
            acc[2 * n] += (l * left) >> 8;
            acc[2 * n + 1] += (r * rightLevel) >> 8;
            mPos += mStep;
        }
    }
    if ((mPos >> 32) >= end) {
        mPlaying = false;
        mHeader = TSoundHeader();
    }
    return n;
}
