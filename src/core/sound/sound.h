#pragma once
// TSound: the shared sound asset. Get decodes an Ogg Vorbis file completely into 16-bit
// PCM the first time a name and group are asked for (a long sound, music, only has its
// file's bytes kept and is decoded by each playing instance as it plays; one played in a
// loop is decoded once, whole, in the background, and played from memory once that is
// done, up to a size limit), and returns the same object while
// anybody holds it. Play starts an independent instance on its own stream. Releasing the
// last shared pointer to a sound stops all its instances at once.
//
// Names: everything from the first "?" on is cut off; "group=" followed by a decimal
// number at or after that "?" sets the volume group, whatever the caller passed. The cut
// name must contain ".ogg" (any case). Groups: 1000 effects, 1001 music, 0 window
// buttons, -1 sounds of asset maps (master volume only).

#include <cstddef>
#include <memory>

#include "core/foundation/str.h"
#include "core/platform/asset.h"

class TSoundData;
class TSoundInstance;

class TSound : public TAsset {
    KX_ASSET_CLASS(TSound, TAsset)

public:
    ~TSound() override;

    // Null on any failure. The flag has no effect.
    static std::shared_ptr<TSound> Get(str name, bool flag = true, int group = 0);
    // The asset manager key of a cut name and group.
    static str MakeKey(str cutName, int group);
    // Applies the "?" rule: the file name, and the group (the caller's unless the name sets one).
    static str CutName(str name, int* group);

    // Null without data, without a started sound manager, or when no channel opens.
    std::shared_ptr<TSoundInstance> Play(bool loop);
    // Pauses or resumes every playing instance; false when there is none.
    bool Pause(bool pause);
    // Stops and forgets every playing instance; false when there was none.
    bool Kill();
    // Stops one instance (by value: it leaves the set while this runs).
    bool KillInstance(std::shared_ptr<TSoundInstance> instance);

    float GetSoundLength() const;
    str GetName() const;
    int GetGroup() const;
    size_t GetInstanceCount() const;
    const TSoundData& GetData() const { return *mData; }

private:
    TSound();
    static std::shared_ptr<TSound> InternalGet(str key);
    static std::shared_ptr<TSound> InternalNew(str key);

    std::shared_ptr<TSoundData> mData;
};
