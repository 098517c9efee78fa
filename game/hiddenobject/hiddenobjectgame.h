#pragma once
// HiddenObjectGame: the window of one hidden-object scene (script type "GameWindow",
// screen modal "thegame"). It owns the level with its pictures, the head-up display, the
// level clock, the bonus and penalty detectors, the scene's effects and sounds, the load
// screen, the pause screen, five dialog zooms, the statistics panel, the hurry-up message
// and the hint button. It loads the level behind the load screen, waits for the first
// click, fades the scene in, runs the clock, handles finds, misses, hints, bonuses and
// penalties, ends the level with the statistics panel and leaves through the fader.
//
// The screen scripts talk to it through the Lua globals "SendGameMessage" and
// "OnKeyDown", bound to the most recently made scene; a scene unbinds them when it goes
// only while they are still its own. The play rules (clicks, hints, the frame step and
// the keys) live in hiddenobjectrules.cpp.

#include <functional>
#include <list>
#include <memory>

#include "core/foundation/str.h"
#include "core/foundation/vector.h"
#include "core/particles/luaparticlesystem.h"
#include "core/window/window.h"
#include "game/hiddenobject/bonussystem.h"
#include "game/hiddenobject/gamestatistics.h"
#include "game/hiddenobject/hud.h"
#include "game/hiddenobject/level.h"
#include "game/hiddenobject/penaltysystem.h"
#include "game/hiddenobject/sceneredraw.h"
#include "game/shell/debugwindow.h"
#include "game/shell/loadscreen.h"
#include "game/shell/messagewindow.h"
#include "game/shell/qvbutton.h"
#include "game/shell/timer.h"
#include "game/shell/zoomingwindow.h"

class TSound;
class TTextGraphic;

class HiddenObjectGame : public TWindow {
    KX_WINDOW_CLASS(HiddenObjectGame, TWindow)

public:
    enum ETextEffect { STRIKE_TEXT_EFFECT = 0, COLOR_TEXT_EFFECT = 1, SHRINK_TEXT_ON = 2, SHRINK_TEXT_OFF = 3 };
    static constexpr unsigned kLongestFrame = 500;
    static constexpr int kLongestZoomStep = 100;
    static constexpr unsigned kStatisticsDelay = 2500;
    static constexpr int kHurryUpTime = 60000;
    static constexpr int kHurryUpShown = 3000;
    static constexpr int kSmallestHintRadius = 60;

    HiddenObjectGame();
    ~HiddenObjectGame() override;

    void Init(TWindowStyle& style) override;
    void PostChildrenInit(TWindowStyle& style) override;
    void Draw() override;
    bool OnTaskAnimate() override;
    // Takes a click (TakeClick), then says so in the log: "Scene: click at (x, y) taken",
    // written once the click has done all it does (a find is saved by then).
    bool OnMouseDown(const TPoint& point) override;
    bool OnMouseUp(const TPoint& point) override;
    bool OnMouseMove(const TPoint& point) override;
    bool OnKeyDown(char key, unsigned int modifiers) override;
    // Once loaded, the first click (or Return or space) on the load screen fades the room
    // in; false when that has happened already or the level is still loading.
    bool BeginAfterLoad(const char* how);

    void SendGameMessage(str message);
    void OnSave();
    void OnReset();
    void RestartLevelTally(int totalScore);
    void OnFinish();
    void OnHint();
    void EnableButtons();
    void DisableButtons();
    bool ReadSettingsXML(str file);
    void ReadXml();
    void ReadMessagesFromXml();

    // The window-animation clock in ms (tests may replace it).
    using TNow = std::function<uint32_t()>;
    void SetClockSource(TNow now) { mNowSource = std::move(now); }
    uint32_t Now();

