/*
 * Runs the code-breaking screen from loading to reward. Init builds the lasting texts and calls
 * Reset, which prepares each new game and is used again for a retry. The mouse handlers put pegs
 * on the board, SendGameMessage marks a row or changes the state, and OnTaskAnimate watches the
 * board each frame for a win or a loss, which Draw then shows. Two flags carry the end: ended
 * stops the placing of pegs and reveals the code, while playing drops once the outcome has been
 * handled. pulse is shared too: a glow level during play, a millisecond clock after the end.
 */
#include "game/minigames/mastermind.h"

#include <cmath>

#include "core/foundation/debug.h"
#include "core/foundation/xmlnode.h"
#include "core/platform/event.h"
#include "core/platform/gamestate.h"
#include "core/platform/platform.h"
#include "core/render/renderer.h"
#include "core/render/sprite.h"
#include "core/render/texture.h"
#include "core/sound/sound.h"
#include "core/text/textgraphic.h"
#include "core/window/button.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "game/hiddenobject/levelselector.h"
#include "game/shell/screenfader.h"

namespace {

const char kHintFile[] = "Mastermind/MastermindHintPositions/mastermindHintPosition.xml";
MiniGameRandom gTestRandom;

TWindow* MastermindDynamicCreate() { return new Mastermind(); }

// "name1" with its last digit raised by i.
str Numbered(const char* stem, int first, int i) { return str::getFormatted("%s%d", stem, first + i); }

}  // namespace

TClassId Mastermind::ClassId() { return KX_CLASS_ID_OF(MastermindDynamicCreate); }

void RegisterMastermind(TWindowManager& wm) { wm.AddWindowType("MastermindWindow", Mastermind::ClassId()); }

void Mastermind::SetRandomForTests(MiniGameRandom random) { gTestRandom = std::move(random); }

Mastermind::Mastermind() : MiniGameScreen("mastermind", "HiddenObject/Script/mastermindhelp.lua", "hint") {
    // Pausing stays off until Reset, at the end of Init, allows it.
    SetPauseScreenDisabled(true);
    if (TGameState* state = TGameState::GetInstance()) state->SetState("++PlayedSimpleGame", 0);
    TPlatform::SetConfig("vsync", "1");
    ScreenFader::GetInstance()->TriggerDecreasingAlpha();
}

Mastermind::~Mastermind() {
    // The window can go while a palette peg is still held; the window manager would then keep a
    // listener that no longer exists.
    if (pressedOnPalette)
        if (TWindowManager* wm = TWindowManager::GetInstance()) wm->RemoveMouseListener(this);
    TTextGraphic::Destroy(legendText);
    TTextGraphic::Destroy(bigText);
    for (auto* sound : {&sfx.pegPlaced, &sfx.reveal, &sfx.hints, &sfx.music})
        if (*sound) (*sound)->Kill();
    SetPauseScreenDisabled(false);
}

void Mastermind::Init(TWindowStyle& style) {
    TWindow::Init(style);
    BindScript("WindowActive");
    StartWindowAnimation(0, true, true, false);
    if (TModalWindow* modal = FindParentModal()) modal->SetDefaultFocus(this);
    legendText = TTextGraphic::Create("Test text", 500, 200, 0, "HiddenObject/UI/Font/times.mvec", 16,
                                      TColor(0.5f, 0.5f, 0.4f, 1));
    bigText = TTextGraphic::Create("Test text", 500, 200, 0, ResultPanel::kFont, 26, TColor(0.5f, 0.5f, 0.4f, 1));
    // What is made once stays in Init; whatever a retry has to renew belongs in Reset.
    Reset();
}

void Mastermind::Reset() {
    retryWindow.Deactivate();
    statistics.Deactivate();
    MastermindBoard::LoadHintPositions(kHintFile, hintPositions);
    // Must come before ReadFxFromXml, which picks the rewards by board.colours.
    LoadLevel();
    ReadFxFromXml();
    // The effect is loaded now but kept from drawing until OnTaskAnimate sets the same flag to
    // true after a win.
    EffectLua(effect, "globalDraw  = false;");
    CreateCodePegs();
    dragged = -1;
    pulse = 0;
    frameClock.Restart();
    statistics.Init();
    if (!retryMade) {  // made once: a reset only hides it
        InitRetry(retryWindow, labels[5]);
        retryMade = true;
    }
    // Needed on a retry after a win, when the header still holds solvedHeader.
    retryWindow.SetHeader(labels[5]);
    carrying = 0;
    arrow = TTexture::Get("Mastermind/Image/arrow", 0);
    keyBroken = TTexture::Get("Mastermind/Image/keybroken.png", 0);
    PlaySound(sfx.music, true);
    for (int i = 0; i < 3; ++i) hintImages[i] = TTexture::Get(Numbered("Mastermind/Image/hint", 1, i), 0);
    winEffectStarted = false;
    ended = false;
    glowRising = true;
    playing = true;
    goHover = false;
    SetPauseScreenDisabled(false);
}

