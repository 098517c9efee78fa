/*
 * Loads a room from its XML file, chooses ten objects to find or resumes a saved choice, and then
 * handles clicks, hints, the end of the level and drawing. LoadNewLevel settles the choice,
 * CreateHiddenObjectList turns it into names, and LoadNextAsset fetches the pictures step by step.
 * The slots of mListedIndex and mFound belong together and hold indexes into mObjects that count
 * while mChosen is set. BuildStillPicture, called outside a draw, keeps the unmoving part of the
 * room in a texture, which Draw uses as long as its key matches the room's state.
 */
#include "game/hiddenobject/level.h"

#include <algorithm>
#include <ctime>
#include <set>

#include "core/foundation/debug.h"
#include "core/foundation/random.h"
#include "core/foundation/xmlnode.h"
#include "core/render/renderer.h"
#include "core/render/sprite.h"
#include "core/render/texture.h"
#include "core/sound/sound.h"
#include "game/hiddenobject/backgroundlayer.h"
#include "game/hiddenobject/backgroundparallax.h"
#include "game/hiddenobject/levelselector.h"
#include "game/hiddenobject/savablegamedata.h"
#include "game/hiddenobject/sceneeffect.h"

// The generator is held by a shared pointer, so copies of the returned function go on with one
// sequence instead of repeating it.
TRandomPick TimeSeededPick() {
    auto random = std::make_shared<TRandom>();
    random->Seed(static_cast<unsigned>(time(nullptr)));
    return [random](int bound) {
        if (bound <= 1) return 0;
        int r = static_cast<int>(static_cast<double>(bound) * random->RandDouble());
        // Keeps the result inside 0 to bound - 1 even if the random number reaches 1. With bound
        // 10, 0.37 gives 3.
        return std::clamp(r, 0, bound - 1);
    };
}

// Draws without repeats by removing each number taken from a pool. With n = 4 and picks 1 and 1,
// the pool {0, 1, 2, 3} gives 1, then {0, 2, 3} gives 2. On false nothing is written to out.
bool GenerateRandomSequence(int* out, int count, int n, const TRandomPick& pick) {
    if (count < 0 || n < count) return false;
    TRandomPick source = pick ? pick : TimeSeededPick();
    std::vector<int> pool(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) pool[static_cast<size_t>(i)] = i;
    for (int i = 0; i < count; ++i) {
        const int left = n - i;
        // A pick supplied by the caller may return a number out of range, which would index past
        // the pool.
        const int r = std::clamp(source(left), 0, left - 1);
        out[i] = pool[static_cast<size_t>(r)];
        pool.erase(pool.begin() + r);
    }
    return true;
}


Level::Level() {
    InitSceneEffect(mWinEffect, "ParticleEffectsLibrary/win.lua");
    // Both effects are loaded here but switched off; OnTaskAnimate turns this one on at the end of
    // the level and OnMouseDown the other at a find.
    RunInEffect(mWinEffect, "globalDraw  = false;");
    InitSceneEffect(mFoundEffect, "ParticleEffectsLibrary/objFound.lua");
    RunInEffect(mFoundEffect, "display = false;");
    mLevelEndSound = GetSceneSound(kLevelEndSound, true, 1000);
    mLevelFile = LevelSelector::GetInstance()->GetLevelInfo();
}

Level::~Level() = default;

