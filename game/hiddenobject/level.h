#pragma once
// Level: one hidden-object scene as data. It reads the level's "Level.xml", owns the
// background layers and every object picture, chooses the ten objects the player must
// find (or takes them from the saved game), answers clicks, hands out hints, runs the
// found and win effects and reports when all ten are found.
//
// A level that cannot be played is refused when it is read, with a debug line saying
// why: a damaged file (cut short, zeroed, a flipped byte), fewer than ten objects to find,
// or two of them showing the same name (the player could not tell which one the list
// means). A refused level lists nothing; its scene skips the room (see HiddenObjectGame).

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <vector>

#include "core/foundation/rect.h"
#include "core/foundation/str.h"
#include "core/foundation/vector.h"
#include "core/particles/luaparticlesystem.h"
#include "game/hiddenobject/marrowickimage.h"

class Backgroundlayer;
class TSound;
class TTexture;

// The random source of every choice of the scene: a whole number in [0, bound).
using TRandomPick = std::function<int(int bound)>;
// A source that draws from a generator seeded with the time.
TRandomPick TimeSeededPick();

// Draws `count` distinct numbers of 0..n-1 into out, in drawing order. False (out
// untouched) when count is negative or larger than n.
bool GenerateRandomSequence(int* out, int count, int n, const TRandomPick& pick = TRandomPick());

class Level {
public:
    static constexpr int kListed = 10;
    static constexpr unsigned kRoomWidth = 800, kRoomHeight = 600;
    static constexpr const char* kLevelEndSound = "HiddenObject/Audio/Sfx/levelend.ogg";

    // Whether a point hits an object's picture; the default is the picture's alpha test.
    using THitTest = std::function<bool(const MarrowickImage&, const TPoint&)>;

    Level();
    ~Level();
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    // The level file (by default the current game-flow screen's Information).
    void SetLevelFile(str file) { mLevelFile = file; }
    str GetLevelFile() const { return mLevelFile; }
    void SetRandomSource(TRandomPick pick) { mPick = std::move(pick); }
    void SetHitTest(THitTest test) { mHitTest = std::move(test); }

    // Reads the level and chooses the ten; returns the number of objects (the loading
    // steps).
    int LoadNewLevel();
    void CreateHiddenObjectList();
    bool LoadNextAsset();
    bool OnTaskAnimate(unsigned dt);
    void Draw();
    // The room's still part (the layers over the last moving one and the objects) is kept
    // in one picture, laid over the moving layers each frame, while nothing in it moves: no
    // object zooms or glows and the objects are not marked. BuildStillPicture makes the
    // picture again when what it shows has changed (a find, a hint, a loaded picture); it
    // is called between frames, as a target cannot be drawn into during one. While the
    // picture is out of date, or cannot be made, the room is drawn whole.
    bool BuildStillPicture();
    bool StillPictureCurrent() const;
    // What the next frame shows differently from the last while the room stands still: the
    // box where the moving layers show through the still picture (empty when none moves).
    // False when the room is to be drawn again whole: the still picture is out of date or
    // missing, or one of the room's effects shows.
    bool GetChangingArea(TRect* area) const;
    void UseStillPicture(bool use) { mUseStillPicture = use; }
    bool OnMouseDown(const TPoint& point, int* points);
    void GenerateHintObject();
    void RandomizeHitObjectIndex();
    void GenerateGroupedObjectsOnly(int first);
    void ResetObjects();
    void OnLevelSave();
    bool IsVisible(int object) const;

    std::list<str> GetHiddenObjectNameList() const { return mNames; }
    size_t GetNameCount() const { return mNames.size(); }
    str GetStrikedName() const { return mStruckName; }
    TVec3 GetHintLocation() const { return mHintLocation; }
    // The listed slot of the object the last hint showed (-1 before any hint), and whether
    // that object has been found since.
    int GetHintSlot() const { return mHintSlot; }
    bool IsHintedObjectFound() const { return mHintSlot >= 0 && mFound[mHintSlot]; }
    int GetRadius() const { return mHintRadius; }
    int GetTimeLimit() const { return mTimeLimit; }
    bool* GetFoundObjectFlagArray() { return mFound; }
    const int* GetListedIndexes() const { return mListedIndex; }

    bool IsZoomFinished() const { return mZoomFinished; }
    bool IsZoomRunning() const { return mZoomRunning; }
    bool IsLevelComplete() const { return mLevelComplete; }
    // All ten listed objects are found.
    bool AllFound() const;
    // The level was refused when read (see above).
    bool IsRefused() const { return mRefused; }
    // The ten objects and their found flags came from the saved game.
    bool IsResuming() const { return mResuming; }
    bool IsWinStarted() const { return mWinStarted; }

    std::vector<MarrowickImage>& GetObjects() { return mObjects; }
    const std::vector<std::unique_ptr<Backgroundlayer>>& GetLayers() const { return mLayers; }
    const std::vector<int>& GetCandidates() const { return mCandidates; }
    std::shared_ptr<TSound> GetMusic() const { return mMusic; }

private:
    // Checks the saved game's ten indexes against this level: in range, distinct and
    // objects to find. `why` says what is wrong.
    bool SavedChoiceUsable(const char** why) const;
    void MarkListed();
    size_t FirstStillLayer() const;
    // What the still picture shows; empty while the still part moves.
    std::vector<uint8_t> StillKey() const;
    void DrawStill();
    // The moving layers where the still picture lets them show, the picture over them, and
    // the picture alone (unblended: it is opaque there) everywhere else.
    void DrawOverStillPicture(size_t firstStill);

    bool mZoomFinished = false;
    bool mZoomRunning = false;
    std::shared_ptr<TSound> mMusic;
    bool mLevelComplete = false;
    std::vector<MarrowickImage> mObjects;
    std::list<str> mNames;
    str mStruckName;
    TVec3 mHintLocation;
    std::shared_ptr<TSound> mLevelEndSound;
    int mListedIndex[kListed] = {};
    bool mFound[kListed] = {};
    int mTimeLimit = 0;
    TLuaParticleSystem mWinEffect;
    TLuaParticleSystem mFoundEffect;
    int mCompletionClock = 0;
    TVec3 mFoundEffectPosition;
    bool mWinStarted = false;
    int mHintRadius = 0;
    int mHintSlot = -1;
    std::vector<std::unique_ptr<Backgroundlayer>> mLayers;

    str mLevelFile;
    std::vector<int> mCandidates;
    bool mRefused = false;
    bool mResuming = false;
    bool mChosen = false;
    TRandomPick mPick;
    THitTest mHitTest;
    std::shared_ptr<TTexture> mStillPicture;
    std::vector<uint8_t> mStillKey;
    // The box of the still picture's pixels that are not opaque.
    TURect mShowsThrough{0, 0, 0, 0};
    bool mUseStillPicture = true;
    bool mStillFailed = false;
};
