/*
 * Runs a picture story from two sides: script messages page the sequence or end it, while the
 * animation task turns clock time into steps for the sequence and the fader. The fader's finished
 * phases are the signal to start the music and set the buttons. The sequence's hidden flag, set by
 * OnSkip, marks that the story is leaving and holds back both reactions from then on.
 */
#include "game/shell/storyscreen.h"

#include "core/foundation/debug.h"
#include "core/foundation/task.h"
#include "core/foundation/xmlnode.h"
#include "core/platform/gamestate.h"
#include "core/platform/platform.h"
#include "core/render/renderer.h"
#include "core/sound/sound.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "game/hiddenobject/levelselector.h"
#include "game/hiddenobject/savablegamedata.h"
#include "game/shell/alphaswipe.h"
#include "game/shell/screenfader.h"

namespace {
const char* const kButtons[] = {"skip", "prev", "3buttonholder", "2buttonholder", "1buttonholder", "next", "lastprev"};
}

TWindow* StoryScreenDynamicCreate() { return new StoryScreen(); }
TClassId StoryScreen::ClassId() { return KX_CLASS_ID_OF(StoryScreenDynamicCreate); }

StoryScreen::StoryFile StoryScreen::ReadStoryFile(const str& name) {
    StoryFile story;
    TXmlNode root;
    root.ParseFile(name.c_str());
    // The parse result is not tested itself; a root without children counts as a file with no
    // story.
    TXmlNode* node = root.HasChildren() ? root.GetChild("Story") : nullptr;
    if (!node) {
        WriteDbg("StoryScreen: \"%s\" has no Story; the story has no pictures\n", name.c_str());
        return story;
    }
    story.count = node->GetChildContent("Count").to_int();
    // A negative count becomes 0, which SendGameMessage treats as a story that ends on the first
    // "next".
    if (story.count < 0) story.count = 0;
    str file = node->GetChildContent("Music");
    if (!file.empty()) story.music = file;
    return story;
}

StoryScreen::StoryScreen() {
    if (TGameState* state = TGameState::GetInstance()) state->SetState("++PlayedSimpleGame", 0);
    TPlatform::SetConfig("vsync", "1");
    str info = LevelSelector::GetInstance()->GetLevelInfo();
    // The information text is a bare prefix with no separator added: "a/b" reads "a/bstory.xml".
    StoryFile story = ReadStoryFile(str::getFormatted("%sstory.xml", info.c_str()));
    auto* swipe = new AlphaSwipe();
    swipe->LoadSequence(info.c_str(), story.count);
    sequence = swipe;
    lastTime = 0;
    ScreenFader::GetInstance()->TriggerDecreasingAlpha();
    music = TSound::Get(story.music, false, 1001);
    if (!music) WriteDbg("StoryScreen: music \"%s\" not found\n", story.music.c_str());
}

StoryScreen::~StoryScreen() {
    // The screen owns the sequence through a raw pointer, so it must be freed here.
    delete sequence;
    if (music) music->Kill();
}

void StoryScreen::Init(TWindowStyle& style) {
    TWindow::Init(style);
    mGlobals.Bind("SendGameMessage", this, &StoryScreen::SendGameMessage);
    StartWindowAnimation(0, false, false, false);
    if (TModalWindow* modal = FindParentModal()) modal->SetDefaultFocus(this);
}

void StoryScreen::PostChildrenInit(TWindowStyle& style) {
    // These stay off until the first fader phase completes and OnTaskAnimate calls UpdateUI.
    for (const char* name : {"skip", "prev", "3buttonholder", "2buttonholder", "1buttonholder", "next"})
        Enable(name, false);
    TWindow::PostChildrenInit(style);
}

void StoryScreen::Enable(const char* name, bool on) {
    TWindow* button = GetChildWindow(name, -1);
    // A layout may lack a button; the request is then ignored.
    if (!button) return;
    uint32_t flags = button->GetFlags();
    button->SetFlags(on ? flags | kWindowEnabled : flags & ~static_cast<uint32_t>(kWindowEnabled));
}

void StoryScreen::SendGameMessage(str message) {
    if (message == "skip") {
        OnSkip();
    } else if (message == "next") {
        // A story without pictures has nothing to page: it ends at once.
        if (sequence->Count() == 0 || sequence->Activate()) {
            OnSkip();
        } else {
            WriteDbg("StoryScreen: page %d of %d", sequence->next + 1, sequence->Count());
            UpdateUI();
        }
    } else if (message == "previous") {
        // The result picks the layout: true gives "prev" and the three-button holder, false the
        // two-button holder without "prev". Stepping back leaves the last picture, so "skip"
        // returns and "lastprev" goes.
        bool middle = sequence->MoveToPreviousTexture();
        Enable("skip", true);
        Enable("prev", middle);
        Enable("3buttonholder", middle);
        Enable("2buttonholder", !middle);
        Enable("1buttonholder", false);
        Enable("next", true);
        Enable("lastprev", false);
    }
}

void StoryScreen::UpdateUI() {
    // An empty story counts as being on its last picture, so "skip" is off and "next" ends it.
    bool last = sequence->Count() == 0 || sequence->IsLastFrame();
    bool previous = sequence->PreviousFrameAvailable();
    Enable("skip", !last);
    Enable("prev", !last && previous);
    Enable("3buttonholder", !last && previous);
    // Exactly one holder is on. First of several pictures (last false, previous false): two
    // buttons; a middle one (false, true): three; the last (true, true): two; a single picture
    // (true, false): one.
    Enable("2buttonholder", last == previous);
    Enable("1buttonholder", last && !previous);
    Enable("next", true);
    // The last picture's own "previous": never offered on the other pictures.
    Enable("lastprev", last && previous);
}

void StoryScreen::OnSkip() {
    ScreenFader* fader = ScreenFader::GetInstance();
    fader->SetData("next");
    fader->TriggerIncreasingAlpha();
    // Must be set before the fade-out completes, or OnTaskAnimate would turn the buttons on again.
    sequence->hidden = true;
    for (const char* name : kButtons) Enable(name, false);
    // The game is saved as the fade-out begins, not when it ends.
    SavableGameData::GetInstance()->SaveGame();
}

void StoryScreen::Draw() {
    TBegin2d pass;
    sequence->Draw();
    ScreenFader::GetInstance()->Draw();
}

bool StoryScreen::OnTaskAnimate() {
    if (TWindowManager* wm = TWindowManager::GetInstance()) wm->InvalidateScreen();
    TAnimTask* task = GetWindowAnim();
    int now = task && task->GetClock() ? static_cast<int>(task->GetClock()->GetTime()) : 0;
    // The first step only takes the time, giving a dt of 0. With a clock at 84000 and then 84016,
    // the steps are 0 and 16, not a jump of 84000.
    if (!haveTime) {
        lastTime = now;
        haveTime = true;
    }
    int dt = now - lastTime;
    lastTime = now;
    sequence->Update(dt);
    if (ScreenFader::GetInstance()->Update(dt)) {
        // The music starts with the end of the fade-in, once: the fade-out that leaves the
        // story also completes a phase, and must not start it a second time.
        if (music && !sequence->hidden && !mPlaying) mPlaying = music->Play(true);
        if (!sequence->hidden) UpdateUI();
    }
    return true;
}
