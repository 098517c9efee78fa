#include "core/sound/sounddata.h"

#include <vorbis/vorbisfile.h>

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