// Returns the number of pictures LoadNextAsset has to load. A level refused for its objects still
// returns its count, so mRefused, not the result, tells whether it can be played.
int Level::LoadNewLevel() {
    TXmlNode doc;
    doc.ParseFile(mLevelFile.c_str());
    TXmlNode* root = doc.GetChild("Level");
    // Emptied before the file is judged, so a refused file does not leave the objects of an
    // earlier level behind.
    mObjects.clear();
    mLayers.clear();
    mCandidates.clear();
    mNames.clear();
    if (!root) {
        WriteDbg("Level: \"%s\" cannot be read or has no Level element; the level is refused", mLevelFile.c_str());
        mRefused = true;
        return 0;
    }
    // What a damaged file still gives may miss objects or garble them, and a saved game's
    // object indexes would not fit the mended file: it is not played at all.
    if (!doc.GetDamage().empty()) {
        WriteDbg("Level: \"%s\" is damaged: %s; the level is refused", mLevelFile.c_str(), doc.GetDamage().c_str());
        mRefused = true;
        return 0;
    }
    const str music = root->GetChildContent("Music");
    if (!music.empty()) mMusic = GetSceneSound(music, false, 1001);

    if (TXmlNode* layers = root->GetChild("Backgroundlayer")) {
        str name;
        TXmlNode* child = nullptr;
        layers->ResetChildren();
        while (layers->GetNextChild(&name, &child)) {
            if (name != "BackgroundImage") continue;
            const str texture = child->GetChildContent("Texture");
            const float speed = child->GetChildContent("ParallaxSpeed").to_float();
            // A layer with speed 0 is a still one, and can become part of the kept picture if no
            // moving layer lies above it.
            if (speed != 0.0f) {
                auto layer = std::make_unique<BackGroundParallax>();
                layer->SetParallaxTexture(texture);
                layer->SetParallaxSpeed(speed);
                mLayers.push_back(std::move(layer));
            } else {
                auto layer = std::make_unique<Backgroundlayer>();
                layer->SetBGTexture(texture);
                mLayers.push_back(std::move(layer));
            }
        }
    }
    mTimeLimit = root->GetChildContent("LevelTime").to_int();

    if (TXmlNode* list = root->GetChild("HiddenObjectList")) {
        str name;
        TXmlNode* child = nullptr;
        list->ResetChildren();
        while (list->GetNextChild(&name, &child)) {
            if (name != "HiddenObject") continue;
            MarrowickImage image;
            const bool candidate = child->GetChildContent("IsHiddenObject") == "True";
            const str object = child->GetChildContent("Object");
            image.SetName(candidate ? SceneText(object) : object);
            image.SetLocation(child->GetChildContent("x").to_float(), child->GetChildContent("y").to_float());
            image.SetImagePath(child->GetChildContent("file"));
            image.SetScore(child->GetChildContent("PointScore").to_int());
            // Taken before the push, when the size is the index the object is about to get.
            if (candidate) mCandidates.push_back(static_cast<int>(mObjects.size()));
            // The order in the file is the drawing order, back to front; OnMouseDown relies on it
            // to find the topmost object.
            mObjects.push_back(image);
        }
    }

    mRefused = false;
    if (static_cast<int>(mCandidates.size()) < kListed) {
        WriteDbg("Level: \"%s\" has %d objects to find, fewer than %d; the level is refused", mLevelFile.c_str(),
                 static_cast<int>(mCandidates.size()), kListed);
        mRefused = true;
    } else {
        // Finding an object removes its name by text, so two alike would both leave the list at
        // one find. The names compared are those shown, after SceneText.
        std::set<str> seen;
        for (int index : mCandidates) {
            const str& shown = mObjects[static_cast<size_t>(index)].GetName();
            if (!seen.insert(shown).second) {
                WriteDbg("Level: \"%s\" has two objects to find named \"%s\"; the level is refused", mLevelFile.c_str(),
                         shown.c_str());
                mRefused = true;
                break;
            }
        }
    }
    // Must come after the checks, as it reads mRefused and draws from mCandidates; for a refused
    // level it clears the choice and the marks.
    RandomizeHitObjectIndex();
    // One loading step per picture: an object without one would hold the load screen for
    // ever.
    int pictures = 0;
    for (const MarrowickImage& image : mObjects) {
        if (image.HasImageToLoad()) ++pictures;
        else WriteDbg("Level: the object \"%s\" of \"%s\" has no picture", image.GetName().c_str(), mLevelFile.c_str());
    }
    return pictures;
}

