/*
 * Runs the memory-card mini game: it deals the board, turns clicks into card turns, times the play
 * and ends with a picture puzzle and a hint award. Init deals and then loads the level's pictures;
 * after that OnTaskAnimate moves the round on and Draw shows it. Clicks go through
 * ConcentrationBoard, while commands such as pause or skip reach SendGameMessage as text. Once the
 * board is cleared, UpdateEndSequence shows the rebus, the "rebus" command opens the result panel,
 * and a following frame awards the hints. The running flag keeps a skipped or answered round from
 * asking again.
 */
#include "game/minigames/concentration.h"

#include <algorithm>

#include "core/foundation/debug.h"
#include "core/foundation/xmlnode.h"
#include "core/platform/event.h"
#include "core/render/renderer.h"
#include "core/render/texture.h"
#include "core/render/vertexset.h"
#include "core/sound/sound.h"
#include "core/text/textgraphic.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "game/hiddenobject/levelselector.h"
#include "game/shell/gametext.h"
#include "game/shell/screenfader.h"

namespace {

const char kFont[] = "HiddenObject/UI/Font/OptimusPrincepsSemiBold.mvec";
// Empty unless SetRandomForTests filled it; Reset then takes a time-seeded source instead.
MiniGameRandom gTestRandom;

TWindow* ConcentrationDynamicCreate() { return new Concentration(); }

// The part of a picture drawn centred on (cx, cy) that lies in the rectangle, drawn in
// place (the picture's own pixels, not scaled).
void DrawPicturePart(const std::shared_ptr<TTexture>& picture, float cx, float cy, float left, float top,
                     float right, float bottom) {
    const float w = static_cast<float>(picture->GetWidth()), h = static_cast<float>(picture->GetHeight());
    const TPoint surface = picture->GetInternalSize();
    if (w <= 0 || h <= 0 || surface.x <= 0 || surface.y <= 0) return;
    const float x0 = cx - w / 2, y0 = cy - h / 2;
    // Trims the rectangle to the picture's own edges; if nothing is left between them, nothing is
    // drawn.
    left = std::max(left, x0), top = std::max(top, y0);
    right = std::min(right, x0 + w), bottom = std::min(bottom, y0 + h);
    if (left >= right || top >= bottom) return;
    const float sw = static_cast<float>(surface.x), sh = static_cast<float>(surface.y);
    const float xs[4] = {left, right, right, left}, ys[4] = {top, top, bottom, bottom};
    TTransformedLitVert corners[4];
    for (int i = 0; i < 4; ++i) {
        corners[i].pos = TVec3(xs[i], ys[i], 0.1f);
        corners[i].rhw = 0.5f;
        corners[i].diffuse = TColor32(255, 255, 255, 255);
        // Divided by the surface size, not the picture size, because the surface can be larger
        // than the picture: the right edge of a 300 pixel picture on a 512 pixel surface has u =
        // 0.586.
        corners[i].uv = TVec2((xs[i] - x0) / sw, (ys[i] - y0) / sh);
    }
    TRenderer* renderer = TRenderer::GetInstance();
    renderer->SetTexture(picture);
    TVertexSet set(corners, 4);
    renderer->DrawVertices(TRenderer::kDrawTriangleFan, set);
}

}  // namespace

TClassId Concentration::ClassId() { return KX_CLASS_ID_OF(ConcentrationDynamicCreate); }

void RegisterConcentration(TWindowManager& wm) { wm.AddWindowType("ConcentrationWindow", Concentration::ClassId()); }

void Concentration::SetRandomForTests(MiniGameRandom random) { gTestRandom = std::move(random); }