void Mastermind::LoadLevel() {
    const str info = LevelSelector::GetInstance()->GetLevelInfo();
    const bool developer = MiniGameDeveloperMode();
    // A random source set for tests comes first; developer mode uses the fixed seed 1, so its code
    // repeats from run to run, and otherwise the time decides.
    const MiniGameRandom random = gTestRandom ? gTestRandom : developer ? MakeSeededRandom(1) : MakeTimeSeededRandom();
    board.Reset(random, info.to_int());
    const int* s = board.secret;
    WriteDbg("Mastermind: a code of %d colours%s", board.colours, developer ? "" : " is hidden");
    if (developer) WriteDbg("Mastermind: code %d %d %d %d %d", s[0], s[1], s[2], s[3], s[4]);
}

void Mastermind::CreateCodePegs() {
    for (int i = 0; i < 5; ++i) {
        // Colours count from 0 and picture names from 1, so colour 2 loads "color03". A missing
        // picture leaves a null sprite, which PaletteIndexAt allows for.
        pegs[i] = TTexture::Get(Numbered("Mastermind/Image/color0", 1, i), 0);
        pegSprites[i] = pegs[i] ? TSprite::Create(0, pegs[i]) : nullptr;
        glowPegs[i] = TTexture::Get(Numbered("Mastermind/Image/glowcolor", 1, i), 0);
        glows[i] = TTexture::Get(Numbered("Mastermind/Image/glow", 1, i), 0);
    }
    goGlow = TTexture::Get("Mastermind/Image/goglow", 0);
    pegBlock = TTexture::Get("Mastermind/Image/pegblock", 0);
}

// Reads sounds and win effect from common.xml, rewards from settings.xml and texts from
// messagestrings.xml. Each part is looked up on its own, so a missing node costs only what it
// would have supplied.
void Mastermind::ReadFxFromXml() {
    TXmlNode common;
    common.ParseFile("common.xml");
    TXmlNode* top = common.GetChild("common");
    TXmlNode* node = top ? top->GetChild("Mastermind") : nullptr;
    if (!node) WriteDbg("Mastermind: common.xml names no sounds");
    // An absent node gives an empty name, and the sound lambda turns that into a null sound; code
    // that uses a sound directly therefore tests it first.
    auto text = [node](const char* key) { return node ? node->GetChildContent(key) : str(); };
    auto sound = [&](const char* key, int group) {
        str name = text(key);
        return name.empty() ? nullptr : TSound::Get(name, false, group);
    };
    sfx.pegPlaced = sound("PegPlacedSfx", 1000);
    sfx.reveal = sound("RevealSfx", 1000);
    sfx.win = sound("WinSfx", 1000);
    sfx.hints = sound("HintsSfx", 1000);
    sfx.music = sound("bgSfx", 1001);
    if (effectLoaded) effect.NewScript();  // a second Init needs a fresh script
    effectLoaded = true;
    const str effectName = text("levelEndPfx");
    if (effectName.empty() || !effect.Init(effectName)) WriteDbg("Mastermind: no win effect '%s'", effectName.c_str());

    TXmlNode settings;
    settings.ParseFile("settings.xml");
    if (settings.HasChildren()) {
        top = settings.GetChild("settings");
        node = top ? top->GetChild("Mastermind") : nullptr;
        // The rewards depend on the number of colours: a code of four colours reads the node
        // "colors4". Without that node the four reward fields keep the values they had.
        TXmlNode* colours = node ? node->GetChild(str::getFormatted("colors%d", board.colours).c_str()) : nullptr;
        if (colours) {
            attempts1 = colours->GetChildContent("noOfAttempts1").to_int();
            attempts2 = colours->GetChildContent("noOfAttempts2").to_int();
            hintsSlot1 = colours->GetChildContent("HintsAwardedSlot1").to_int();
            hintsSlot2 = colours->GetChildContent("HintsAwardedSlot2").to_int();
        } else {
            WriteDbg("Mastermind: settings.xml has no rewards for %d colours; a solved code pays one hint",
                     board.colours);
        }
    }

    TXmlNode messages;
    messages.ParseFile("messagestrings.xml");
    top = messages.GetChild("statistics");
    if (TXmlNode* m = top ? top->GetChild("mastermind") : nullptr) {
        static const char* const kNames[] = {"rightcolorrightpos", "rightcolorwrongpos", "win", "loss"};
        for (int i = 0; i < 4; ++i) labels[i] = m->GetChildContent(kNames[i]);
    }
    if (TXmlNode* m = top ? top->GetChild("messages") : nullptr) {
        static const char* const kNames[] = {"retryfailuretext", "retryheader", "retrysuccesstext"};
        // Slots 4 to 6 take the failure text, the retry header and the success text. Draw
        // overwrites slot 4 after a win, so this reading on each Reset also restores it.
        for (int i = 0; i < 3; ++i) labels[4 + i] = m->GetChildContent(kNames[i]);
        solvedHeader = m->GetChildContent("retrysuccessheader");
    }
}

