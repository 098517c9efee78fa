#pragma once
// TAudioDevice: the mixer played through SDL audio devices, 44.1 kHz 16-bit stereo (SDL
// converts to whatever the hardware takes). Streamed music and the effects have devices
// of their own: the music's has a long period, so its thread wakes about once a second
// to mix and decode ahead; the effects' has a short one, so a click is heard at once, and
// it is open only while effects play (closed after a while without any), so that a
// screen standing still with its music wakes no thread at the short period. Where a
// second device cannot be opened, one device with the short period plays everything.
// Without sound hardware (SDL's dummy driver, which opens one device only) both outputs
// are null outputs, threads that consume the sound in real time at the same periods.
// The mixer's own lock guards the channels; both audio threads take it to mix.

#include <SDL.h>

#include <atomic>
#include <memory>
#include <mutex>

#include "sdl/audiomixer.h"
#include "sdl/nulloutput.h"

class TAudioDevice : public TAudioMixer {
public:
    // Output frames of a period: 2048 (46 ms) for the effects, 32768 (0.74 s) for music.
    // Music alone wakes its thread 1.3 times a second; what it mixes is heard that much
    // later (a music's start, its volume), which a piece of music can afford.
    static constexpr int kEffectFrames = 2048;
    static constexpr int kMusicFrames = 32768;

    // Opens the default output; when there is none (no sound hardware, no server) falls
    // back to SDL's dummy driver, which consumes the sound in real time so that streams
    // still finish. Null only when not even that opens.
    static std::shared_ptr<TAudioDevice> Open();
    ~TAudioDevice() override;

    const char* DriverName() const;
    // Closes the devices (their threads end) while suspended; opens them again after.
    void Suspend(bool suspend) override;
    bool IsSuspended() const { return !mMusic; }
    // The period, in output frames, of the device that plays streamed sounds or effects.
    int PeriodFrames(bool streamed) const;
    // The effects' device is open now (it closes when no effect has played for a while).
    bool EffectsOpen();

protected:
    void OnBusy(bool streamed) override;

private:
    // One output: an SDL device, or a null output when there is no sound hardware.
    struct TOutput {
        SDL_AudioDeviceID device = 0;
        std::unique_ptr<TNullOutput> null;
        explicit operator bool() const { return device != 0 || null; }
        // Waits for the output's thread: never called under the mixer's lock.
        void Close();
    };

    TAudioDevice() = default;
    TOutput OpenOutput(int frames, SDL_AudioCallback callback);
    bool OpenMusic(int frames);
    // Under mDevices.
    bool OpenEffectsLocked();
    // Closes the effects' device when no effect is busy (the music's thread, on request).
    void CloseIdleEffects();
    void CloseAll();
    static void SDLCALL MusicCallback(void* self, Uint8* stream, int bytes);
    static void SDLCALL EffectsCallback(void* self, Uint8* stream, int bytes);

    bool mNull = false;  // the outputs are null outputs
    TOutput mMusic;
    int mMusicFrames = kMusicFrames;
    // Opening and closing the effects' device, from the main thread and the music's thread.
    std::mutex mDevices;
    TOutput mEffects;
    // Effects have a device of their own; when false the music's device mixes everything.
    std::atomic<bool> mSplit{false};
    // Set by the effects' thread after a while without effects; the music's thread closes it.
    std::atomic<bool> mEffectsIdle{false};
    int mIdleFrames = 0;  // effects' thread only
    bool mSubsystem = false;
};
