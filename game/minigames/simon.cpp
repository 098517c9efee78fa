/*
 * Plays a growing sequence of notes, lets the player repeat it and pays hints at the milestone.
 * OnTaskAnimate drives it: it steps the dialogs, then the current turn, which goes from
 * introduction to computer, player and feedback, then back to computer with one more note. The
 * turns share position, which counts notes played in the computer's turn and notes clicked in the
 * player's, so it has to be 0 whenever a turn begins. A wrong note leads through Reset to a new
 * sequence.
 */
#include "game/minigames/simon.h"

#include "core/foundation/debug.h"
#include "core/foundation/xmlnode.h"
#include "core/platform/event.h"
#include "core/platform/gamestate.h"
#include "core/platform/platform.h"
#include "core/render/renderer.h"
#include "core/render/texture.h"
#include "core/sound/sound.h"
#include "core/text/textgraphic.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "game/shell/gametext.h"
#include "game/shell/screenfader.h"

namespace {

MiniGameRandom gTestRandom;
const char kCursor[] = "HiddenObject/UI/Cursor/cursor";
const char kCursorPng[] = "HiddenObject/UI/Cursor/cursor.png";
const char kThumb[] = "HiddenObject/UI/Cursor/thumb.png";
const TColor kRoundColour(0.8f, 0.77f, 0.71f, 1);

TWindow* SimonDynamicCreate() { return new Simon(); }

}  // namespace

TClassId Simon::ClassId() { return KX_CLASS_ID_OF(SimonDynamicCreate); }

void RegisterSimon(TWindowManager& wm) { wm.AddWindowType("SimonWindow", Simon::ClassId()); }

void Simon::SetRandomForTests(MiniGameRandom random) { gTestRandom = std::move(random); }

void Simon::SetCursor(const char* name, int hotX, int hotY) {
    if (TPlatform* platform = TPlatform::GetInstance()) platform->SetCursor(TTexture::Get(name, 0), TPoint(hotX, hotY), true);
}

Simon::Simon() : MiniGameScreen("simon", "HiddenObject/Script/simonhelp.lua", "simonhint") {
    if (TGameState* state = TGameState::GetInstance()) state->SetState("++PlayedSimpleGame", 0);
    TPlatform::SetConfig("vsync", "1");
    SetCursor(kCursor, 1, 1);
    hintLabel = TTextGraphic::Create("0", 500, 100, 0, ResultPanel::kFont, 26, TColor(0, 0, 0, 1));
    roundsWord = TTextGraphic::Create("", 500, 100, 0, ResultPanel::kFont, 30, kRoundColour);
    panel.Init();
    ReadXml();
    ScreenFader::GetInstance()->TriggerDecreasingAlpha();
    failureWindow.Init("", "Simon/UI/dialog", "Simon/Script/simonfailuremessage.lua");
    failureWindow.SetCentre(400, 300);  // where its MiniGameDialog lies
}

Simon::~Simon() {
    TTextGraphic::Destroy(hintLabel);
    TTextGraphic::Destroy(roundsWord);
    buttons.clear();
    // Puts the plain cursor back, since the screen may end while the thumb is showing.
    if (TPlatform* platform = TPlatform::GetInstance())
        platform->SetCursor(TTexture::GetSimple(kCursor), TPoint(1, 1), true);
}

void Simon::ReadXml() {
    TXmlNode common;
    common.ParseFile("common.xml");
    TXmlNode* top = common.GetChild("common");
    TXmlNode* node = top ? top->GetChild("Simon") : nullptr;
    const int base = node ? node->GetChildContent("HintMilestone").to_int() : 0;
    milestoneOffset = node ? node->GetChildContent("HintMilestoneOffset").to_int() : 0;
    milestone = SimonSequence::Milestone(base, milestoneOffset, MiniGameInstanceIndex());
    if (milestone < 1) {
        // No milestone would never end the game: one repeated note ends it.
        WriteDbg("Simon: common.xml gives a milestone of %d; playing to 1", milestone);
        milestone = 1;
    }
}

void Simon::Init(TWindowStyle& style) {
    TWindow::Init(style);
    BindScript("IsWindowActive", true);
    StartWindowAnimation(0, false, false, false);
    if (TModalWindow* modal = FindParentModal()) modal->SetDefaultFocus(this);
    // The order counts: AddRandomIndex chooses among the buttons LoadAssets has made, and
    // EffectLua does nothing while the effect has no script, so the effect is initialised before
    // it.
    LoadAssets();
    AddRandomIndex();
    if (!effect.Init("ParticleEffectsLibrary/representation.lua")) WriteDbg("Simon: no milestone effect");
    EffectLua(effect, "isDis  = false;");
    WriteDbg("Simon: %zu buttons, milestone %d", buttons.size(), milestone);
}