// Checks that the saved slots hold ten different indexes of objects that can be found in this
// file. *why is set just when the answer is false.
bool Level::SavedChoiceUsable(const char** why) const {
    SavableGameData* saved = SavableGameData::GetInstance();
    std::set<int> seen;
    for (int slot = 0; slot < kListed; ++slot) {
        const int index = saved->GetHiddenObjectIndex(slot);
        if (index < 0 || index >= static_cast<int>(mObjects.size())) {
            *why = "an object index is out of range";
            return false;
        }
        if (!seen.insert(index).second) {
            *why = "an object is chosen twice";
            return false;
        }
        if (std::find(mCandidates.begin(), mCandidates.end(), index) == mCandidates.end()) {
            *why = "a chosen object is not one to find";
            return false;
        }
    }
    return true;
}

void Level::MarkListed() {
    // The marks are rebuilt from nothing, so objects of an earlier choice lose theirs. Call this
    // after a change to mListedIndex or mChosen.
    for (MarrowickImage& image : mObjects) image.SetListed(false);
    if (!mChosen) return;
    for (int slot = 0; slot < kListed; ++slot) mObjects[static_cast<size_t>(mListedIndex[slot])].SetListed(true);
}

// Ends in one of three ways: a refused level has no choice, a usable save sets mResuming, and
// otherwise ten objects are drawn and saved. When resuming, the slots are not filled yet;
// CreateHiddenObjectList copies them from the save and sets mChosen.
void Level::RandomizeHitObjectIndex() {
    mResuming = false;
    if (mRefused) {
        mChosen = false;
        MarkListed();
        return;
    }
    SavableGameData* saved = SavableGameData::GetInstance();
    if (saved->IsValid()) {
        const char* why = "";
        if (SavedChoiceUsable(&why)) {
            mResuming = true;
            int sum = 0;
            for (int slot = 0; slot < kListed; ++slot)
                if (saved->GetHiddenObjectStatus(slot))
                    sum += mObjects[static_cast<size_t>(saved->GetHiddenObjectIndex(slot))].GetScore();
            // The level score is raised to at least the worth of the objects already found: three
            // found at 100 each turn a saved 200 into 300, while a saved 350 stays.
            if (sum > saved->GetLevelScore()) saved->SetLevelScore(sum);
            return;
        }
        WriteDbg("Level: the saved choice of objects does not fit \"%s\" (%s); ten are chosen afresh",
                 mLevelFile.c_str(), why);
    }
    int positions[kListed];
    if (!mPick) mPick = TimeSeededPick();
    // Cannot fail here: a level with fewer than kListed candidates was refused above.
    GenerateRandomSequence(positions, kListed, static_cast<int>(mCandidates.size()), mPick);
    for (int slot = 0; slot < kListed; ++slot) {
        // The positions count within mCandidates and have to be turned into indexes into mObjects.
        mListedIndex[slot] = mCandidates[static_cast<size_t>(positions[slot])];
        mFound[slot] = false;
    }
    mChosen = true;
    MarkListed();
    // Saved at once, so that the save names these ten objects before the first find.
    OnLevelSave();
}

void Level::CreateHiddenObjectList() {
    mNames.clear();
    if (!mChosen && !mResuming) return;
    if (mResuming) {
        SavableGameData::GetInstance()->GetHiddenObjects(mListedIndex, mFound);
        mChosen = true;
        MarkListed();
    }
    for (int slot = 0; slot < kListed; ++slot) {
        MarrowickImage& image = mObjects[static_cast<size_t>(mListedIndex[slot])];
        // Found before the game was saved: inactive together with the found flag makes IsVisible
        // hide the picture.
        if (mFound[slot]) image.SetState(MarrowickImage::kInactive);
        // When resuming, found names are listed too, which gives one name per slot in slot order.
        // Hud::HorizontalTextLineUp needs that to match names with found flags by position.
        if (mResuming || !mFound[slot]) mNames.push_back(image.GetName());
    }
}

// Goes through the objects from the start and stops at the first whose LoadImage returns true, so
// one call does one loading step. False means that no object had a step left.
bool Level::LoadNextAsset() {
    for (size_t i = 0; i < mObjects.size(); ++i) {
        if (!mObjects[i].LoadImage()) continue;
        if (i + 1 == mObjects.size() && mMusic) mMusic->Play(true);
        return true;
    }
    return false;
}

