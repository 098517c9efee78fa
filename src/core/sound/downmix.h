#pragma once
// TDownmix: mixes frames of Vorbis channel order down to stereo (the mixer plays two
// channels). Each output side takes its own front and surround channels whole, the centre
// and the rear centre at -3 dB and no low-frequency channel; the weights of a side add up
// to 1, so nothing clips.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

class TDownmix {
public:
    explicit TDownmix(int channels) : mChannels(channels) {
        // Per channel: weight to the left, weight to the right.
        constexpr float k = 0.7071f;
        struct W {
            float l, r;
        };
        static const std::vector<W> kOrders[] = {
            {},
            {},
            {},
            {{1, 0}, {k, k}, {0, 1}},                                          // L C R
            {{1, 0}, {0, 1}, {1, 0}, {0, 1}},                                  // FL FR RL RR
            {{1, 0}, {k, k}, {0, 1}, {1, 0}, {0, 1}},                          // FL C FR RL RR
            {{1, 0}, {k, k}, {0, 1}, {1, 0}, {0, 1}, {0, 0}},                  // ... LFE
            {{1, 0}, {k, k}, {0, 1}, {1, 0}, {0, 1}, {k, k}, {0, 0}},          // FL C FR SL SR RC LFE
            {{1, 0}, {k, k}, {0, 1}, {1, 0}, {0, 1}, {1, 0}, {0, 1}, {0, 0}},  // FL C FR SL SR RL RR LFE
        };
        if (channels >= 3 && channels <= 8) {
            for (const W& w : kOrders[channels]) {
                mLeft.push_back(w.l);
                mRight.push_back(w.r);
            }
        } else {
            // No defined order: every channel to both sides alike.
            mLeft.assign(static_cast<size_t>(std::max(channels, 0)), 1.0f);
            mRight = mLeft;
        }
        Normalise(mLeft);
        Normalise(mRight);
    }

    void Mix(const int16_t* in, long frames, int16_t* out) const {
        for (long f = 0; f < frames; ++f, in += mChannels) {
            float l = 0, r = 0;
            for (int c = 0; c < mChannels; ++c) {
                l += mLeft[c] * in[c];
                r += mRight[c] * in[c];
            }
            *out++ = Clamp(l);
            *out++ = Clamp(r);
        }
    }

private:
    static void Normalise(std::vector<float>& weights) {
        float sum = 0;
        for (float w : weights) sum += w;
        if (sum > 0)
            for (float& w : weights) w /= sum;
    }
    static int16_t Clamp(float v) { return static_cast<int16_t>(std::lround(std::clamp(v, -32768.0f, 32767.0f))); }

    int mChannels;
    std::vector<float> mLeft, mRight;
};
