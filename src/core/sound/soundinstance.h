#pragma once
// TSoundInstance: the handle of one playing of a sound. Dropping the handle does not
// stop the sound; the sound's instance set holds it until its stream ends or is killed.

#include <memory>

class TSound;
class TSoundStream;

class TSoundInstance : public std::enable_shared_from_this<TSoundInstance> {
public:
    explicit TSoundInstance(TSoundStream* stream) : mStream(stream) {}
    virtual ~TSoundInstance() = default;
    TSoundInstance(const TSoundInstance&) = delete;
    TSoundInstance& operator=(const TSoundInstance&) = delete;

    // The stream playing this instance; null once that stream is gone.
    TSoundStream* GetStream() const { return mStream; }
    // Called by a dying stream: forgets it if it is still the one playing this instance.
    void StreamGone(TSoundStream* stream) {
        if (mStream == stream) mStream = nullptr;
    }

    std::shared_ptr<TSound> GetSound() const { return mSound.lock(); }
    void SetSound(std::weak_ptr<TSound> sound) { mSound = std::move(sound); }

private:
    TSoundStream* mStream;
    std::weak_ptr<TSound> mSound;
};