// Returns true once, in the step that starts the win effect; mWinStarted keeps later steps from
// starting it again.
bool Level::OnTaskAnimate(unsigned dt) {
    mWinEffect.Update(static_cast<int>(dt));
    mFoundEffect.Update(static_cast<int>(dt));
    for (auto& layer : mLayers) layer->OnTaskAnimate(dt);
    if (!mChosen) return false;
    for (int slot = 0; slot < kListed; ++slot) {
        MarrowickImage& image = mObjects[static_cast<size_t>(mListedIndex[slot])];
        image.UpdateSpecialEffects(static_cast<int>(dt));
        if (image.IsTransient()) {
            // True from ZoomHiddenObject ends the zoom. If several objects are zooming, the one in
            // the highest slot decides both flags.
            if (image.ZoomHiddenObject(dt)) {
                mZoomFinished = true;
                mZoomRunning = false;
            } else {
                mZoomRunning = true;
                mZoomFinished = false;
            }
        }
    }
    // The end is the ten found flags, never the names list: two objects sharing a name
    // empty the list before the last of them is found.
    if (AllFound()) {
        mLevelComplete = true;
        mCompletionClock += static_cast<int>(dt);
        // The win effect waits until more than 2000 ms have been counted: in steps of 16 ms, step
        // 125 reaches exactly 2000 and step 126 starts it.
        if (mCompletionClock > 2000 && !mWinStarted) {
            PlaySceneSound(mLevelEndSound);
            RunInEffect(mWinEffect, "globalDraw  = true;");
            mWinStarted = true;
            return true;
        }
    }
    return false;
}

bool Level::AllFound() const {
    return mChosen && std::all_of(mFound, mFound + kListed, [](bool f) { return f; });
}

// A found object stays visible until its picture has turned inactive, so its way out can still be
// seen. Objects in no slot are visible throughout.
bool Level::IsVisible(int object) const {
    if (!mChosen) return true;
    for (int slot = 0; slot < kListed; ++slot)
        if (mListedIndex[slot] == object && mFound[slot] && mObjects[static_cast<size_t>(object)].IsInactive())
            return false;
    return true;
}

// Returns the index after the last moving layer, or 0 if none moves. For moving, still, moving,
// still it is 3: the still layer between the moving ones has to be drawn with them to keep the
// order.
size_t Level::FirstStillLayer() const {
    size_t first = 0;
    for (size_t i = 0; i < mLayers.size(); ++i)
        if (mLayers[i]->Moves()) first = i + 1;
    return first;
}

// One byte for each still layer and each object, telling whether it is drawn. Equal keys mean that
// the kept picture still fits; an empty key means that the room cannot be kept in a picture now.
std::vector<uint8_t> Level::StillKey() const {
    // Marked objects are multiplied into what lies under them: no picture of their own.
    if (LevelSelector::GetInstance()->IsMarkedObjects()) return {};
    std::vector<uint8_t> key;
    key.reserve(mLayers.size() + mObjects.size() + 1);
    key.push_back(1);  // an empty room still has a picture
    for (size_t i = FirstStillLayer(); i < mLayers.size(); ++i) key.push_back(mLayers[i]->GetSprite() ? 1 : 0);
    for (size_t i = 0; i < mObjects.size(); ++i) {
        const MarrowickImage& image = mObjects[i];
        // These change from frame to frame, so a kept picture would be out of date at once.
        if (image.IsTransient() || image.IsHighlighted()) return {};
        // Repeats the conditions by which DrawStill skips an object; a change to one has to be
        // made in the other, or an outdated picture would pass as current.
        const bool drawn = image.GetSprite() && IsVisible(static_cast<int>(i)) && !(image.IsInactive() && image.IsFound());
        key.push_back(drawn ? 1 : 0);
    }
    return key;
}