void Simon::LoadAssets() {
    TXmlNode settings;
    settings.ParseFile("settings.xml");
    TXmlNode* top = settings.GetChild("settings");
    TXmlNode* node = top ? top->GetChild("Simon") : nullptr;
    if (node) {
        // The walk starts at the first child. The order in which the buttons are added gives them
        // the numbers that the sequence stores.
        node->ResetChildren();
        TXmlNode* child = nullptr;
        while (node->GetNextChild(nullptr, &child)) {
            if (!child->HasChildren()) continue;  // a comment or an empty element is no button
            auto button = std::make_unique<MusicalButton>();
            button->Load(child->GetChildContent("Normal"), child->GetChildContent("Active"),
                         child->GetChildContent("RotationClockWise"), child->GetChildContent("RotationAntiClockWise"),
                         child->GetChildContent("Sound"), child->GetChildContent("x").to_float(),
                         child->GetChildContent("y").to_float(), child->GetChildContent("x1").to_float(),
                         child->GetChildContent("y1").to_float());
            WriteDbg("Simon: button %zu at (%d, %d)", buttons.size(), static_cast<int>(button->x),
                     static_cast<int>(button->y));
            buttons.push_back(std::move(button));
        }
    }
    if (buttons.empty()) WriteDbg("Simon: settings.xml defines no buttons; there is nothing to play");
    framePicture = TTexture::Get("Simon/UI/frame", 0);
    handPicture = TTexture::Get("Simon/Image/hand", 0);
    feedbackSound = TSound::Get("Mastermind/Sound/win.ogg", false, 1000);
    completeSound = TSound::Get("Simon/Sound/SequenceComplete.ogg", false, 1000);
    gameOverSound = TSound::Get("Simon/Sound/GameOver.ogg", false, 1000);
}

void Simon::AddRandomIndex() {
    const int count = static_cast<int>(buttons.size());
    // A random source set by a test wins over developer mode, so a test gets its own notes in
    // either mode.
    if (gTestRandom) {
        sequence.AddRandomIndex(gTestRandom, count);
    } else if (MiniGameDeveloperMode()) {
        // The buttons in their order, so that a check can play along.
        const int next = count ? static_cast<int>(sequence.sequence.size()) % count : 0;
        sequence.AddRandomIndex([next, count] { return (next + 0.5) / count; }, count);
    } else {
        // Each note gets a newly seeded generator. The wall clock still varies the seed when
        // AnimNow gives 0.
        sequence.AddRandomIndex(MakeSeededRandom(AnimNow() ^ static_cast<unsigned>(time(nullptr))), count);
    }
}

// Starts over with a single new note. The milestone and the hints already paid stay; only the
// panel's own tally is cleared.
void Simon::Reset() {
    EffectLua(effect, "isDis  = false;");
    turn = kIntroduction;
    sequence.sequence.clear();
    sequence.input.clear();
    AddRandomIndex();
    advancing = true;
    // 0 marks the time as unset: the next frame takes its own time as the start, so its step is 0
    // and not a jump.
    lastTime = 0;
    phaseTime = 0;
    position = 0;
    roundText = "0";
    panel.hintsEarned = 0;
    panel.Deactivate();
    SetAllIdle();
}

void Simon::SetAllIdle() {
    for (auto& button : buttons) button->SetIdle();
}

void Simon::PlayButton(int index) {
    if (index >= 0 && index < static_cast<int>(buttons.size())) buttons[index]->Play();
}

bool Simon::OnKeyDown(char key, unsigned int) {
    if (key == TEvent::kEscape && !panel.IsActive()) SendGameMessage("pause");
    return false;
}

// Picks the cursor by turn, so that the thumb goes with the time in which clicks count.
void Simon::OnSetFocus(TWindow*) { SetCursor(turn == kPlayer ? kThumb : kCursorPng, 12, 2); }

