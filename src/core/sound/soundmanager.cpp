#include "core/sound/soundmanager.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <vector>

#include "core/foundation/debug.h"
#include "core/sound/soundstream.h"
#include "core/sound/streamnotify.h"

class TSoundManagerData {
public:
    std::vector<std::shared_ptr<TSoundStream>> mStreams;  // registration order; owns them
    float mMaster = 1.0f;
    std::map<int, float> mGroups;
};

namespace {
TSoundManager* gSoundManager = nullptr;
}

TSoundManager::TSoundManager(std::shared_ptr<TSoundChannelLayer> layer)
    : mData(std::make_unique<TSoundManagerData>()), mLayer(std::move(layer)) {
    gSoundManager = this;
}

TSoundManager::~TSoundManager() {
    if (gSoundManager == this) gSoundManager = nullptr;
    mData->mGroups.clear();
    // Release the streams in order; a listener may call back into the manager meanwhile,
    // so the registry is emptied first.
    std::vector<std::shared_ptr<TSoundStream>> streams;
    streams.swap(mData->mStreams);
    for (auto& stream : streams) stream.reset();
    // Channels are gone; now the output may close.
    mLayer.reset();
}

TSoundManager* TSoundManager::GetInstance() { return gSoundManager; }

namespace {
std::atomic<void (*)()> gWakeHook{nullptr};
}

void TSoundManager::SetWakeHook(void (*hook)()) { gWakeHook.store(hook); }

void TSoundManager::WakeEventLoop() {
    if (void (*hook)() = gWakeHook.load()) hook();
}

bool TSoundManager::Init() {
    if (!mStarted) {
        mStarted = true;
        if (!mLayer) mLayer = OpenSoundChannelLayer();
        if (!mLayer) WriteDbg("TSoundManager: no audio output; sounds will not play");
    }
    return mLayer != nullptr;
}

std::unique_ptr<TSoundChannel> TSoundManager::NewChannel(int channels) {
    if (!mStarted || !mLayer) return nullptr;
    return mLayer->NewChannel(channels);
}

void TSoundManager::RegisterStream(std::shared_ptr<TSoundStream> stream) {
    if (stream) mData->mStreams.push_back(std::move(stream));
}

void TSoundManager::StopStream(std::shared_ptr<TSoundStream> stream) {
    auto& list = mData->mStreams;
    auto it = std::find(list.begin(), list.end(), stream);
    if (it == list.end()) return;
    // Keep the entry's reference until the vector is consistent again: the stream's
    // destructor may call back into the manager.
    std::shared_ptr<TSoundStream> held = std::move(*it);
    list.erase(it);
}

void TSoundManager::StopStreamDelayed(std::shared_ptr<TSoundStream>) {}

size_t TSoundManager::GetStreamCount() const { return mData->mStreams.size(); }

bool TSoundManager::IsRegistered(const TSoundStream* stream) const {
    for (const auto& s : mData->mStreams)
        if (s.get() == stream) return true;
    return false;
}

void TSoundManager::HandleNotifications() { InternalHandleNotifications(false); }

void TSoundManager::InternalHandleNotifications(bool) {
    if (!mStarted) return;
    // A listener may start or kill other streams: walk a snapshot of the streams present
    // at the start, last to first, and act only on those still registered.
    std::vector<std::weak_ptr<TSoundStream>> snapshot(mData->mStreams.begin(), mData->mStreams.end());
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        std::shared_ptr<TSoundStream> stream = it->lock();
        if (!stream || !stream->IsFinished() || !IsRegistered(stream.get())) continue;
        if (stream->IsLooping()) {
            // A completion that landed just before a user pause: the loop stays paused
            // and starts again from its beginning when it is resumed.
            if (stream->IsPaused())
                stream->ClearFinished();
            else
                stream->Play();
            continue;
        }
        if (std::shared_ptr<TStreamNotify> listener = stream->GetListener()) {
            stream->ClearListener();
            listener->StreamFinished(stream.get());
        }
        StopStream(stream);
    }
}

float TSoundManager::GetVolume(int group) const {
    auto it = mData->mGroups.find(group);
    return it == mData->mGroups.end() ? mData->mMaster : mData->mMaster * it->second;
}

void TSoundManager::SetVolume(float master) {
    mData->mMaster = master;
    UpdateAllVolumes();
}

void TSoundManager::SetTypeVolume(int group, float volume) {
    mData->mGroups[group] = volume;
    UpdateAllVolumes();
}

void TSoundManager::SetStreamVolume(std::shared_ptr<TSoundStream> stream) {
    if (!stream) return;
    float v = GetVolume(stream->GetGroup());
    // Two steps, the first 0.05 from the target toward the middle of the range.
    stream->SetVolume(v < 0.5f ? v + 0.05f : v - 0.05f);
    stream->SetVolume(v);
}

void TSoundManager::UpdateAllVolumes() {
    std::vector<std::shared_ptr<TSoundStream>> streams = mData->mStreams;
    for (auto& stream : streams) SetStreamVolume(stream);
}

void TSoundManager::AppActivate(bool active) {
    if (active == mActive) return;
    mActive = active;
    // The output runs again before the held streams resume, and stops after they are held.
    if (active && mLayer) mLayer->Suspend(false);
    std::vector<std::shared_ptr<TSoundStream>> streams = mData->mStreams;
    for (auto& stream : streams) stream->SystemPause(!active);
    if (active && !streams.empty()) UpdateAllVolumes();
    if (!active && mLayer) mLayer->Suspend(true);
}

void TSoundManager::PauseAllSounds(bool pause, int group) {
    std::vector<std::shared_ptr<TSoundStream>> streams = mData->mStreams;
    for (auto& stream : streams)
        if (group == -1 || stream->GetGroup() == group) stream->Pause(pause);
    if (!pause) UpdateAllVolumes();
}