void Level::DrawStill() {
    for (size_t i = FirstStillLayer(); i < mLayers.size(); ++i) mLayers[i]->Draw();
    TRenderer* renderer = TRenderer::GetInstance();
    const bool marked = LevelSelector::GetInstance()->IsMarkedObjects();
    for (size_t i = 0; i < mObjects.size(); ++i) {
        if (!IsVisible(static_cast<int>(i))) continue;
        MarrowickImage& image = mObjects[i];
        // A found picture that has gone is never drawn, whatever its slot says.
        if (image.IsInactive() && image.IsFound()) continue;
        const bool mark = marked && image.IsListed();
        // The blend mode belongs to the renderer, so it is set back right after the object;
        // otherwise the next ones would be multiplied too.
        if (mark) renderer->SetBlendMode(TRenderer::kBlendMultiply);
        image.Draw();
        if (mark) renderer->SetBlendMode(TRenderer::kBlendNormal);
    }
    // Objects in transition are drawn once more after the others, so that nothing covers them.
    for (MarrowickImage& image : mObjects)
        if (image.IsTransient()) image.Draw();
}

bool Level::StillPictureCurrent() const {
    // A clip must be in force because DrawOverStillPicture cuts its parts to the renderer's
    // current clipping rectangle.
    return mUseStillPicture && mStillPicture && !mStillKey.empty() &&
           TRenderer::GetInstance()->ClipStackDepth() > 0 && mStillKey == StillKey();
}

// False means that the whole room may change. True gives the area that can, which is empty when no
// layer moves; otherwise it is the box where moving layers show through the kept picture.
bool Level::GetChangingArea(TRect* area) const {
    if (!mUseStillPicture || !mStillPicture || mStillKey.empty() || mStillKey != StillKey()) return false;
    // Particles are drawn over the room and are not bound to the box.
    if (EffectHasParticles(mFoundEffect) || EffectHasParticles(mWinEffect)) return false;
    *area = TRect(0, 0, 0, 0);
    if (FirstStillLayer() == 0) return true;
    const TURect& box = mShowsThrough;
    *area = TRect(static_cast<int>(box.left), static_cast<int>(box.top), static_cast<int>(box.right),
                  static_cast<int>(box.bottom));
    return true;
}

namespace {
// The box of the pixels of a picture that are not opaque (all of it when it cannot be read).
TURect NotOpaqueBox(TTexture& picture, unsigned width, unsigned height) {
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    if (!picture.Lock(&pixels, &pitch)) return TURect(0, 0, width, height);
    // The box starts inside out, so a picture without such a pixel ends with right at 0 and gives
    // the empty box. Right and bottom are exclusive: a single pixel at 5, 7 gives 5, 7, 6, 8.
    unsigned left = width, top = height, right = 0, bottom = 0;
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
            if (pixels[static_cast<size_t>(y) * pitch + x].Alpha() != 255) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
    picture.Unlock();
    return right > left ? TURect(left, top, right, bottom) : TURect(0, 0, 0, 0);
}
}  // namespace

// Returns true when a picture fitting the current key exists, building it if needed. It draws into
// a texture of its own and therefore refuses to work during a draw. A failure is remembered, so
// the attempt is not repeated each frame.
bool Level::BuildStillPicture() {
    if (!mUseStillPicture || mStillFailed) return false;
    std::vector<uint8_t> key = StillKey();
    if (key.empty()) return false;
    if (mStillPicture && key == mStillKey) return true;
    TRenderer* renderer = TRenderer::GetInstance();
    if (renderer->InDraw()) return false;
    // Cleared before the drawing and set again at the end, so a picture that was not completed
    // does not count as current.
    mStillKey.clear();
    if (!mStillPicture) mStillPicture = TTexture::Create(kRoomWidth, kRoomHeight, true);
    if (!mStillPicture || !renderer->BeginRenderTarget(mStillPicture, TRenderer::kTargetLayer)) {
        WriteDbg("Level: the room's still part cannot be kept in a picture; the room is drawn whole each frame");
        mStillFailed = true;
        mStillPicture.reset();
        return false;
    }
    const bool clipped = renderer->ClipStackDepth() > 0;
    const TURect clip = renderer->GetClippingRectangle();
    // The clip in force may cover part of the room; without the full rectangle the rest would be
    // missing from the picture. The old clip is put back before the target ends.
    renderer->SetClippingRectangle(TURect(0, 0, kRoomWidth, kRoomHeight));
    {
        TBegin2d pass;
        renderer->SetBlendMode(TRenderer::kBlendNormal);
        DrawStill();
    }
    if (clipped) renderer->SetClippingRectangle(clip);
    renderer->EndRenderTarget();
    mShowsThrough = NotOpaqueBox(*mStillPicture, kRoomWidth, kRoomHeight);
    mStillKey = std::move(key);
    return true;
}