void Simon::SendGameMessage(str message) {
    if (message == "activateSkip") {
        skipWindow.Activate();
    } else if (message == "quit") {
        SaveOnQuit();
    } else if (message == "unpause") {
        if (paused) paused = false;
    } else if (message == "pause") {
        if (panel.IsActive()) return;
        // A pause that arrives while the paused flag is set opens no zoom; in both cases the flag
        // ends up false.
        if (!pauseWindow.IsActive() && !paused) {
            SetCursor(kCursorPng, 12, 2);
            pauseWindow.Activate();
        }
        paused = false;
    } else if (message == "retry") {
        Reset();
    } else if (message == "ok") {
        Leave();
    } else if (message == "skip") {
        ShowChildren({"statistics_ok", "pause", "skip", "simonhint"}, false);
        Leave();
        SetPauseScreenDisabled(true);
    } else if (message == "continue") {
        // Keeps the sequence and drops only the player's input, so the same notes are played again
        // from the first. "retry" draws a new sequence instead.
        sequence.input.clear();
        position = 0;
        turn = kIntroduction;
        SetAllIdle();
    } else if (message == "simplepause") {
        if (!panel.IsActive()) paused = true;
    } else if (message == "resume") {
        StartWindowAnimation(0, true, true, false);
    }
}

bool Simon::OnTaskAnimate() {
    ShowTutorial("simon_tutorials");
    TWindowManager::GetInstance()->InvalidateScreen();
    // OnSuccess opens the panel with the turn already set to the computer's and no note started;
    // this halts the game behind the panel until Reset.
    if (panel.IsActive()) advancing = false;
    const uint32_t now = AnimNow();
    if (lastTime == 0) lastTime = now;
    const uint32_t dt = now - lastTime;
    if (panel.Update(static_cast<float>(dt))) {
        WriteDbg("Simon: result panel shown");
        EnableButtons();
    }
    // The zooms and the fader are stepped before the test of advancing, so they still move while
    // the game stands.
    pauseWindow.Update(static_cast<int>(dt));
    skipWindow.Update(static_cast<int>(dt));
    helpWindow.Update(static_cast<int>(dt));
    failureWindow.Update(static_cast<int>(dt));
    if (ScreenFader::GetInstance()->Update(static_cast<int>(dt))) ShowChildren({"skip", "pause", "simonhint"}, true);
    if (!advancing) return true;
    effect.Update(static_cast<int>(dt));
    for (auto& button : buttons) button->UpdateRotation(static_cast<int>(dt));
    lastTime = now;
    switch (turn) {
    case kIntroduction:
        UpdateIntroduction(dt);
        break;
    case kComputer:
        UpdateComputerTurn(dt);
        break;
    case kPlayer:
        UpdateUserTurn(dt);
        break;
    default:
        UpdateFeedBack(dt);
        break;
    }
    return true;
}

void Simon::UpdateIntroduction(uint32_t dt) {
    phaseTime += dt / 1000.0f;
    if (phaseTime < 2.0f) return;
    // Cleared even when the sequence is empty, so the check then simply comes round every two
    // seconds.
    phaseTime = 0;
    if (sequence.sequence.empty()) return;  // no buttons: nothing to play
    turn = kComputer;
    PlayButton(sequence.sequence[0]);
}

void Simon::UpdateComputerTurn(uint32_t dt) {
    const auto& notes = sequence.sequence;
    if (position >= static_cast<int>(notes.size())) return;
    const int index = notes[position];
    // The bounds test comes first because it protects the array access. Update gives true only
    // after the note and its rest, so the same button twice in a row is heard as two notes.
    if (index >= static_cast<int>(buttons.size()) || !buttons[index]->Update(static_cast<int>(dt))) return;
    // For notes 2, 0: the end of button 2 moves position to 1 and starts button 0, whose end sets
    // position back to 0 and hands over to the player.
    ++position;
    if (position < static_cast<int>(notes.size())) {
        PlayButton(notes[position]);
        EffectLua(effect, "isDis = false;");
    } else {
        position = 0;
        SetCursor(kThumb, 12, 2);
        turn = kPlayer;
        WriteDbg("Simon: your turn, %zu notes", notes.size());
    }
}

void Simon::UpdateUserTurn(uint32_t dt) {
    // Update has to stand left of the &&, so that buttons advance whatever position is. With 3
    // notes, position reaches 3 at the last click, and the next button to finish its rest ends the
    // round. The loop then stops, as OnFeedBack has made every button idle.
    for (auto& button : buttons)
        if (button->Update(static_cast<int>(dt)) && position == static_cast<int>(sequence.sequence.size())) {
            OnFeedBack();
            break;
        }
}

void Simon::UpdateFeedBack(uint32_t dt) {
    phaseTime += dt / 1000.0f;
    const float length = feedbackSound ? feedbackSound->GetSoundLength() : 0;
    // A 3.5 s sound gives a wait of 1.5 s. With a sound of 2 s or less, or none, the next round
    // starts on the first step.
    if (phaseTime >= length - 2.0f) OnSuccess();
}

