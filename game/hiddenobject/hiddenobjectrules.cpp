// The play rules of the hidden-object scene: clicks (finds, quick-find bonuses, misses
// and penalties), hints, the frame step (loading, the reveal, the clock, the hurry-up
// message, the level's end, the statistics panel, running out of time) and the keys.

#include <algorithm>

#include "core/foundation/debug.h"
#include "core/platform/event.h"
#include "core/platform/prefs.h"
#include "core/script/script.h"
#include "core/window/windowmanager.h"
#include "game/hiddenobject/hiddenobjectgame.h"
#include "game/hiddenobject/highscoremanager.h"
#include "game/hiddenobject/levelselector.h"
#include "game/hiddenobject/savablegamedata.h"
#include "game/hiddenobject/sceneeffect.h"
#include "game/hiddenobject/scoremanager.h"
#include "game/shell/screenfader.h"
#include "game/shell/settings.h"

namespace {

void SetPauseScreenDisabled(bool disabled) {
    if (TSettings* settings = TSettings::GetInstance()) settings->SetPauseScreenDisabled(disabled);
}

// A player's help switch ("bonuschkbox", "penaltychkbox"): on unless the player turned it
// off (and on without settings).
bool HelpWanted(const char* key) {
    TSettings* settings = TSettings::GetInstance();
    return !settings || settings->GetUserInt(key, 1) != 0;
}

// A dialog zoom opens its dialog half way and then stands still while the dialog is up: a
// step stops exactly there, so the picture stands at full size under the dialog, and a
// long frame never carries a zoom past its end before its picture was drawn.
template <class Zoom>
void AdvanceZoom(Zoom& zoom, int frameTime) {
    int step = std::min(frameTime, HiddenObjectGame::kLongestZoomStep);
    const int half = Zoom::kDuration / 2;
    const int elapsed = zoom.GetElapsed();
    if (elapsed < half && elapsed + step > half) step = half - elapsed;
    zoom.Update(step);
}

}  // namespace

bool HiddenObjectGame::BeginAfterLoad(const char* how) {
    if (!loadScreen.IsLoadCompleted()) return false;
    if (!loadScreen.IsFirstClickAfterLoad() || fadeCount != 0) return false;
    fadeCount = 1;
    ScreenFader* fader = ScreenFader::GetInstance();
    fader->SetData("");
    fader->TriggerIncreasingAlpha();
    SetPauseScreenDisabled(false);
    WriteDbg("Scene: the first %s reveals the level", how);
    return true;
}

bool HiddenObjectGame::OnMouseDown(const TPoint& point) {
    const bool taken = TakeClick(point);
    WriteDbg("Scene: click at (%d, %d) taken", point.x, point.y);
    return taken;
}

bool HiddenObjectGame::TakeClick(const TPoint& point) {
    if (!loadScreen.IsLoadCompleted()) return true;
    ScreenFader* fader = ScreenFader::GetInstance();
    // The reveal comes first: a game saved with all ten found (closed on "Room complete!")
    // resumes on its load screen, and this click is the only way on to its statistics.
    if (BeginAfterLoad("click")) return true;
    // After the tenth find clicks do nothing. (The ten found flags decide, not the names
    // list, which namesakes could empty early.)
    if (level.AllFound()) return true;
    if (statistics.IsShown() || hurryUpBox.IsActive()) return true;
    if (!fader->IsIdle()) return true;
    if (level.IsRefused()) {
        // Nothing can be found here: the next click moves on.
        SendGameMessage("next");
        return true;
    }
    const QvButton::EState hintBefore = hintButton.GetState();
    if (hintButton.OnMouseDown(point)) {
        HintButtonChanged(hintBefore);
        return true;
    }

    const size_t before = level.GetNameCount();
    int score = 0;
    const bool onHud = hud.IsHudClicked(point);
    const bool hit = !onHud && level.OnMouseDown(point, &score);
    const size_t after = level.GetNameCount();
    const uint32_t now = Now();
    if (hit && after == before) {
        // Its name had already left the list with a namesake: still a find for the level
        // (its flag is set), but nothing more to show or score twice on the list.
        FindSteps(point, score, now);
        return true;
    }
    if (hit)
        FindSteps(point, score, now);
    else
        MissSteps(point, now);
    hud.SetScore(ScoreManager::GetScoreMgr()->GetTotalScore());
    return true;
}