    // Read-outs for the screen, the main loop and tests.
    Level& GetLevel() { return level; }
    Hud& GetHud() { return hud; }
    Timer& GetClock() { return clock; }
    GameStatistics& GetStatistics() { return statistics; }
    LoadScreen& GetLoadScreen() { return loadScreen; }
    QvButton& GetHintButton() { return hintButton; }
    MessageWindow& GetHurryUpBox() { return hurryUpBox; }
    ZoomingWindow& GetGameOverWindow() { return gameOverWindow; }
    ZoomingWindow& GetResetWindow() { return resetWindow; }
    ZoomingWindow& GetPenaltyHelpWindow() { return penaltyHelpWindow; }
    ZoomingWindow& GetBonusHelpWindow() { return bonusHelpWindow; }
    ZoomingWindow& GetHelpWindow() { return helpWindow; }
    PauseScreen& GetPauseScreen() { return pauseScreen; }
    const std::list<str>& GetObjectNames() const { return objectNames; }
    int GetTextEffect() const { return textEffect; }
    int GetFadeCount() const { return fadeCount; }
    bool IsHintActive() const { return hintActive; }
    bool IsStatisticsPending() const { return statisticsPending; }
    bool IsPenaltyEffectActive() const { return penaltyEffectActive; }
    bool IsSimplePaused() const { return simplePaused; }
    bool IsHurryUpPending() const { return hurryUpPending; }
    bool IsOutOfTimeHandled() const { return outOfTimeHandled; }
    int GetFindIndex() const { return findIndex; }
    int GetLandingIndex() const { return landingIndex; }
    unsigned GetHintLifetime() const { return hintLifetime; }
    const TLuaParticleSystem& GetHintEffect() const { return hintEffect; }
    unsigned GetPenaltyEffectTime() const { return penaltyEffectTime; }
    TVec3 GetFindEffectPosition(int i) const { return findEffectPositions[i & 3]; }
    std::shared_ptr<TSound> GetMissSound() const { return missSound; }
    // The scene that the Lua globals are bound to now, if any.
    static HiddenObjectGame* GetBoundScene();

private:
    // The rules' steps (hiddenobjectrules.cpp). Step is the frame step; `stepped` is set
    // when it ran through (the scene is up and playing), and Look says what the frame shows.
    bool Step(bool* stepped);
    SceneRedraw::Look Look(bool stepped);
    // Marks the hint button's box when its state is no longer `before`.
    void HintButtonChanged(int before);
    bool TakeClick(const TPoint& point);
    void FindSteps(const TPoint& point, int score, uint32_t now);
    void MissSteps(const TPoint& point, uint32_t now);
    void OutOfTime();
    void RelayoutNames();
    void SetChildEnabled(const char* name, bool enabled);
    void PauseSounds(bool pause, bool withMusic);
    void BindGlobals();
    void UnbindGlobals();

    Hud hud;
    str underMinuteText;
    str hurryUpText;
    int textEffect = STRIKE_TEXT_EFFECT;
    Timer clock;
    Level level;
    int landingIndex = 0;
    int findIndex = 0;
    TLuaParticleSystem hintEffect;
    TLuaParticleSystem findEffects[4];
    TLuaParticleSystem penaltyEffect;
    TLuaParticleSystem untimedPenaltyEffect;
    TLuaParticleSystem penaltyStarsEffect;
    TLuaParticleSystem quickFindEffect;
    std::shared_ptr<TSound> foundSound;
    std::shared_ptr<TSound> hintSound;
    std::shared_ptr<TSound> popupSound;
    std::shared_ptr<TSound> missSound;
    std::shared_ptr<TSound> quickFindSound;
    bool hintActive = false;
    bool statisticsPending = false;
    bool penaltyEffectActive = false;
    bool simplePaused = false;
    int fadeCount = 0;
    uint32_t lastClock = 0;
    int frameTime = 0;
    uint32_t hintElapsed = 0;
    uint32_t statisticsDelay = 0;
    uint32_t hintLifetime = 0;
    uint32_t penaltyEffectTime = 0;
    uint32_t penaltyElapsed = 0;
    TTextGraphic* debugText = nullptr;
    std::list<str> objectNames;
    DebugInfo debugInfo;
    PenaltySystem penalties;
    BonusSystem bonuses;
    TVec3 findEffectPositions[4];
    LoadScreen loadScreen;
    PauseScreen pauseScreen;
    ZoomingWindow gameOverWindow, penaltyHelpWindow, bonusHelpWindow, helpWindow, resetWindow;
    GameStatistics statistics;
    MessageWindow hurryUpBox;
    Timer hurryUpTimer;
    bool hurryUpPending = true;
    QvButton hintButton;
    SceneRedraw redraw;

    str commonHintEffect;
    bool outOfTimeHandled = false;
    // A refused level has asked the game flow to skip this room.
    bool skipAsked = false;
    TNow mNowSource;
};

// The factory of the "GameWindow" script type.
TWindow* HiddenObjectGameDynamicCreate();
