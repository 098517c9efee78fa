/*
 * Supplies sound data without a decoder and watches what is sent to the mixer. MakeSoundData fills
 * a buffer and marks it as fully decoded. TRecordingLayer wraps each channel the mixer creates so
 * that its commands go into one shared log, in call order across channels, before reaching the
 * real channel; Mix then renders the result and Commands reads the log back.
 */
#include "support/sound_support.h"

#include <algorithm>
#include <cstring>

namespace kxtest {

std::shared_ptr<TSoundData> MakeSoundData(int rate, int channels, int frames,
                                          const std::function<int16_t(int, int)>& sample) {
    auto data = std::make_shared<TSoundData>();
    const int bytes = frames * channels * 2;
    data->mRate = rate;
    data->mChannels = channels;
    data->mCapacity = bytes;
    data->mDecoded = bytes;
    data->mDuration = static_cast<double>(frames) / rate;
    // The 4 bytes beyond the data are zero, as make_shared clears the array, and mCapacity does
    // not count them.
    data->mBuffer = std::make_shared<uint8_t[]>(static_cast<size_t>(bytes) + 4);
    auto* p = reinterpret_cast<int16_t*>(data->mBuffer.get());
    // Channels are interleaved: in stereo, frame 3 of channel 1 is at index 7.
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) p[f * channels + c] = sample(f, c);
    return data;
}

std::shared_ptr<TSoundData> MakeConstantData(int rate, int channels, int frames, int16_t value) {
    return MakeSoundData(rate, channels, frames, [value](int, int) { return value; });
}

namespace {
// Shares ownership of the log, so a channel may outlive its layer. A command is logged even when
// the inner channel then returns false.
class TRecordingChannel : public TSoundChannel {
public:
    TRecordingChannel(std::unique_ptr<TSoundChannel> inner, int id,
                      std::shared_ptr<std::vector<TRecordingLayer::TEntry>> log)
        : mInner(std::move(inner)), mId(id), mLog(std::move(log)) {}

    bool SetVolume(uint32_t levels) override {
        // The low half is printed first: 0x00400020 gives "volume 32 64".
        Log("volume " + std::to_string(levels & 0xFFFF) + " " + std::to_string(levels >> 16));
        return mInner->SetVolume(levels);
    }
    bool PlayBuffer(const TSoundHeader& h) override {
        Log("buffer");
        return mInner->PlayBuffer(h);
    }
    bool Quiet() override { return Log("quiet"), mInner->Quiet(); }
    bool Flush() override { return Log("flush"), mInner->Flush(); }
    bool Pause() override { return Log("pause"), mInner->Pause(); }
    bool Resume() override { return Log("resume"), mInner->Resume(); }
    bool QueueCallBack(TSoundCallBack fn, void* param) override {
        Log("callback");
        return mInner->QueueCallBack(fn, param);
    }

private:
    void Log(const std::string& s) { mLog->push_back({mId, s}); }
    std::unique_ptr<TSoundChannel> mInner;
    int mId;
    std::shared_ptr<std::vector<TRecordingLayer::TEntry>> mLog;
};
}  // namespace

TRecordingLayer::TRecordingLayer()
    : mMixer(std::make_shared<TAudioMixer>()), mLog(std::make_shared<std::vector<TEntry>>()) {}

std::unique_ptr<TSoundChannel> TRecordingLayer::NewChannel(int channels) {
    auto inner = mMixer->NewChannel(channels);
    // A refused channel takes no number, so the ids stay consecutive from 0.
    if (!inner) return nullptr;
    return std::make_unique<TRecordingChannel>(std::move(inner), mMade++, mLog);
}

std::vector<int16_t> TRecordingLayer::Mix(int frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    mMixer->Mix(out.data(), frames);
    return out;
}

std::vector<std::string> TRecordingLayer::Commands(int channel) const {
    std::vector<std::string> out;
    for (const auto& e : *mLog)
        if (channel < 0 || e.channel == channel) out.push_back(e.command);
    return out;
}

bool Silent(const std::vector<int16_t>& v, size_t from, size_t to) {
    // Clamping lets the default end mean the whole vector; an empty range counts as silent.
    to = std::min(to, v.size());
    for (size_t i = from; i < to; ++i)
        if (v[i] != 0) return false;
    return true;
}

}  // namespace kxtest