void HiddenObjectGame::RelayoutNames() {
    hud.ClearHiddenObjectTextList();
    objectNames.remove(level.GetStrikedName());
    objectNames.sort(SortNameInDescendingOrder);
    hud.HiddenObjectPostion(&objectNames);
}

void HiddenObjectGame::FindSteps(const TPoint& point, int score, uint32_t now) {
    ScoreManager* scores = ScoreManager::GetScoreMgr();
    SavableGameData* saved = SavableGameData::GetInstance();
    hud.OnObjectFound();
    findEffectPositions[findIndex] = TVec3(static_cast<float>(point.x), static_cast<float>(point.y), 0);
    if (textEffect == SHRINK_TEXT_ON)
        RelayoutNames();
    else
        hud.TextSpecialEffects(level.GetStrikedName());
    PlaySceneSound(foundSound);
    TLuaParticleSystem& effect = findEffects[findIndex];
    const float dx = static_cast<float>(398 - point.x), dy = static_cast<float>(513 - point.y);
    RunInEffect(effect, "isDis = true;");
    RunInEffect(effect, str::getFormatted("pVelocity:Init( Vec2(%f, %f ) );", dx, dy));
    if (TScript* script = effect.GetScript()) script->SetGlobalNumber("globalValue", std::max(dx, dy));
    findIndex = (findIndex + 1) % 4;

    scores->SetTotalScore(scores->GetTotalScore() + score);
    saved->SetLevelScore(saved->GetLevelScore() + score);
    WriteDbg("Scene: found \"%s\" at (%d, %d) for %d points", level.GetStrikedName().c_str(), point.x, point.y, score);
    if (bonuses.IsBonusApplicable(now)) {
        scores->AwardBonus();
        saved->SetLevelQuickFindBonus(saved->GetLevelQuickFindBonus() + scores->GetBonusScore());
        RunInEffect(quickFindEffect, "draw = true;");
        PlaySceneSound(quickFindSound);
        if (HelpWanted("bonuschkbox")) bonusHelpWindow.Activate();
    }
    saved->SetScore(scores->GetTotalScore());
    HighScoreManager::GetInstance()->LogScore(scores->GetTotalScore());
    saved->SaveGame();
}

void HiddenObjectGame::MissSteps(const TPoint& point, uint32_t now) {
    if (level.IsZoomRunning() || level.IsLevelComplete()) return;
    if (hud.IsHudClicked(point)) {
        PlaySceneSound(missSound);
        return;
    }
    WriteDbg("Scene: miss at (%d, %d)", point.x, point.y);
    ScoreManager* scores = ScoreManager::GetScoreMgr();
    SavableGameData* saved = SavableGameData::GetInstance();
    if (penalties.IsPenaltyApplicable(now)) {
        const bool restart = penaltyEffectActive && penaltyElapsed <= penaltyEffectTime;
        if (saved->GetTimelessMode()) {
            const int cost = scores->GetPenaltyScore();
            if (scores->GetTotalScore() >= cost) {
                if (restart) {
                    untimedPenaltyEffect.NewScript();
                    InitSceneEffect(untimedPenaltyEffect, "ParticleEffectsLibrary/timelesspenalityfx.lua");
                    penaltyElapsed = 0;
                }
                penaltyEffectActive = true;
                RunInEffect(untimedPenaltyEffect, "isDrawing = true;");
                scores->SetTotalScore(std::max(0, scores->GetTotalScore() - cost));
                scores->UpdatePreviousScore();
                saved->SetPenality(saved->GetPenality() + cost);
                saved->SaveGame();
                if (HelpWanted("penaltychkbox")) penaltyHelpWindow.Activate();
            }
        } else {
            if (restart) {
                penaltyEffect.NewScript();
                InitSceneEffect(penaltyEffect, "ParticleEffectsLibrary/penalityfx.lua");
                penaltyStarsEffect.NewScript();
                InitSceneEffect(penaltyStarsEffect, "ParticleEffectsLibrary/penalitystars.lua");
                penaltyElapsed = 0;
            }
            penaltyEffectActive = true;
            RunInEffect(penaltyEffect, "isDrawing = true;");
            RunInEffect(penaltyStarsEffect, "grow = true;");
            clock.ApplyPenalty(scores->GetPenaltyTime());
            if (HelpWanted("penaltychkbox")) penaltyHelpWindow.Activate();
            saved->SaveGame();
        }
    }
    PlaySceneSound(missSound);
}

