#include "core/sound/sounddata.h"

#include <vorbis/vorbisfile.h>

#include <cmath>

#include "core/sound/loopcache.h"
#include "core/sound/soundinstance.h"
#include "core/sound/soundstream.h"

void TSoundData::StreamFinished(TSoundStream* stream) {
    // The owning sound must not go away while its set changes under it; during the
    // sound's own destruction the owner has already expired and nothing is held.
    std::shared_ptr<TSound> hold = mOwner.lock();
    std::shared_ptr<TSoundInstance> instance = stream ? stream->GetInstance() : nullptr;
    if (!instance) return;
    mInstances.erase(instance);
}

TSoundData::~TSoundData() {
    if (!mOpened) return;
    ov_clear(mOpened);  // reads nothing more: no source is attached
    delete mOpened;
}

std::shared_ptr<TLoopCache> TSoundData::LoopCache() {
    if (mLoopCache || mBuffer || !mEncoded || mRate <= 0) return mLoopCache;
    // The stated length and a tenth of a second more: a sound that decodes to more than that
    // is not kept (it goes on being decoded as it plays).
    const double frames = std::ceil(mDuration * mRate) + std::ceil(mRate / 10.0);
    const double bytes = frames * FrameBytes();
    if (!(bytes > 0) || bytes > static_cast<double>(TLoopCache::kMaxBytes)) return nullptr;
    auto cache = std::make_shared<TLoopCache>(static_cast<size_t>(bytes), mEncoded);
    if (cache->Capacity() == 0) return nullptr;
    cache->Start();
    mLoopCache = std::move(cache);
    return mLoopCache;
}
