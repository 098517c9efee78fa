#pragma once
// Fixtures for the sound tests: decoded data made in memory, and a channel layer that
// records every command while the real mixer plays it into a buffer.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/sound/sounddata.h"
#include "core/sound/soundchannel.h"
#include "sdl/audiomixer.h"

namespace kxtest {

// Decoded 16-bit data of `frames` frames; sample(frame, channel) gives each value.
std::shared_ptr<TSoundData> MakeSoundData(int rate, int channels, int frames,
                                          const std::function<int16_t(int, int)>& sample);
// The same with a constant value on every sample.
std::shared_ptr<TSoundData> MakeConstantData(int rate, int channels, int frames, int16_t value);

// Forwards to a real mixer and logs each command as text ("flush", "volume 64 64", ...).
class TRecordingLayer : public TSoundChannelLayer {
public:
    TRecordingLayer();
    std::unique_ptr<TSoundChannel> NewChannel(int channels) override;

    // Mixes frames of stereo output.
    std::vector<int16_t> Mix(int frames);
    // The commands of one channel (in creation order), or of all channels with -1.
    std::vector<std::string> Commands(int channel = -1) const;
    void ClearCommands() { mLog->clear(); }
    int ChannelsMade() const { return mMade; }
    std::shared_ptr<TAudioMixer> Mixer() const { return mMixer; }

    struct TEntry {
        int channel;
        std::string command;
    };

private:
    std::shared_ptr<TAudioMixer> mMixer;
    std::shared_ptr<std::vector<TEntry>> mLog;
    int mMade = 0;
};

// True when every sample of the range is zero.
bool Silent(const std::vector<int16_t>& v, size_t from = 0, size_t to = SIZE_MAX);

}  // namespace kxtest