bool Simon::OnMouseDown(const TPoint& point) {
    // Without this test a click made while the computer plays would be judged as an answer.
    if (turn != kPlayer) return true;
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]->OnMouseDown(point)) OnMusicalButtonClick(i);
    return true;
}

void Simon::OnMusicalButtonClick(unsigned long index) {
    switch (sequence.Click(static_cast<int>(index))) {
    case SimonSequence::kCorrect:
    case SimonSequence::kComplete:
        // position counts the clicked notes already started. When a click has made input longer
        // than that, the new note sounds and position catches up; UpdateUserTurn compares it with
        // the sequence's length.
        if (position < static_cast<int>(sequence.input.size())) {
            PlayButton(sequence.input[position]);
            ++position;
        }
        break;
    case SimonSequence::kWrong:
        OnFailure();
        break;
    default:
        break;
    }
}

void Simon::OnFeedBack() {
    SetCursor(kCursor, 1, 1);
    SetAllIdle();
    phaseTime = 0;
    turn = kFeedback;
    sequence.input.clear();
    position = 0;
    // Taken before OnSuccess adds the next note, so after three repeated notes it shows 3.
    roundText = str::getFormatted("%zu", sequence.sequence.size());
}

void Simon::OnSuccess() {
    turn = kComputer;
    position = 0;
    // The new note is added before RoundsCompleted is read, so the count is taken from a sequence
    // that already holds a note not yet repeated.
    AddRandomIndex();
    const int repeated = sequence.RoundsCompleted();
    WriteDbg("Simon: %d notes repeated", repeated);
    if (repeated == milestone) {
        EffectLua(effect, "isDis = true;");
        EffectLua(effect, str::getFormatted("pVelocity:Init( Vec2(%f, %f ) );", 209.0, 307.0).c_str());
        const int hints = SimonSequence::HintsFor(MiniGameInstanceIndex());
        SetMiniGameHintCount(MiniGameHintCount() + hints);
        panel.hintsEarned += hints;
        PlaySound(completeSound);
        panel.Activate();
        ShowDisabledButtons();
        WriteDbg("Simon: milestone reached, %d hints awarded", hints);
    } else if (!sequence.sequence.empty()) {
        // UpdateComputerTurn only waits for the note at position to end, and an idle button never
        // reports an end, so the first note has to be started here.
        PlayButton(sequence.sequence[0]);
    }
    panel.roundsCompleted = repeated;
}

void Simon::OnFailure() {
    PlaySound(gameOverSound);
    SetCursor(kCursor, 1, 1);
    // Reset puts the turn back to the introduction, so clicks are ignored until the computer has
    // played the new note.
    Reset();
    failureWindow.Activate();
    WriteDbg("Simon: a wrong note; the sequence starts again");
}

void Simon::Draw() {
    HideFrameUnderDialogs();
    // The bells show through the openings of the tower's frame: the openings get a dark
    // ground first, so nothing of an earlier frame (a closed dialog) stays behind them.
    TRenderer::GetInstance()->FillRect(TURect(0, 0, 800, 600), TColor(0.1f, 0.07f, 0.05f, 1));
    // The pass object lives to the end of the function, so the drawing below falls within it. The
    // order is the depth: the frame covers the buttons, the panel covers both, and the zooms come
    // after the fader so that a fade does not cover them.
    TBegin2d pass;
    for (auto& button : buttons) button->Draw();
    if (framePicture) framePicture->DrawSprite(400, 300, 1.0f, 1.0f, 0, 0);
    const int hints = MiniGameHintCount();
    // Padded to three places, so 7 is drawn with two blanks before it; from 999 up the text stays
    // "999".
    DrawLabel(hintLabel, hints < 999 ? str::getFormatted("%3d", hints) : str("999"), 530, 556, 26, TColor(0, 0, 0, 1));
    // The word and the count as one line, one blank apart.
    DrawLabel(roundsWord, GameText("rounds", "Rounds:") + " " + roundText, 214, 558, 30, kRoundColour);
    effect.Draw(TVec3(404, 266, 0));
    if (handPicture) handPicture->DrawSprite(402, 269, 1.0f, 1.0f, 0, 0);
    panel.Draw();
    ScreenFader::GetInstance()->Draw();
    pauseWindow.Draw();
    skipWindow.Draw();
    helpWindow.Draw();
    failureWindow.Draw();
}