void HiddenObjectGame::OnHint() {
    if (level.IsZoomRunning() || hintActive || level.IsLevelComplete() || level.IsRefused()) return;
    ScoreManager* scores = ScoreManager::GetScoreMgr();
    if (scores->GetHintCount() <= 0 && !LevelSelector::GetInstance()->IsFreeHints()) return;
    hintElapsed = 0;
    hintActive = true;
    PlaySceneSound(hintSound);
    RunInEffect(hintEffect, "gActive = true;");
    level.GenerateHintObject();
    WriteDbg("Scene: a hint at (%d, %d) (%d left before it)", static_cast<int>(level.GetHintLocation().x),
             static_cast<int>(level.GetHintLocation().y), scores->GetHintCount());
    scores->DecrementHintCount();
    SavableGameData* saved = SavableGameData::GetInstance();
    saved->SetHintCount(scores->GetHintCount());
    saved->SetLevelHint(saved->GetLevelHint() + 1);
    // Saved at once: a game stopped before the next find must not give the hint back.
    level.OnLevelSave();
    const int radius = std::max(level.GetRadius(), kSmallestHintRadius);
    RunInEffect(hintEffect, str::getFormatted("pRadius:Init( fRange( %d, %d ) );", radius, radius));
}

void HiddenObjectGame::OutOfTime() {
    WriteDbg("Scene: out of time; the level starts again");
    SavableGameData* saved = SavableGameData::GetInstance();
    RestartLevelTally(saved->GetScore() - (saved->GetLevelScore() + saved->GetLevelQuickFindBonus()));
    saved->SaveGame();
    SendGameMessage("gamelose");
    SetPauseScreenDisabled(true);
    gameOverWindow.Activate();
}

bool HiddenObjectGame::OnTaskAnimate() {
    bool stepped = false;
    const bool result = Step(&stepped);
    if (TWindowManager* wm = TWindowManager::GetInstance()) redraw.Report(Look(stepped), *wm);
    return result;
}

SceneRedraw::Look HiddenObjectGame::Look(bool stepped) {
    SceneRedraw::Look look;
    look.time = hud.GetShownTime();
    look.timeArea = hud.GetTimeArea();
    look.hintState = hintButton.GetState();
    look.hintVisible = hintButton.IsVisible();
    look.hintArea = hintButton.GetArea();
    look.score = ScoreManager::GetScoreMgr()->GetPreviousScore();
    look.hints = hud.GetHintCount();
    look.names = hud.GetListKey();
    // Standing still: the frame step ran through, the scene is the top layer, and nothing
    // but the moving layers, the time and the hint button is changing: no fade, dialog or
    // zoom, hint, penalty, find effect, pulsing name, hurry-up box, statistics or level end.
    TWindowManager* wm = TWindowManager::GetInstance();
    const bool dialog = pauseScreen.IsActive() || gameOverWindow.IsActive() || resetWindow.IsActive() ||
                        penaltyHelpWindow.IsActive() || bonusHelpWindow.IsActive() || helpWindow.IsActive();
    bool effects = hintActive || penaltyEffectActive || EffectHasParticles(hintEffect) ||
                   EffectHasParticles(quickFindEffect);
    for (const TLuaParticleSystem& effect : findEffects) effects = effects || EffectHasParticles(effect);
    look.still = stepped && !dialog && !effects && wm && FindParentModal() == wm->GetTopModalWindow() &&
                 loadScreen.IsDisabled() && ScreenFader::GetInstance()->IsIdle() && !hud.IsPulsing() &&
                 !hurryUpBox.IsActive() && !statistics.IsShown() && !statisticsPending && !level.IsLevelComplete() &&
                 !LevelSelector::GetInstance()->IsDeveloperMode() && level.GetChangingArea(&look.moving);
    return look;
}