bool Mastermind::OnKeyDown(char key, unsigned int) {
    // Uses the same message as any other pause, so the checks there apply as well. The result is
    // false even when Escape was acted on.
    if (key == TEvent::kEscape && !statistics.IsActive() && playing) SendGameMessage("pause");
    return false;
}

void Mastermind::SendGameMessage(str message) {
    if (message == "activateSkip") {
        skipWindow.Activate();
    } else if (message == "go") {
        // An unfinished row can't be marked, nor can one after the game is over.
        if (!playing || !board.rowComplete) return;
        board.Go();
        PlaySound(sfx.hints);
        dragged = -1;
        WriteDbg("Mastermind: row marked, %d exact", board.exactCount);
    } else if (message == "reveal") {
        if (playing && !ended) {
            // Only flags the end and swaps the buttons; playing stays true, so the next
            // OnTaskAnimate takes the loss branch and offers the retry.
            ended = true;
            ShowEndButtons();
        }
    } else if (message == "unpause") {
        if (paused) paused = false;
    } else if (message == "pause") {
        if (!playing || statistics.IsActive()) return;
        // After "simplepause" the paused flag is set, and this message then just clears it without
        // opening the pause window.
        if (!pauseWindow.IsActive() && !paused) {
            pauseWindow.Activate();
            if (sfx.music) sfx.music->Pause(true);
        }
        paused = false;
    } else if (message == "simplepause") {
        if (statistics.IsActive()) return;
        if (sfx.music) sfx.music->Pause(true);
        paused = true;
    } else if (message == "quit") {
        SaveOnQuit();
    } else if (message == "retry") {
        if (sfx.music) sfx.music->Kill();
        // The award is added to hintsEarned, so a retry has to start from zero or the panel would
        // include the previous game's hints.
        statistics.hintsEarned = 0;
        Reset();
        ShowPlayButtons();
        ShowChildren({"go", "reveal"}, true);
    } else if (message == "resume") {
        if (sfx.music) sfx.music->Pause(false);
        StartWindowAnimation(0, true, true, false);
    } else if (message == "skip") {
        if (!playing || statistics.IsActive()) return;
        // The game is closed down step by step before Leave: no retry box, no play, no row waiting
        // for "go".
        retryWindow.Deactivate();
        playing = false;
        SetPauseScreenDisabled(true);
        board.rowComplete = false;
        ShowChild("skip", false);
        statistics.Deactivate();
        Leave();
    } else if (message == "retryNo") {
        retryWindow.Deactivate();
        playing = false;
        board.rowComplete = false;
        ShowChild("skip", false);
        Leave();
    } else if (message == "ok") {
        // Instance indexes 0 to 9 leave at once; from 10 on the panel gives way to the retry box.
        if (MiniGameInstanceIndex() < 10) {
            ShowChildren({"ok", "pause", "skip", "go", "reveal", "hint"}, false);
            Leave();
        } else {
            statistics.Deactivate();
            retryWindow.Activate();
        }
    }
}

