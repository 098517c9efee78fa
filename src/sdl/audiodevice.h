#pragma once
// TAudioDevice: the mixer driven by one SDL audio device, 44.1 kHz 16-bit stereo (SDL
// converts to whatever the hardware takes). The device lock is the mixer lock, so the
// main thread's channel commands and the audio callback never overlap.

#include <SDL.h>

#include <memory>

#include "sdl/audiomixer.h"

class TAudioDevice : public TAudioMixer {
public:
    // Opens the default output; when there is none (no sound hardware, no server) falls
    // back to SDL's dummy driver, which consumes the sound in real time so that streams
    // still finish. Null only when not even that opens.
    static std::shared_ptr<TAudioDevice> Open();
    ~TAudioDevice() override;

    const char* DriverName() const;
    // Closes the device (its thread ends) while suspended; opens it again after.
    void Suspend(bool suspend) override;
    bool IsSuspended() const { return mDevice == 0; }

protected:
    void Lock() override { SDL_LockAudioDevice(mDevice); }
    void Unlock() override { SDL_UnlockAudioDevice(mDevice); }

private:
    TAudioDevice() = default;
    bool OpenDevice();
    static void SDLCALL Callback(void* self, Uint8* stream, int bytes);

    SDL_AudioDeviceID mDevice = 0;
    bool mSubsystem = false;
};
