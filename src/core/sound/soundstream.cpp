#include "core/sound/soundstream.h"

#include <cmath>

#include "core/sound/streamspooler.h"
#include "core/sound/sounddata.h"
#include "core/sound/soundinstance.h"
#include "core/sound/soundmanager.h"
#include "core/sound/streamnotify.h"

std::shared_ptr<TSoundStream> TSoundStream::Create(TSoundManager* manager, TStreamSpooler* source, bool loop, int group,
                                                   std::shared_ptr<TStreamNotify> listener) {
    std::shared_ptr<TSoundStream> stream(new TSoundStream(manager, source, loop, group, std::move(listener)));
    if (manager) manager->RegisterStream(stream);
    return stream;
}

TSoundStream::TSoundStream(TSoundManager* manager, TStreamSpooler* source, bool loop, int group,
                           std::shared_ptr<TStreamNotify> listener)
    : mManager(manager), mSource(source), mListener(listener), mGroup(group), mLoop(loop) {}

TSoundStream::~TSoundStream() {
    // The channel goes first: once it is disposed of, the audio thread no longer touches
    // this stream or its samples.
    mChannel.reset();
    if (mSource) mSource->Destroy();
    if (std::shared_ptr<TStreamNotify> listener = mListener.lock()) listener->StreamFinished(this);
    if (std::shared_ptr<TSoundInstance> instance = mInstance.lock()) instance->StreamGone(this);
}

bool TSoundStream::Init(int rate, int channels, int bitsPerSample) {
    if (!mManager || !mManager->IsStarted()) return false;
    std::shared_ptr<TSoundData> data = mSource ? mSource->GetData() : nullptr;
    if (!data || !data->HasData()) return false;
    if (bitsPerSample != 16 || channels < 1 || rate < 1) return false;
    if (!mChannel) mChannel = mManager->NewChannel(channels);
    if (!mChannel) return false;

    if (!data->mBuffer) {
        // Streamed: the channel pulls the samples from the source as it plays.
        mPulled = true;
        mHeader = TSoundHeader();
        mHeader.source = mSource;
        mHeader.loop = mLoop;
        mHeader.rate = rate;
        mHeader.channels = channels;
        return true;
    }

    mSamples = data->mBuffer;
    mHeader.samples = reinterpret_cast<const int16_t*>(mSamples.get());
    mHeader.rate = rate;
    mHeader.channels = channels;
    const int32_t decoded = data->mDecoded > 0 ? data->mDecoded : 0;
    mHeader.frames = static_cast<uint32_t>(decoded / (bitsPerSample / 8) / channels);
    return true;
}

bool TSoundStream::QueueBuffer() {
    if (!mChannel || (!mSamples && !mPulled) || !mSource || !mSource->GetData()) return false;
    mQueued = true;
    if (mPulled) {
        // From the start: the channel stops pulling before the source is rewound.
        mChannel->Quiet();
        mSource->SetPosition(0);
    }
    mChannel->PlayBuffer(mHeader);
    mChannel->QueueCallBack(&TSoundStream::SoundCallback, this);
    return true;
}

void TSoundStream::Play() {
    ClearFinished();
    if (mManager && mManager->IsActive()) {
        SetVolume(mManager->GetVolume(mGroup));
        // Nothing to play (no channel, no data): a one-shot is over at once rather
        // than staying registered for ever.
        if (!QueueBuffer() && !mLoop) mFinished.store(true, std::memory_order_release);
        return;
    }
    // The application is inactive. A one-shot would be heard late or never: it counts
    // as finished. A loop waits, paused by the system, and starts on re-activation.
    if (!mLoop) {
        mFinished.store(true, std::memory_order_release);
        return;
    }
    mPaused = true;
    mSystemPaused = true;
    mPending = true;
}

void TSoundStream::Pause(bool pause) {
    if (mPaused == pause) return;
    mPaused = pause;
    if (pause) {
        if (mQueued && mChannel) {
            mChannel->Flush();
            mChannel->Quiet();
            mChannel->Pause();
        }
        mSystemPaused = false;
        return;
    }
    if ((mQueued || mPending) && mChannel) {
        // Resuming restarts the sound from its first sample.
        mChannel->Resume();
        mPending = false;
        QueueBuffer();
    }
}

void TSoundStream::SystemPause(bool pause) {
    if (mSystemPaused == pause) return;
    if (pause) {
        if (!mPaused) Pause(true);
        mSystemPaused = true;
    } else {
        mSystemPaused = false;
        Pause(false);
    }
}

void TSoundStream::Kill(bool delayed) {
    if (mQueued && mChannel) {
        mChannel->Flush();
        mChannel->Quiet();
        mChannel->Pause();
    }
    // Held until the end of this call: leaving the registry may drop the last reference.
    std::shared_ptr<TSoundStream> self = weak_from_this().lock();
    if (!self || !mManager) return;
    if (delayed)
        mManager->StopStreamDelayed(self);
    else
        mManager->StopStream(self);
}

uint32_t TSoundStream::VolumeLevel(float requested, float* stored) {
    float v = requested;
    uint32_t level;
    if (!(v >= 0.0f)) {  // below 0, or not a number
        v = 0.0f;
        level = 0;
    } else if (v > 1.0f) {
        v = 1.0f;
        level = TSoundChannel::kUnityLevel;
    } else {
        level = static_cast<uint32_t>(v * v * 256.0f);
    }
    if (stored) *stored = v;
    return level;
}

void TSoundStream::SetVolume(float volume) {
    uint32_t level = VolumeLevel(volume, &mVolume);
    if (mChannel) mChannel->SetVolume(level | (level << 16));
}

void TSoundStream::SoundCallback(void* stream) {
    if (!stream) return;
    static_cast<TSoundStream*>(stream)->mFinished.store(true, std::memory_order_release);
    TSoundManager::WakeEventLoop();
}