int Mastermind::PaletteIndexAt(const TPoint& point) const {
    // Only the colours in use are tested, with centres 50 apart from y = 215. In the fallback a
    // point (660, 270) misses peg 0, being 55 below its centre, and hits peg 1, whose centre at
    // 265 is 5 away.
    for (int i = 0; i < board.colours; ++i) {
        const TVec2 centre(655, 215 + 50.0f * i);
        // Without its picture a peg is still taken from its square on the palette.
        const bool hit = pegSprites[i] ? pegSprites[i]->HitTest(point, TDrawSpec(centre, 1.0f, 1.0f), 1, -1)
                                       : std::abs(point.x - centre.x) <= 19 && std::abs(point.y - centre.y) <= 19;
        if (hit) return i;
    }
    return -1;
}

// A peg is taken from the palette and placed either by two clicks (the colour stays in
// hand for the next hole) or by a drag that is let go over a hole of the current row.
bool Mastermind::OnMouseDown(const TPoint& point) {
    pressedOnPalette = false;
    if (playing && !ended) {
        if (point.x > kPaletteLeft) {
            // A press beside the pegs also empties the hand, as the index is then -1.
            dragged = PaletteIndexAt(point);
            carrying = dragged != -1 ? 1 : 0;
            pressedOnPalette = dragged != -1;
            dragX = point.x;
            dragY = point.y;
            // While the button is held the pointer's moves and its release come here,
            // wherever they happen (as a slider's knob gets them).
            if (pressedOnPalette)
                if (TWindowManager* wm = TWindowManager::GetInstance()) wm->AddMouseListener(this);
        } else if (carrying == 1) {
            // The second click of the two-click way; dragged and carrying are kept, so the same
            // colour can fill several holes.
            PlacePeg(point);
        }
    }
    // OnMouseMove adds differences from this position, so it must be renewed on each press or the
    // peg would jump.
    lastMouseX = point.x;
    lastMouseY = point.y;
    return true;
}

bool Mastermind::OnMouseUp(const TPoint& point) {
    // Kept in a local because the flag is cleared at once; only a press that took a peg registered
    // the listener, and only its release removes it.
    const bool dragging = pressedOnPalette;
    pressedOnPalette = false;
    if (dragging) {
        if (TWindowManager* wm = TWindowManager::GetInstance()) wm->RemoveMouseListener(this);
        WriteDbg("Mastermind: peg let go at (%d, %d), drawn at (%d, %d)", point.x, point.y, dragX, dragY);
    }
    // Leaving here keeps the colour in hand, which is what lets a plain click on the palette be
    // followed by a click on a hole. The release of that second click, with no drag going on, ends
    // here too.
    if (!dragging || dragged == -1 || point.x > kPaletteLeft) return true;  // a click on the palette
    // Let go off the palette: into the hole under the peg, or back to the palette.
    if (playing && !ended) PlacePeg(point);
    // After a drag the hand is emptied whether or not the peg found a hole.
    dragged = -1;
    carrying = 0;
    return true;
}

void Mastermind::PlacePeg(const TPoint& point) {
    int column, row;
    MastermindBoard::CellAt(point.x, point.y, &column, &row);
    // The sound depends on the board accepting the peg, so a refused placement is silent.
    if (board.Place(column, row, dragged)) PlaySound(sfx.pegPlaced);
}

bool Mastermind::OnMouseMove(const TPoint& point) {
    if (dragged != -1) {
        dragX += point.x - lastMouseX;
        dragY += point.y - lastMouseY;
        lastMouseX = point.x;
        lastMouseY = point.y;
    }
    // Covers x from 616 to 699 and y from 446 to 524; Draw hides the carried peg there so that it
    // doesn't cover "go".
    goHover = point.x >= 616 && point.x < 700 && point.y >= 446 && point.y < 525;
    return true;
}