Concentration::Concentration()
    : MiniGameScreen("concentration", "HiddenObject/Script/concentrationhelp.lua", "hint") {
    ScreenFader::GetInstance()->TriggerDecreasingAlpha();
    music = TSound::Get("Concentration/Audio/music/concentationbg.ogg", false, 1001);
    PlaySound(music, true);
    bigLabel = TTextGraphic::Create("0", 500, 100, 0, kFont, 32, TColor(1, 1, 0, 1));
    matchLabel = TTextGraphic::Create("0", 500, 100, 0, kFont, 16, TColor(1, 1, 0, 1));
    mismatchLabel = TTextGraphic::Create("0", 500, 100, 0, kFont, 16, TColor(1, 1, 0, 1));
    if (!winEffect.Init("ParticleEffectsLibrary/win.lua")) WriteDbg("Concentration: no win effect");
    // The effect is loaded once and kept from drawing until UpdateEndSequence switches it on;
    // Reset switches it off again for a new round.
    EffectLua(winEffect, "globalDraw  = false;");
    clock.SetLimit(0);
    ReadXml();
    // Has to come before InitRetry below, which is handed the retryHeader read here.
    ReadMessagesFromXml();
    panel.Init();
    // The retry message is made once; Reset only hides it.
    InitRetry(retryMessage, retryHeader);
}

// The music started in the constructor is stopped here together with the effects. Any of these
// sounds may be null when its name or file was missing. The labels came from TTextGraphic::Create
// and go back through its Destroy.
Concentration::~Concentration() {
    for (auto* sound : {&sfx.wild, &sfx.match, &sfx.mismatch, &sfx.click, &music})
        if (*sound) (*sound)->Kill();
    TTextGraphic::Destroy(bigLabel);
    TTextGraphic::Destroy(matchLabel);
    TTextGraphic::Destroy(mismatchLabel);
}

void Concentration::Init(TWindowStyle& style) {
    TWindow::Init(style);
    BindScript("IsWindowActive");
    StartWindowAnimation(0, false, false, false);
    if (TModalWindow* modal = FindParentModal()) modal->SetDefaultFocus(this);
    // LoadLevel sets the picture only when the level file has images, so it is cleared first; Draw
    // skips a null rebus.
    rebusPicture = nullptr;
    matchIcon = TTexture::Get("Concentration/Image/match.png", 0);
    mismatchIcon = TTexture::Get("Concentration/Image/nomatch.png", 0);
    Reset();
    LoadLevel();
}

// Serves both the first deal, from Init, and the "retry" command, so whatever a finished round
// leaves behind has to be undone here: the messages, the clock, the end effect, the running flag
// and the hints already paid out.
void Concentration::Reset() {
    retryMessage.Deactivate();
    SetPauseScreenDisabled(false);
    clock.Reset();
    // Restarted along with the game clock, so that time spent before the deal is not counted as
    // the first frame.
    frameClock.Restart();
    running = true;
    const bool ordered = MiniGameDeveloperMode();
    board.Reset(gTestRandom ? gTestRandom : MakeTimeSeededRandom(), ordered);
    for (int i = 0; i < ConcentrationBoard::kCards; ++i)
        board.cards[i].back = TTexture::Get(str::getFormatted("Concentration/Image/cells/cell%d.png", i + 1), 0);
    if (const auto& back = board.cards[0].back)
        WriteDbg("Concentration: dealt%s, cards of %ux%u", ordered ? " in order" : "", back->GetWidth(),
                 back->GetHeight());
    else
        WriteDbg("Concentration: dealt, but the card backs are missing: clicks are ignored");
    // Takes back what the last round awarded, so that replaying does not add up awards: with 8
    // hints held, 3 of them from that round, 5 remain. The retry message comes after the panel was
    // closed by "ok", so hintsEarned has to outlive that.
    SetMiniGameHintCount(MiniGameHintCount() - panel.hintsEarned);
    panel.Deactivate();
    endEffectStarted = false;
    EffectLua(winEffect, "globalDraw  = false;");
    ShowPlayButtons();
}