// Splits the room into the box where the picture is not fully opaque and four strips around it. In
// the box the moving layers are drawn first and the picture is blended over them; in the strips it
// hides them, so it is copied without blending and they are not drawn.
void Level::DrawOverStillPicture(size_t firstStill) {
    TRenderer* renderer = TRenderer::GetInstance();
    const TURect clip = renderer->GetClippingRectangle();
    auto part = [&](unsigned l, unsigned t, unsigned r, unsigned b, bool showsThrough) {
        // The part is cut to the current clip. The sides are unsigned, so an empty cut is found by
        // comparing them; a subtraction would wrap round.
        const TURect cut(std::max(l, clip.left), std::max(t, clip.top), std::min(r, clip.right), std::min(b, clip.bottom));
        if (cut.left >= cut.right || cut.top >= cut.bottom) return;
        renderer->PushClippingRectangle(cut);
        if (showsThrough)
            for (size_t i = 0; i < firstStill; ++i) mLayers[i]->Draw();
        renderer->SetBlendMode(showsThrough ? TRenderer::kBlendPremultiplied : TRenderer::kBlendOpaque);
        mStillPicture->DrawSprite(kRoomWidth / 2.0f, kRoomHeight / 2.0f, 1.0f, 1.0f, 0.0f, 0);
        renderer->SetBlendMode(TRenderer::kBlendNormal);
        renderer->PopClippingRectangle();
    };
    const TURect& box = mShowsThrough;
    part(box.left, box.top, box.right, box.bottom, true);
    // Above and below take the full width, left and right just the rows of the box, so no pixel is
    // drawn twice. With the empty box 0, 0, 0, 0 the strip below covers the whole room and the
    // other parts are skipped.
    part(0, 0, kRoomWidth, box.top, false);
    part(0, box.bottom, kRoomWidth, kRoomHeight, false);
    part(0, box.top, box.left, box.bottom, false);
    part(box.right, box.top, kRoomWidth, box.bottom, false);
}

void Level::Draw() {
    const size_t firstStill = FirstStillLayer();
    if (StillPictureCurrent()) {
        DrawOverStillPicture(firstStill);
    } else {
        for (size_t i = 0; i < firstStill; ++i) mLayers[i]->Draw();
        DrawStill();
    }
    mFoundEffect.Draw(mFoundEffectPosition);
    mWinEffect.Draw(TVec3(430, 300, 0));
}

// Searches from the last object drawn to the first, so the topmost one under the pointer counts.
// If that one is not listed the click fails, even with a listed object beneath it. *points is
// written just for a find.
bool Level::OnMouseDown(const TPoint& point, int* points) {
    int hit = -1;
    for (int i = static_cast<int>(mObjects.size()) - 1; i >= 0; --i) {
        const MarrowickImage& image = mObjects[static_cast<size_t>(i)];
        // A supplied hit test is asked about the place alone, so found and inactive objects are
        // sorted out here.
        const bool clicked = mHitTest ? (!image.IsFound() && !image.IsInactive() && mHitTest(image, point))
                                      : image.IsClicked(point);
        if (clicked) {
            hit = i;
            break;
        }
    }
    if (hit < 0) return false;
    MarrowickImage& image = mObjects[static_cast<size_t>(hit)];
    if (!image.IsListed() || !mChosen) return false;
    for (int slot = 0; slot < kListed; ++slot)
        if (mListedIndex[slot] == hit) mFound[slot] = true;

    const TDrawSpec spec = image.GetLocation();
    mFoundEffectPosition = TVec3(spec.mMatrix.m[2][0], spec.mMatrix.m[2][1], 0);
    const TRect rect = image.GetRect();
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    RunInEffect(mFoundEffect, "display = true;");
    // The particles are spread over the object's size around its centre: 40 by 30 gives -20, -15
    // to 20, 15.
    RunInEffect(mFoundEffect,
                str::getFormatted("pPosition:Init( fRange(Vec2(%d,%d),Vec2(%d,%d)));", -w / 2, -h / 2, w / 2, h / 2));

    const str name = image.GetName();
    mNames.remove(name);
    mStruckName = name;
    // After the flag is set, so that the save holds this find.
    OnLevelSave();
    image.Found();
    if (points) *points = image.GetScore();
    return true;
}