bool Mastermind::OnTaskAnimate() {
    ShowTutorial("mastermind_tutorials");
    TWindowManager::GetInstance()->InvalidateScreen();
    // One clamped step serves the effect, the fader, the windows and pulse, so a long stall can't
    // run through the end sequence in a single frame.
    frameTime = ClampFrame(frameClock.Step(AnimNow()));
    const float ms = static_cast<float>(frameTime);
    effect.Update(static_cast<int>(frameTime));
    if (ScreenFader::GetInstance()->Update(static_cast<int>(frameTime)))
        ShowChildren({"reveal", "go", "skip", "pause", "hint"}, true);
    if (TButton* go = GetCast<TButton>(GetChildWindow("go", -1)); go && go->GetState() == TButton::kOver) goHover = true;
    // True marks the moment the panel is ready: play ends and its buttons may appear. The retry
    // box below follows the same pattern.
    if (statistics.Update(ms)) {
        WriteDbg("Mastermind: result panel shown");
        playing = false;
        EnableButtons();
    }
    pauseWindow.Update(static_cast<int>(frameTime));
    skipWindow.Update(static_cast<int>(frameTime));
    helpWindow.Update(static_cast<int>(frameTime));
    if (retryWindow.Update(ms)) {
        WriteDbg("Mastermind: retry offered");
        EnableRetryButtons();
    }

    // During play pulse climbs from 0 to just over 1, then swings between about 0.3 and 1. It
    // moves one unit in 2000 ms, so a 16 ms frame changes it by 0.008 and a fall from 1 to 0.3
    // takes 1400 ms.
    if (!ended) {
        if (glowRising) {
            pulse += ms / 2000;
            if (pulse > 1.0f) glowRising = false;
        }
        if (!glowRising) {
            pulse -= ms / 2000;
            if (pulse < 0.3f) glowRising = true;
        }
    }

    const bool solved = board.IsSolved();
    // Row 0 means no rows are left. The test for a solved code keeps a win on the last row from
    // being taken as a loss.
    if (playing && !solved && (ended || board.row == 0)) {
        if (!ended) WriteDbg("Mastermind: out of rows");
        if (!ended) ShowEndButtons();
        ended = true;
        dragged = -1;
        // From here pulse counts milliseconds; what is left of the glow, about 1 at most, hardly
        // matters against the limits below.
        pulse += ms;
        if (pulse > 0 && pulse < 50) PlaySound(sfx.reveal);
        if (pulse > 100) {
            pulse = 0;
            statistics.attempts = board.Attempts();
            if (sfx.music) sfx.music->Kill();
            // Keeps this branch from running again on the next frame and opening the retry box
            // anew.
            playing = false;
            retryWindow.Activate();
            WriteDbg("Mastermind: lost, the code is revealed");
        }
    }
    if (playing && solved) {
        if (!ended) WriteDbg("Mastermind: code solved in %d attempts", board.Attempts());
        retryWindow.SetHeader(solvedHeader);  // a retry offered now follows a win
        if (!ended) ShowEndButtons();
        ended = true;
        dragged = -1;
        pulse += ms;
        // With the panel active the award has been paid; ending play here closes the branch that
        // pays it.
        if (statistics.IsActive()) {
            playing = false;
            SetPauseScreenDisabled(true);
        }
        // Two stages on one clock: the effect and its sound start after 500 ms, the award and the
        // panel follow after 3000 ms.
        if (pulse > 500 && !winEffectStarted) {
            EffectLua(effect, "globalDraw  = true;");
            PlaySound(sfx.win);
            winEffectStarted = true;
            return true;
        }
        if (pulse > 3000) {
            // Back to zero so that the next frame doesn't pass the 3000 ms test and pay a second
            // time.
            pulse = 0;
            const int attempts = board.Attempts();
            statistics.attempts = attempts;
            const int award = MastermindBoard::Award(attempts, attempts1, attempts2, hintsSlot1, hintsSlot2);
            // The award goes both into the player's own count and into the panel's figure: with 10
            // hints held, an award of 2 makes 12 held and 2 earned.
            SetMiniGameHintCount(MiniGameHintCount() + award);
            statistics.hintsEarned += award;
            SetPauseScreenDisabled(true);
            statistics.Activate();
            WriteDbg("Mastermind: %d hints awarded", award);
        }
    }
    // Catches every way in which play can have ended, including those set by messages between
    // frames.
    if (!playing) SetPauseScreenDisabled(true);
    return true;
}

void Mastermind::DrawSecretCode() {
    // The code stands in the same columns as the guesses, 79 apart from x = 250, so each peg can
    // be compared with those below it.
    for (int i = 0; i < 5; ++i)
        if (const auto& peg = pegs[board.secret[i]]) peg->DrawSprite(250 + 79.0f * i, 73, 1.0f, 1.0f, 0, 0);
}

void Mastermind::DrawCodeBreakerPegs() {
    for (int i = 0; i < board.colours; ++i) {
        const float y = 215 + 50.0f * i;
        if (pegBlock) pegBlock->DrawSprite(655, y, 1.0f, 1.0f, 0, 0);
        if (glows[i]) glows[i]->DrawSprite(655, y, pulse, 1.0f, 0, 0);
        if (pegs[i]) pegs[i]->DrawSprite(655, y, 1.0f, 1.0f, 0, 0);
    }
}