// A level without images is not fatal: the faces stay as they were and the rebus stays null, and
// both are tested before they are drawn. The rebus message is prepared in either case, because the
// end sequence activates it without asking whether a picture exists.
void Concentration::LoadLevel() {
    const str file = LevelSelector::GetInstance()->GetLevelInfo();
    TXmlNode doc;
    doc.ParseFile(file.c_str());
    TXmlNode* images = doc.GetChild("images");
    if (!images) {
        WriteDbg("Concentration: the level file '%s' has no images", file.c_str());
    } else {
        // The sets of faces are the children of "images"; the last one wins. A file that
        // names the faces directly under "images" is read as one set.
        std::vector<TXmlNode*> sets;
        if (images->GetChild("file00")) sets.push_back(images);
        // Rewinds the walk, so that GetNextChild below begins with the first child.
        images->ResetChildren();
        TXmlNode* child = nullptr;
        while (images->GetNextChild(nullptr, &child))
            if (child->HasChildren()) sets.push_back(child);
        for (TXmlNode* set : sets) {
            // The names run from file00 to file12. The index is the card id that Card::Draw looks
            // up, so both cards of a pair share one picture.
            for (int i = 0; i < 13; ++i)
                faces[i] = TTexture::Get(set->GetChildContent(str::getFormatted("file%02d", i).c_str()), 0);
            rebusPicture = TTexture::Get(set->GetChildContent("rebusImage"), 0);
            rebusText = set->GetChildContent("rebusText");
            rebusX = set->GetChildContent("rebusXPos").to_int();
            rebusY = set->GetChildContent("rebusYPos").to_int();
        }
    }
    rebusMessage.Init(0, 24, MessageWindow::kBoxImage);
}

// Reads the sound names from common.xml and the award table from settings.xml. The two are
// independent: missing sounds do not stop the times from being read, and an early return leaves
// the times, hints and goal time at the values they had.
void Concentration::ReadXml() {
    TXmlNode common;
    common.ParseFile("common.xml");
    TXmlNode* top = common.GetChild("common");
    TXmlNode* node = top ? top->GetChild("Concentration") : nullptr;
    if (!node) WriteDbg("Concentration: common.xml names no sounds");
    // A missing node or an empty name both end as a null sound, without asking TSound for it.
    auto sound = [node](const char* key) {
        str name = node ? node->GetChildContent(key) : str();
        return name.empty() ? nullptr : TSound::Get(name, false, 1000);
    };
    sfx.click = sound("MouseDownSfx");
    sfx.match = sound("CardsMatchedSfx");
    sfx.mismatch = sound("CardsMisMatchSfx");
    sfx.wild = sound("WildCardSfx");

    TXmlNode settings;
    settings.ParseFile("settings.xml");
    if (!settings.HasChildren()) {
        WriteDbg("Concentration: settings.xml is empty; no hints for any time");
        return;
    }
    top = settings.GetChild("settings");
    node = top ? top->GetChild("Concentration") : nullptr;
    if (!node) {
        WriteDbg("Concentration: settings.xml has no Concentration times; no hints for any time");
        return;
    }
    // Elements are numbered from 1 and the arrays from 0: TimeSlot1 and HintsAwardedSlot1 fill
    // entry 0. That entry is used apart from the others, as the panel's goal time below and as the
    // award that "ok" compares with.
    for (int i = 0; i < 3; ++i) {
        timeSlots[i] = node->GetChildContent(str::getFormatted("TimeSlot%d", i + 1).c_str()).to_int();
        slotHints[i] = node->GetChildContent(str::getFormatted("HintsAwardedSlot%d", i + 1).c_str()).to_int();
    }
    panel.goalTime = timeSlots[0];
}

void Concentration::ReadMessagesFromXml() {
    // The retry is offered only once every pair is found: it is headed as a win.
    static const char* const kNames[] = {"retrysuccesstext", "retrysuccessheader"};
    str texts[2];
    ReadStatisticsTexts("messages", kNames, texts, 2);
    retryText = texts[0];
    retryHeader = texts[1];
    // The words beside the result icons are keys of the string table.
    matchWord = GameText("MATCH", "Match!");
    mismatchWord = GameText("NOMATCH", "No match");
}

