#pragma once
// The channel layer under the sound streams: one sampled-sound channel per playing
// stream, driven by immediate commands from the main thread and one kind of queued
// command, the call-back. The back end mixes every channel into the output device.

#include <cstdint>
#include <memory>

class TStreamSpooler;

// The samples a channel plays: interleaved 16-bit signed PCM, owned by the caller, which
// keeps them alive until the channel has been told to stop (Quiet) or is destroyed. With a
// source instead, the channel pulls the samples from it as it plays (on the audio thread,
// through StreamToBuffer only), wrapping to its start when `loop` is set; the caller keeps
// the source alive and leaves it alone until the channel is stopped or destroyed.
struct TSoundHeader {
    const int16_t* samples = nullptr;
    uint32_t frames = 0;
    int32_t rate = 0;
    int32_t channels = 0;
    TStreamSpooler* source = nullptr;
    bool loop = false;
};

// Runs on the audio thread when a queued call-back is reached. It must only set a flag.
using TSoundCallBack = void (*)(void* param);

class TSoundChannel {
public:
    // Full volume on one side: levels are in 1/256 steps.
    static constexpr uint32_t kUnityLevel = 0x100;

    // Destroying a channel stops it at once; afterwards the audio thread touches neither
    // its samples nor its call-back parameter.
    virtual ~TSoundChannel() = default;

    // Immediate commands; each returns false when the channel cannot take it.
    // Left level in the low 16 bits, right level in the high 16 bits.
    virtual bool SetVolume(uint32_t levels) = 0;
    // Starts the buffer from its first frame, replacing whatever was playing.
    virtual bool PlayBuffer(const TSoundHeader& header) = 0;
    // Stops the current buffer.
    virtual bool Quiet() = 0;
    // Drops every queued command.
    virtual bool Flush() = 0;
    // Holds playback and the queue until Resume.
    virtual bool Pause() = 0;
    virtual bool Resume() = 0;

    // Queued: runs fn(param) once everything before it (the current buffer) has played.
    virtual bool QueueCallBack(TSoundCallBack fn, void* param) = 0;
};

class TSoundChannelLayer {
public:
    virtual ~TSoundChannelLayer() = default;
    // A new channel for sounds of that many interleaved channels; null when none can be had.
    virtual std::unique_ptr<TSoundChannel> NewChannel(int channels) = 0;
    // While the application is inactive nothing plays (every stream is held): the output
    // may stop its own work until it is active again. Channels stay valid throughout.
    virtual void Suspend(bool) {}
};

// The output device of this platform, opened for the sound manager; null when there is
// no audio output at all. Provided by the platform back end.
std::shared_ptr<TSoundChannelLayer> OpenSoundChannelLayer();