bool HiddenObjectGame::Step(bool* stepped) {
    // A room whose level cannot be played is skipped as a failed screen is: the game goes on
    // and is saved at the next screen, and the player is told. (A scene opened outside the
    // game flow waits for a click instead, see OnMouseDown.)
    if (level.IsRefused() && !skipAsked) {
        skipAsked = true;
        if (LevelSelector::GetInstance()->SkipUnplayableScreen("its level cannot be played")) return true;
    }
    if (level.IsLevelComplete()) clock.Pause();
    if (level.LoadNextAsset() && loadScreen.Update()) WriteDbg("Scene: loaded; a click begins");
    ScreenFader* fader = ScreenFader::GetInstance();
    const uint32_t now = Now();

    if (!loadScreen.IsDisabled()) {
        frameTime = static_cast<int>(now - lastClock);
        lastClock = now;
        if (fader->Update(frameTime) && fadeCount % 2 == 1) {
            if (TWindowManager* wm = TWindowManager::GetInstance()) wm->InvalidateScreen();
            loadScreen.Disable();
        }
        return true;
    }

    if (fadeCount > 0 && fader->IsIdle() && DisplayTutorial("hiddenobjectgame_tutorials")) helpWindow.Activate();

    frameTime = static_cast<int>(std::min<uint32_t>(now - lastClock, kLongestFrame));
    hud.Update(static_cast<unsigned>(frameTime));
    AdvanceZoom(pauseScreen, frameTime);
    AdvanceZoom(resetWindow, frameTime);
    AdvanceZoom(gameOverWindow, frameTime);
    AdvanceZoom(penaltyHelpWindow, frameTime);
    AdvanceZoom(bonusHelpWindow, frameTime);
    AdvanceZoom(helpWindow, frameTime);
    // A completed "next" fade has swapped in the next screen: this scene is on its way
    // out and touches nothing more in this frame.
    const bool leaving = fader->GetData() == "next" && fader->GetState() == ScreenFader::kFadingOut;
    if (fader->Update(frameTime) && leaving) return true;

    ScoreManager* scores = ScoreManager::GetScoreMgr();
    SavableGameData* saved = SavableGameData::GetInstance();
    if (level.OnTaskAnimate(static_cast<unsigned>(frameTime))) {
        clock.Pause();
        if (saved->GetLevelTimeSaveBonus() == 0) {
            OnFinish();
            // A level without a time limit earns no time-save bonus.
            if (level.GetTimeLimit() > 0) {
                const int percent = static_cast<int>(static_cast<float>(statistics.GetTimeTaken()) /
                                                     static_cast<float>(level.GetTimeLimit()) * 100.0f);
                if (percent <= scores->GetBonusTimeLimit()) {
                    const int bonus = scores->GetTimeSaveBonusScore();
                    scores->SetTotalScore(scores->GetTotalScore() + bonus);
                    saved->SetLevelTimeSaveBonus(bonus);
                }
            }
        }
        statisticsPending = true;
    }
    // Between frames: the room's still part is drawn again only when it changed.
    level.BuildStillPicture();

    if (statisticsPending) {
        statisticsDelay += static_cast<uint32_t>(frameTime);
        if (statisticsDelay > kStatisticsDelay) {
            PlaySceneSound(popupSound);
            SetPauseScreenDisabled(true);
            scores->UpdatePreviousScore();
            statistics.Show();
            statisticsPending = false;
            str labels[GameStatistics::kRows], values[GameStatistics::kRows];
            statistics.BuildRows(labels, values);
            str rows;
            const bool untimed = saved->GetTimelessMode();
            const char* keys[GameStatistics::kRows] = {"goaltime", "timetaken", untimed ? "penalty" : "timebonus",
                                                       "levelscore", "quickbonus", "totalscore", "hintsused", "hintsleft"};
            for (int i = 0; i < GameStatistics::kRows; ++i)
                rows += str(keys[i]) + "=" + values[i] + (i + 1 < GameStatistics::kRows ? ";" : "");
            WriteDbg("Scene: level complete: %s", rows.c_str());
        }
    }
    if (statistics.Update(static_cast<float>(frameTime))) {
        SetChildEnabled("ok", true);
        WriteDbg("Scene: the statistics are up; \"ok\" is enabled");
    }

    // A hint ends when its time is up or its object has been found. Its ring stops
    // growing then, but the sparks already out go on moving and fade away on their own:
    // an effect that is drawn without being updated would freeze on the scene.
    if (hintActive && (hintElapsed >= hintLifetime || level.IsHintedObjectFound())) {
        hintActive = false;
        hintEffect.SetDone();
        RunInEffect(hintEffect, "gActive = false;");
        hintElapsed = 0;
    } else if (hintActive) {
        hintElapsed += static_cast<uint32_t>(frameTime);
    }
    if (hintActive || EffectHasParticles(hintEffect)) hintEffect.Update(frameTime);
    if (penaltyEffectActive && penaltyElapsed < penaltyEffectTime) {
        penaltyElapsed += static_cast<uint32_t>(frameTime);
        penaltyEffect.Update(frameTime);
        untimedPenaltyEffect.Update(frameTime);
        penaltyStarsEffect.Update(frameTime);
    }
    if (penaltyEffectActive && penaltyElapsed >= penaltyEffectTime) {
        penaltyEffectActive = false;
        penaltyEffect.SetDone();
        untimedPenaltyEffect.SetDone();
        penaltyElapsed = 0;
        RunInEffect(penaltyEffect, "isDrawing = false;");
        RunInEffect(untimedPenaltyEffect, "isDrawing = false;");
    }
    for (TLuaParticleSystem& effect : findEffects) effect.Update(frameTime);
    quickFindEffect.Update(frameTime);

    const bool timed = !saved->GetTimelessMode() && level.GetTimeLimit() > 0;
    if (!timed) clock.Pause();
    const bool expired = clock.Update(frameTime, true);
    hud.SetTime(clock.GetTime());
    hud.SetScore(scores->GetTotalScore());
    hud.SetHintCount(scores->GetHintCount());
    scores->SetTotalTime(clock.GetElapsedTime());
    statistics.SetTimeTaken(level.GetTimeLimit() - clock.GetTimeLeft());
    // The untimed mode never runs out of time; a level with no time limit neither. The
    // game-over branch runs once: the dialog then replaces the whole scene.
    if (expired && timed && !level.IsLevelComplete() && !gameOverWindow.IsActive() && !outOfTimeHandled) {
        outOfTimeHandled = true;
        OutOfTime();
    }
    lastClock = now;

    if (level.IsZoomFinished()) {
        RunInEffect(findEffects[landingIndex], "isDis = false;");
        scores->UpdatePreviousScore();
        landingIndex = (landingIndex + 1) % 4;
    }

    if (timed && clock.GetTimeLeft() <= kHurryUpTime && hurryUpPending && !level.IsLevelComplete()) {
        clock.Pause();
        hurryUpBox.Activate();
        if (hurryUpTimer.Update(frameTime, true)) {
            hurryUpPending = false;
            if (!statisticsPending) clock.UnPause();
            hurryUpBox.Deactivate();
        }
    }
    hurryUpBox.Update(static_cast<float>(frameTime));

    if (fader->IsIdle())
        EnableButtons();
    else
        DisableButtons();
    if (!timed) clock.Pause();
    *stepped = true;
    return true;
}

bool HiddenObjectGame::OnKeyDown(char key, unsigned int modifiers) {
    (void)modifiers;
    // The load screen's "Click anywhere to begin" takes Return or the space bar as well.
    if ((key == static_cast<char>(TEvent::kEnter) || key == ' ') && BeginAfterLoad("key")) return true;
    if (key == static_cast<char>(TEvent::kEscape) && !statistics.IsShown()) SendGameMessage("pause");
    LevelSelector* flow = LevelSelector::GetInstance();
    if (!flow->IsDeveloperMode()) return true;
    switch (key) {
    case '1':
        flow->ChangeToNextLevel();
        break;
    case '2':
        flow->ToggleMarkedObjects();
        break;
    case '3':
        flow->ToggleFreeHints();
        break;
    case '6':
    case '7':
    case '8':
    case '9': {
        level.GenerateGroupedObjectsOnly((key - '6') * 10);
        objectNames = level.GetHiddenObjectNameList();
        objectNames.sort(SortNameInDescendingOrder);
        hud.ClearHiddenObjectTextList();
        hud.HiddenObjTextGraphicsInit();
        hud.HiddenObjectPostion(&objectNames);
        break;
    }
    default:
        break;
    }
    return true;
}