// Bound for the Lua side in Init. It is true while play itself has the screen, that is, while the
// rebus, the retry message and the result panel are all down; the pause, skip and help windows do
// not count.
bool Concentration::IsWindowActive() {
    return !rebusMessage.IsActive() && !retryMessage.IsActive() && !panel.IsActive();
}

bool Concentration::OnKeyDown(char key, unsigned int) {
    if (key == TEvent::kEscape && !panel.IsActive()) SendGameMessage("pause");
    return false;
}

// Carries out one command by name; an unknown name does nothing. Several commands are dropped
// while the result panel is up, so that the round cannot be paused or left from under it.
void Concentration::SendGameMessage(str message) {
    if (message == "activateSkip") {
        skipWindow.Activate();
    } else if (message == "skip") {
        // Clearing running below makes a second "skip", or a late "rebus", fall out at this test.
        if (!running) return;
        clock.Pause();
        running = false;
        SetPauseScreenDisabled(true);
        ShowChild("skip", false);
        Leave();
    } else if (message == "rebus") {
        if (!running) return;
        // Only opens the panel; the hints are worked out by UpdateEndSequence once it finds the
        // panel active.
        panel.Activate();
        running = false;
    } else if (message == "quit") {
        SaveOnQuit();
    } else if (message == "ok") {
        // A first-slot award at instance index 2 or below leaves at once; otherwise a retry is
        // offered. If slot 1 gives 5 hints, earning 5 at index 1 leaves, while earning 3 there, or
        // 5 at index 3, brings up the retry message.
        if (MiniGameInstanceIndex() <= 2 && panel.hintsEarned == slotHints[0]) {
            ShowChildren({"ok", "pause", "skip", "hint"}, false);
            Leave();
        } else {
            panel.Deactivate();
            retryMessage.Activate();
        }
    } else if (message == "unpause") {
        if (paused) paused = false;
    } else if (message == "pause") {
        if (panel.IsActive()) return;
        // After "simplepause" the paused flag is set, so the next "pause" opens no window and
        // merely clears the flag; the one after that opens it.
        if (!pauseWindow.IsActive() && !paused) {
            if (music) music->Pause(true);
            pauseWindow.Activate();
        }
        paused = false;
    } else if (message == "simplepause") {
        if (panel.IsActive()) return;
        if (music) music->Pause(true);
        paused = true;
    } else if (message == "resume") {
        if (music) music->Pause(false);
        StartWindowAnimation(0, true, true, false);
    } else if (message == "next") {
        if (panel.IsActive()) return;
        retryMessage.Deactivate();
        Leave();
    } else if (message == "retry") {
        Reset();
    }
}

bool Concentration::OnMouseDown(const TPoint& point) {
    const auto& back = board.cards[0].back;
    // The first card's back gives the size for the whole grid. With no back the size is passed as
    // 0, and the index found goes to the board unchecked, so Click has to accept the index of a
    // point that hits no card.
    const int cell = ConcentrationBoard::GetCellIndex(point, back ? back->GetWidth() : 0, back ? back->GetHeight() : 0);
    const ConcentrationBoard::ClickResult r = board.Click(cell);
    if (r.turned) PlaySound(sfx.click);
    switch (r.sound) {
    case ConcentrationBoard::kMatchSound:
        PlaySound(sfx.match);
        break;
    case ConcentrationBoard::kMismatchSound:
        PlaySound(sfx.mismatch);
        break;
    case ConcentrationBoard::kWildSound:
        PlaySound(sfx.wild);
        break;
    default:
        break;
    }
    TWindowManager::GetInstance()->InvalidateScreen();
    return true;
}