void Mastermind::DrawHints() {
    // Starts at row 1, since row 0 stands for having run out of rows. Each mark is itself the
    // index of its picture, and row 1 lies at y = 143, row 2 at 187.
    for (int row = 1; row < MastermindBoard::kRows; ++row)
        for (int k = 0; k < MastermindBoard::kPegs; ++k)
            if (const auto& image = hintImages[board.marks[row][k]])
                image->DrawSprite(78 + 13.0f * k, 143 + 44.0f * (row - 1), 1.0f, 1.0f, 0, 0);
}

void Mastermind::Draw() {
    HideFrameUnderDialogs();
    TBegin2d pass;
    const bool solved = board.IsSolved();
    if (board.row != 0 && !solved && arrow) arrow->DrawSprite(407, 44.0f * board.row + 99, pulse, 1.0f, 0, 0);

    str big;
    // Three cases meet here: a solved code shows the win line, a game still going leaves the line
    // empty, and a revealed code or used-up rows show the loss line.
    if ((!ended || solved) && (board.row != 0 || solved)) {
        if (solved) {
            big = labels[2];
            // DrawRetry is given slot 4 below, so a win puts the success text there; the next
            // Reset reads the failure text back in.
            labels[4] = labels[6];
            if (keyBroken) keyBroken->DrawSprite(105, 68, 1.0f, 1.0f, 0, 0);
            if (arrow) arrow->DrawSprite(407, 70, 1.0f, 1.0f, 0, 0);
        }
    } else {
        big = labels[3];
    }
    // Over the dark room the line needs its shadow to be read.
    DrawLabel(bigText, big, 342, 32, 26, TColor(0, 0, 0, 1));
    DrawLabel(bigText, big, 340, 30, 26, BigTextColour());
    if (ended) DrawSecretCode();

    const int hints = MiniGameHintCount();
    // The text starts further left as the number grows: 541 for 7 hints, 537 for 42, 533 for 120.
    DrawLabel(bigText, HintText(hints), hints < 10 ? 541.0f : hints < 99 ? 537.0f : 533.0f, 555, 26, TColor(0, 0, 0, 1));
    DrawLabel(legendText, labels[0], 186, 555, 16, TColor(0, 0, 0, 1));
    DrawLabel(legendText, labels[1], 186, 577, 16, TColor(0, 0, 0, 1));
    const TColor legend(0.5f, 0.65f, 0.72f, 1);
    DrawLabel(legendText, labels[0], 185, 554, 16, legend);
    DrawLabel(legendText, labels[1], 185, 576, 16, legend);

    for (int r = 0; r < MastermindBoard::kRows; ++r) {
        for (int c = 0; c < MastermindBoard::kPegs; ++c) {
            const int colour = board.board[r][c];
            // A negative value is an empty hole, and it must be skipped before it is used as an
            // index.
            if (colour < 0) continue;
            // The row being filled takes the glowing pictures, the others the plain ones.
            const auto& image = r == board.row ? glowPegs[colour] : pegs[colour];
            if (image) image->DrawSprite(250 + 79.0f * c, 100 + 44.0f * r, 1.0f, 1.0f, 0, 0);
        }
    }
    DrawCodeBreakerPegs();
    DrawHints();
    // The carried peg shows only at heights from 111 to 534 and during play, though it stays in
    // hand outside them.
    if (dragged != -1 && pegs[dragged] && dragY >= 111 && dragY < 535 && playing && !goHover)
        pegs[dragged]->DrawSprite(static_cast<float>(dragX), static_cast<float>(dragY), 1.0f, 1.0f, 0, 0);

    // The glow of "go" and the win effect are under the result panel and the retry box, so
    // that those stay readable, and under the fade.
    if (board.rowComplete && goGlow) goGlow->DrawSprite(659, 484, pulse, 1.0f, pulse - 0.4f, 0);
    effect.Draw(TVec3(430, 300, 0));
    statistics.Draw();
    DrawRetry(retryWindow, labels[4]);
    ScreenFader::GetInstance()->Draw();
    // Later drawing covers earlier, so these three windows stay visible even over the fade.
    pauseWindow.Draw();
    skipWindow.Draw();
    helpWindow.Draw();
}
