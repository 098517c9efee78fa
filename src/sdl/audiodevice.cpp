#include "sdl/audiodevice.h"

#include <dlfcn.h>

#include "core/foundation/debug.h"

namespace {
constexpr Uint16 kDeviceFrames = 2048;  // about 46 ms a callback: half the wake-ups of 1024

void IgnoreSoundLibraryError(const char*, int, const char*, int, const char*, ...) {}

// The sound library SDL loads writes each failure to find a device straight to the console
// ("ALSA lib ... cannot find card"), lines that alarm a player on a machine without sound.
// SDL opens the same shared library later, so a handler set here stays in force; what
// matters of the failure reaches our own log through SDL_GetError.
void QuietSoundLibrary() {
    static bool done = false;
    if (done) return;
    done = true;
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!library) return;  // no such library: nothing to quieten
    using THandler = void (*)(const char*, int, const char*, int, const char*, ...);
    auto setHandler = reinterpret_cast<int (*)(THandler)>(dlsym(library, "snd_lib_error_set_handler"));
    if (setHandler) setHandler(&IgnoreSoundLibraryError);
    // Kept open for the process: SDL holds it too, and the handler must not be unloaded.
}
}  // namespace

std::shared_ptr<TAudioDevice> TAudioDevice::Open() {
    std::shared_ptr<TAudioDevice> device(new TAudioDevice());
    QuietSoundLibrary();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        WriteDbg("No sound device could be opened (%s): the game plays without sound", SDL_GetError());
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            WriteDbg("TAudioDevice: audio unavailable: %s", SDL_GetError());
            return nullptr;
        }
    }
    device->mSubsystem = true;
    if (device->OpenDevice()) return device;

    WriteDbg("No sound device could be opened (%s: %s): the game plays without sound",
             SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "default", SDL_GetError());
    SDL_AudioQuit();
    if (SDL_AudioInit("dummy") != 0 || !device->OpenDevice()) {
        WriteDbg("TAudioDevice: audio unavailable: %s", SDL_GetError());
        return nullptr;
    }
    return device;
}

bool TAudioDevice::OpenDevice() {
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = kChannels;
    want.samples = kDeviceFrames;
    want.callback = &TAudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    mDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (mDevice == 0) return false;
    SDL_PauseAudioDevice(mDevice, 0);
    return true;
}

TAudioDevice::~TAudioDevice() {
    // Closing waits for the audio thread, so no callback outlives the mixer.
    if (mDevice != 0) SDL_CloseAudioDevice(mDevice);
    if (mSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void TAudioDevice::Suspend(bool suspend) {
    if (suspend && mDevice != 0) {
        // Closing waits for the audio thread; with no device, the lock is no lock, and the
        // main thread is then the only one to touch the mixer.
        SDL_CloseAudioDevice(mDevice);
        mDevice = 0;
    } else if (!suspend && mDevice == 0 && mSubsystem && !OpenDevice()) {
        WriteDbg("TAudioDevice: the output cannot be opened again (%s); sounds are silent", SDL_GetError());
    }
}

const char* TAudioDevice::DriverName() const {
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
}

void SDLCALL TAudioDevice::Callback(void* self, Uint8* stream, int bytes) {
    // SDL holds the device lock around this call.
    static_cast<TAudioDevice*>(self)->MixLocked(reinterpret_cast<int16_t*>(stream),
                                                bytes / static_cast<int>(sizeof(int16_t) * kChannels));
}

std::shared_ptr<TSoundChannelLayer> OpenSoundChannelLayer() { return TAudioDevice::Open(); }