// Advances everything once per frame. The messages come first, since their updates decide which
// buttons show; then the cards and clock; and the end sequence last, so it sees a pair cleared in
// this same frame.
bool Concentration::OnTaskAnimate() {
    ShowTutorial("concentration_tutorials");
    TWindowManager::GetInstance()->InvalidateScreen();
    const uint32_t now = AnimNow();
    // The frame's time is kept twice: real as measured, and dt limited by ClampFrame for the
    // windows, effects and game clock.
    const uint32_t real = frameClock.Step(now);
    const uint32_t dt = ClampFrame(real);

    // Without the running test, a rebus message still on its way after a skip would bring up its
    // answer button.
    if (rebusMessage.Update(static_cast<float>(dt)) && running) {
        WriteDbg("Concentration: the rebus answer is asked for");
        ShowChild("rebus_ok", true);
        ShowDisabledButtons();
    }
    if (panel.Update(static_cast<float>(dt))) {
        WriteDbg("Concentration: result panel shown");
        running = false;
        EnableButtons();
        ShowDisabledButtons();
    }
    if (retryMessage.Update(static_cast<float>(dt))) {
        WriteDbg("Concentration: retry offered");
        EnableRetryButtons();
        ShowDisabledButtons();
    }
    pauseWindow.Update(dt);
    skipWindow.Update(dt);
    helpWindow.Update(dt);
    if (ScreenFader::GetInstance()->Update(dt)) ShowChildren({"skip", "pause", "hint"}, true);
    winEffect.Update(dt);

    const int pairsBefore = board.pairCounter;
    // Cards count in seconds and get the unclamped time, so a turned pair stays for its full
    // second and no longer on slow frames: 250 ms passes 0.25.
    board.UpdateCards(real / 1000.0f);
    if (board.pairCounter > pairsBefore) WriteDbg("Concentration: %d pairs cleared", board.pairCounter - 1);
    // The counter from before the update makes this true only in the frame that clears the board,
    // so it is logged once.
    if (pairsBefore < ConcentrationBoard::kCleared && board.IsCleared())
        WriteDbg("Concentration: board cleared in %d ms", clock.GetElapsedTime());
    clock.Update(dt, false);
    board.UpdateResultIcon(dt);
    if (board.IsCleared()) UpdateEndSequence(dt);
    return true;
}

// Called on each frame while the board is cleared, in stages: the first call starts the win
// effect, later ones wait and show the rebus, and the one that finds the panel open pays the hints
// and ends the sequence.
void Concentration::UpdateEndSequence(uint32_t dt) {
    const int t = clock.GetTimeLeft();
    panel.timeText = clock.GetTime();
    board.resultTime += static_cast<float>(dt);
    clock.Pause();
    if (!endEffectStarted) {
        EffectLua(winEffect, "globalDraw  = true;");
        endEffectStarted = true;
        return;
    }
    // resultTime adds up milliseconds, so the rebus waits until more than 2.5 seconds have passed
    // and the win effect is seen first.
    if (board.resultTime > 2500) {
        SetPauseScreenDisabled(true);
        // The "rebus" command clears running, which keeps the answered rebus from being raised
        // again behind the panel.
        if (running && !rebusMessage.IsActive()) {
            rebusMessage.Activate();
            WriteDbg("Concentration: the rebus is shown");
        }
    }
    if (panel.IsActive()) {
        rebusMessage.Deactivate();
        const int hints = ConcentrationBoard::HintsForTime(t, timeSlots, slotHints, MiniGameUntimed());
        panel.hintsEarned = hints;
        SetMiniGameHintCount(MiniGameHintCount() + hints);
        WriteDbg("Concentration: %d hints awarded for %d ms", hints, t);
        // Zeroing the counter takes the board out of its cleared state, so this function is not
        // called in the next frame and the hints are added only once. It also stops Draw from
        // showing the rebus message.
        board.pairCounter = 0;
        board.resultTime = 0;
    }
}

