#pragma once
// TSoundManager: the process-wide owner of every playing stream. It keeps the registry,
// the master and group volumes, follows the application's activation, and turns the
// completion flags set on the audio thread into end-of-sound handling on the main
// thread (HandleNotifications, called from the event loop).

#include <cstddef>
#include <memory>

#include "core/sound/soundchannel.h"

class TSoundStream;
class TSoundManagerData;

class TSoundManager {
public:
    // Without a layer, Init opens the platform's audio output (OpenSoundChannelLayer).
    explicit TSoundManager(std::shared_ptr<TSoundChannelLayer> layer = nullptr);
    virtual ~TSoundManager();
    TSoundManager(const TSoundManager&) = delete;
    TSoundManager& operator=(const TSoundManager&) = delete;

    // The manager most recently created and still alive (the platform's), or null.
    static TSoundManager* GetInstance();

    // Starts the manager (later calls change nothing); false when there is no audio
    // output to play on.
    bool Init();
    bool IsStarted() const { return mStarted; }
    bool IsActive() const { return mActive; }

    void RegisterStream(std::shared_ptr<TSoundStream> stream);
    // Removes the stream from the registry (nothing when it is not registered).
    void StopStream(std::shared_ptr<TSoundStream> stream);
    // Does nothing: the stream stays registered.
    void StopStreamDelayed(std::shared_ptr<TSoundStream> stream);
    // The per-frame poll: replays finished loops, notifies and releases finished one-shots.
    void HandleNotifications();
    // The event loop sleeps until something is due; a stream that ends on the audio thread
    // wakes it through this hook (thread-safe, set by the platform), so that loops restart
    // and one-shots are released at once without the loop polling for them.
    static void SetWakeHook(void (*hook)());
    static void WakeEventLoop();

    // Master volume times the group's volume when the group has one; not clamped.
    float GetVolume(int group) const;
    void SetVolume(float master);
    void SetTypeVolume(int group, float volume);
    void SetStreamVolume(std::shared_ptr<TSoundStream> stream);
    void UpdateAllVolumes();

    void AppActivate(bool active);
    // Pauses or resumes every stream (group -1) or those of one group.
    void PauseAllSounds(bool pause, int group);

    // A channel of the audio output, for a stream; null before Init or without output.
    std::unique_ptr<TSoundChannel> NewChannel(int channels);
    size_t GetStreamCount() const;
    bool IsRegistered(const TSoundStream* stream) const;

private:
    void InternalHandleNotifications(bool);

    std::unique_ptr<TSoundManagerData> mData;
    std::shared_ptr<TSoundChannelLayer> mLayer;
    bool mStarted = false;
    bool mActive = true;
};