// Picks among the slots not found yet: with 2, 5 and 9 open, a pick of 1 takes slot 5. With none
// open, the slot, place and radius of the last hint stay.
void Level::GenerateHintObject() {
    if (!mChosen) return;
    std::vector<int> open;
    for (int slot = 0; slot < kListed; ++slot)
        if (!mFound[slot]) open.push_back(slot);
    if (open.empty()) return;
    if (!mPick) mPick = TimeSeededPick();
    const int n = static_cast<int>(open.size());
    const int slot = open[static_cast<size_t>(std::clamp(mPick(n), 0, n - 1))];
    MarrowickImage& image = mObjects[static_cast<size_t>(mListedIndex[slot])];
    mHintSlot = slot;
    image.ActivateSpecialEffects();
    const TDrawSpec spec = image.GetLocation();
    mHintLocation = TVec3(spec.mMatrix.m[2][0], spec.mMatrix.m[2][1], 1);
    const TRect rect = image.GetRect();
    // Half the longer side: an object of 60 by 40 gets a radius of 30.
    mHintRadius = std::max(rect.right - rect.left, rect.bottom - rect.top) / 2;
}

// Replaces the choice by ten candidates that follow each other in the file, all unfound, and lists
// their names. Nothing is saved here, and fewer than ten candidates leave the old choice as it
// was.
void Level::GenerateGroupedObjectsOnly(int first) {
    const int n = static_cast<int>(mCandidates.size());
    if (n < kListed) return;
    if (first == 30 && n < 40) first = n - kListed;
    // A start too near the end moves back until ten fit: with 34 candidates, 30 becomes 24 and the
    // slots take 24 to 33.
    first = std::clamp(first, 0, n - kListed);
    for (int slot = 0; slot < kListed; ++slot) {
        mListedIndex[slot] = mCandidates[static_cast<size_t>(first + slot)];
        mFound[slot] = false;
    }
    mChosen = true;
    mResuming = false;
    MarkListed();
    mNames.clear();
    for (int slot = 0; slot < kListed; ++slot) mNames.push_back(mObjects[static_cast<size_t>(mListedIndex[slot])].GetName());
}

// Resets the pictures named by the save, not those in mListedIndex, so it has to run while the
// save still holds the objects meant. The found flags and the names list are left alone.
void Level::ResetObjects() {
    SavableGameData* saved = SavableGameData::GetInstance();
    for (int slot = 0; slot < kListed; ++slot) {
        const int index = saved->GetHiddenObjectIndex(slot);
        // The save may belong to another file, so its indexes are checked before use.
        if (index >= 0 && index < static_cast<int>(mObjects.size())) mObjects[static_cast<size_t>(index)].Reset();
    }
    mLevelComplete = false;
    mCompletionClock = 0;
    mWinStarted = false;
    mZoomRunning = mZoomFinished = false;
}

void Level::OnLevelSave() {
    // Without a choice the slots hold no valid indexes, and saving them would overwrite the stored
    // choice.
    if (!mChosen) return;
    SavableGameData* saved = SavableGameData::GetInstance();
    saved->SetHiddenObjects(mListedIndex, mFound);
    saved->SaveGame();
}