std::vector<int> Concentration::RebusCells() const {
    std::vector<int> cells;
    // Gives the cell each card lies in, not its index in the list, because it is the cell that
    // fixes the hole's place on screen.
    for (const Card& card : board.cards)
        if (card.IsVanished()) cells.push_back(card.cell);
    return cells;
}

// Later drawing covers earlier: the rebus lies under the cards, the labels over them, then the
// messages and panel, and the pause, skip and help windows over the fader.
void Concentration::Draw() {
    HideFrameUnderDialogs();
    TBegin2d pass;
    // The rebus shows only where cards have been taken away: not even the gaps between
    // the cards still on the board give it away.
    if (rebusPicture) {
        const std::vector<int> cells = RebusCells();
        // With all cards gone the whole picture is drawn at once, which fills the gaps between
        // cells that the pieces below leave out.
        if (static_cast<int>(cells.size()) == static_cast<int>(board.cards.size())) {
            rebusPicture->DrawSprite(400, 270, 1.0f, 1.0f, 0, 0);
        } else if (const std::shared_ptr<TTexture>& back = board.cards.empty() ? nullptr : board.cards[0].back) {
            const float w = static_cast<float>(back->GetWidth()), h = static_cast<float>(back->GetHeight());
            for (int cell : cells) {
                // The same grid sum as in Card::Draw, so each hole lines up with the card that lay
                // there. It gives the centre, hence the half widths and heights below.
                const float x = ConcentrationBoard::kLeft + (cell % ConcentrationBoard::kColumns) * w;
                const float y = ConcentrationBoard::kTop + (cell / ConcentrationBoard::kColumns) * h;
                DrawPicturePart(rebusPicture, 400, 270, x - w / 2, y - h / 2, x + w / 2, y + h / 2);
            }
        }
    }
    winEffect.Draw(TVec3(430, 300, 0));
    for (const Card& card : board.cards) card.Draw(faces, ConcentrationBoard::kColumns);
    if (board.evaluation == ConcentrationBoard::kMatch && matchIcon) matchIcon->DrawSprite(208, 516, 1.0f, 1.0f, 0, 0);
    if (board.evaluation == ConcentrationBoard::kMismatch && mismatchIcon)
        mismatchIcon->DrawSprite(594, 516, 1.0f, 1.0f, 0, 0);

    const int hints = MiniGameHintCount();
    // Longer numbers start further left to stay centred: 7 at 541, 42 at 537 and 120 at 530.
    const float hintX = hints < 10 ? 541.0f : hints < 99 ? 537.0f : 530.0f;
    DrawLabel(bigLabel, HintText(hints), hintX, 552, 32, TColor(0, 0, 0, 1));
    const TColor clockColour(204 / 255.0f, 198 / 255.0f, 183 / 255.0f, 1);
    DrawLabel(bigLabel, "Time :", 220, 555, 32, clockColour);
    DrawLabel(bigLabel, clock.GetTime(), 290, 555, 32, clockColour);
    const TColor wordColour(0.5f, 0.5f, 0.4f, 1);
    // Each word beside its mark, clear of it: the marks are 56 pixels wide, centred on 208
    // and 594.
    DrawLabel(matchLabel, matchWord, 135, 510, 16, wordColour);
    DrawLabel(mismatchLabel, mismatchWord, 626, 510, 16, wordColour);
    // The answer's box stands over the lower part of the board, where the puzzle's question
    // mark is, and over the bar below it: the pictures it names stay in sight above it. The
    // level's text position is that of a box in the middle of the board, moved down with it.
    if (board.pairCounter > 11)
        rebusMessage.Draw(rebusX, rebusY + kRebusDrop, 405, 280 + kRebusDrop, rebusText);

    panel.Draw();
    ScreenFader::GetInstance()->Draw();
    DrawRetry(retryMessage, retryText);
    pauseWindow.Draw();
    skipWindow.Draw();
    helpWindow.Draw();
}
