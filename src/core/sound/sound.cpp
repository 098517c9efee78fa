#include "core/sound/sound.h"

#include <cstdlib>
#include <vector>

#include "core/foundation/debug.h"
#include "core/platform/assetmanager.h"
#include "core/platform/kxfile.h"
#include "core/sound/memspooler.h"
#include "core/sound/oggdecoder.h"
#include "core/sound/oggspooler.h"
#include "core/sound/sounddata.h"
#include "core/sound/soundinstance.h"
#include "core/sound/soundmanager.h"
#include "core/sound/soundstream.h"

TSound::TSound() : mData(std::make_shared<TSoundData>()) {}

TSound::~TSound() {
    // The data's owner has already expired, so its listener holds nothing while the
    // streams go.
    Kill();
}

str TSound::MakeKey(str cutName, int group) { return str::getFormatted("%s;%d;%d", cutName.c_str(), 1, group); }

str TSound::CutName(str name, int* group) {
    int question = name.find('?');
    if (question < 0) return name;
    int option = name.find(str("group="), 0, static_cast<unsigned>(question));
    if (option >= 0 && group) *group = std::atoi(name.c_str() + option + 6);
    return name.substr(0, question);
}

std::shared_ptr<TSound> TSound::InternalGet(str key) {
    std::shared_ptr<TAsset> asset = TAssetManager::GetInstance()->GetAsset(key);
    return asset ? asset->GetCast<TSound>() : nullptr;
}

std::shared_ptr<TSound> TSound::InternalNew(str key) {
    std::shared_ptr<TSound> sound(new TSound());
    sound->mData->mOwner = sound;
    TAssetManager::GetInstance()->AddAsset(key, sound);
    return sound;
}

std::shared_ptr<TSound> TSound::Get(str name, bool, int group) {
    if (name.empty()) return nullptr;
    str file = CutName(name, &group);
    str key = MakeKey(file, group);
    if (std::shared_ptr<TSound> hit = InternalGet(key)) return hit;

    std::shared_ptr<TSound> sound = InternalNew(key);
    sound->mData->mName = file;
    sound->mData->mGroup = group;
    if (file.find(str(".ogg"), str::kFindIgnoreCase) < 0) return nullptr;
    TFile* handle = kx_open(file.c_str(), kFileRead);
    if (!handle) {
        WriteDbg("OGG file not found: %s", file.c_str());
        return nullptr;
    }
    // Long sounds (music) are streamed from their file's bytes as they play.
    if (!TOggDecoder::Decode(handle, *sound->mData, file.c_str(), true)) return nullptr;
    return sound;
}

std::shared_ptr<TSoundInstance> TSound::Play(bool loop) {
    if (!mData->HasData()) {
        WriteDbg("Play of uninitialized sound");
        return nullptr;
    }
    TSoundManager* manager = TSoundManager::GetInstance();
    if (!manager) {
        WriteDbg("TSound error: No Sound Manager");
        return nullptr;
    }
    // A long sound played in a loop is decoded once into memory, in the background.
    TStreamSpooler* source = mData->mBuffer ? static_cast<TStreamSpooler*>(new TMemSpooler(mData))
                                            : new TOggSpooler(mData, loop ? mData->LoopCache() : nullptr);
    std::shared_ptr<TSoundStream> stream = TSoundStream::Create(manager, source, loop, mData->mGroup, mData);
    auto instance = std::make_shared<TSoundInstance>(stream.get());
    instance->SetSound(std::static_pointer_cast<TSound>(weak_from_this().lock()));
    mData->mInstances.insert(instance);
    if (!stream->Init(mData->mRate, mData->mChannels, 16)) {
        // Nothing can play it: it must not stay registered and in the set for ever.
        KillInstance(instance);
        return nullptr;
    }
    stream->SetInstance(instance);
    stream->Play();
    return instance;
}

bool TSound::Pause(bool pause) {
    if (mData->mInstances.empty()) return false;
    std::vector<std::shared_ptr<TSoundInstance>> instances(mData->mInstances.begin(), mData->mInstances.end());
    for (auto& instance : instances)
        if (TSoundStream* stream = instance->GetStream()) stream->Pause(pause);
    if (!pause) return true;
    // A paused loop starts over from its first sample when resumed: its decoded samples are
    // let go meanwhile (the main menu's music stays paused through the whole game) and
    // decoded again, in the background, when it plays again.
    for (auto& instance : instances)
        if (TSoundStream* stream = instance->GetStream())
            if (stream->IsPaused() && stream->GetSource()) stream->GetSource()->ReleaseCache();
    mData->mLoopCache.reset();
    return true;
}

bool TSound::Kill() {
    // Killing an instance changes the set: walk a copy.
    std::vector<std::shared_ptr<TSoundInstance>> instances(mData->mInstances.begin(), mData->mInstances.end());
    bool killed = false;
    for (auto& instance : instances) killed = KillInstance(instance) || killed;
    return killed;
}

bool TSound::KillInstance(std::shared_ptr<TSoundInstance> instance) {
    if (!instance) return false;
    mData->mInstances.erase(instance);
    TSoundStream* stream = instance->GetStream();
    if (stream && stream->GetListener() == mData) stream->Kill(false);
    return true;
}

float TSound::GetSoundLength() const { return mData->HasData() ? static_cast<float>(mData->mDuration) : 0.0f; }

str TSound::GetName() const { return mData->mName; }

int TSound::GetGroup() const { return mData->mGroup; }

size_t TSound::GetInstanceCount() const { return mData->mInstances.size(); }
