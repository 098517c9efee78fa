#include "sdl/audiodevice.h"

#include <dlfcn.h>

#include "core/foundation/debug.h"

namespace {
// The effects' device closes after this long without an effect (two seconds): a burst of
// clicks keeps it open, a screen left standing lets it go.
constexpr int kIdleCloseFrames = 2 * TAudioMixer::kRate;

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
    const char* driver = SDL_GetCurrentAudioDriver();
    device->mNull = driver && SDL_strcmp(driver, "dummy") == 0;
    if (!device->OpenMusic(kMusicFrames)) {
        WriteDbg("No sound device could be opened (%s: %s): the game plays without sound", driver ? driver : "default",
                 SDL_GetError());
        SDL_AudioQuit();
        if (SDL_AudioInit("dummy") != 0) {
            WriteDbg("TAudioDevice: audio unavailable: %s", SDL_GetError());
            return nullptr;
        }
        device->mNull = true;
        device->OpenMusic(kMusicFrames);
    }
    // A second device at once tells whether the effects can have their own; it closes
    // again when no effect comes. Where it cannot (an output that takes one client), the
    // one device plays everything at the effects' short period.
    device->mSplit = true;
    std::unique_lock<std::mutex> devices(device->mDevices);
    if (!device->OpenEffectsLocked()) {
        devices.unlock();
        WriteDbg("TAudioDevice: one device only (%s): the music mixes at the effects' period", SDL_GetError());
        device->mSplit = false;
        device->mMusic.Close();
        if (!device->OpenMusic(kEffectFrames)) {
            WriteDbg("TAudioDevice: audio unavailable: %s", SDL_GetError());
            return nullptr;
        }
    }
    return device;
}

void TAudioDevice::TOutput::Close() {
    if (device != 0) SDL_CloseAudioDevice(device);
    device = 0;
    null.reset();
}

TAudioDevice::TOutput TAudioDevice::OpenOutput(int frames, SDL_AudioCallback callback) {
    TOutput output;
    if (mNull) {
        output.null = std::make_unique<TNullOutput>(frames, kRate, static_cast<int>(sizeof(int16_t)) * kChannels,
                                                    callback, this);
        return output;
    }
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = kChannels;
    want.samples = static_cast<Uint16>(frames);
    want.callback = callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    output.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (output.device != 0) SDL_PauseAudioDevice(output.device, 0);
    return output;
}

bool TAudioDevice::OpenMusic(int frames) {
    mMusicFrames = frames;
    mMusic = OpenOutput(frames, &TAudioDevice::MusicCallback);
    return static_cast<bool>(mMusic);
}

bool TAudioDevice::OpenEffectsLocked() {
    if (mEffects) return true;
    mIdleFrames = 0;  // the effects' thread is not running: no one else touches it
    mEffectsIdle = false;
    mEffects = OpenOutput(kEffectFrames, &TAudioDevice::EffectsCallback);
    return static_cast<bool>(mEffects);
}

void TAudioDevice::OnBusy(bool streamed) {
    if (streamed || !mSplit) return;
    std::lock_guard<std::mutex> devices(mDevices);
    if (!mMusic || mEffects) return;  // suspended, or already playing
    if (!OpenEffectsLocked()) {
        // Heard late rather than not at all: the music's device takes the effects.
        WriteDbg("TAudioDevice: the effects' device cannot open (%s); effects play at the music's period",
                 SDL_GetError());
        mSplit = false;
    }
}

void TAudioDevice::CloseIdleEffects() {
    std::lock_guard<std::mutex> devices(mDevices);
    if (!mEffects) return;
    {
        // An effect started since the flag was set keeps the device.
        TAudioLock lock(*this);
        int16_t none[2];
        if (MixLocked(none, 0, EMixSet::kBuffered)) return;
    }
    // Not under the mixer's lock: closing waits for the effects' thread, which takes it.
    mEffects.Close();
}

void TAudioDevice::CloseAll() {
    // The music's device first, without mDevices: its thread may be waiting for it.
    mMusic.Close();
    std::lock_guard<std::mutex> devices(mDevices);
    mEffects.Close();
}

TAudioDevice::~TAudioDevice() {
    // Closing waits for the audio threads, so no callback outlives the mixer.
    CloseAll();
    if (mSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void TAudioDevice::Suspend(bool suspend) {
    if (suspend) {
        // With no device the main thread is the only one to touch the mixer.
        CloseAll();
    } else if (!mMusic && mSubsystem) {
        if (!OpenMusic(mSplit ? kMusicFrames : kEffectFrames))
            WriteDbg("TAudioDevice: the output cannot be opened again (%s); sounds are silent", SDL_GetError());
        // The effects' device opens when an effect plays.
    }
}

int TAudioDevice::PeriodFrames(bool streamed) const { return streamed || !mSplit ? mMusicFrames : kEffectFrames; }

bool TAudioDevice::EffectsOpen() {
    std::lock_guard<std::mutex> devices(mDevices);
    return static_cast<bool>(mEffects);
}

const char* TAudioDevice::DriverName() const {
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
}

void SDLCALL TAudioDevice::MusicCallback(void* self, Uint8* stream, int bytes) {
    auto* device = static_cast<TAudioDevice*>(self);
    {
        TAudioLock lock(*device);
        device->MixLocked(reinterpret_cast<int16_t*>(stream), bytes / static_cast<int>(sizeof(int16_t) * kChannels),
                          device->mSplit ? EMixSet::kStreamed : EMixSet::kAll);
    }
    // This thread wakes anyway: it closes the effects' device once that has gone idle.
    if (device->mEffectsIdle.exchange(false)) device->CloseIdleEffects();
}

void SDLCALL TAudioDevice::EffectsCallback(void* self, Uint8* stream, int bytes) {
    auto* device = static_cast<TAudioDevice*>(self);
    const int frames = bytes / static_cast<int>(sizeof(int16_t) * kChannels);
    bool busy;
    {
        TAudioLock lock(*device);
        busy = device->MixLocked(reinterpret_cast<int16_t*>(stream), frames, EMixSet::kBuffered);
    }
    device->mIdleFrames = busy ? 0 : device->mIdleFrames + frames;
    if (device->mIdleFrames >= kIdleCloseFrames) {
        device->mIdleFrames = 0;
        device->mEffectsIdle = true;
    }
}

std::shared_ptr<TSoundChannelLayer> OpenSoundChannelLayer() { return TAudioDevice::Open(); }
