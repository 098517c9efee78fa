/*
 * Gathers the results of a finished level and draws them over the scene. The constructor reads the
 * goal time from the level file, and Init must run before any text can appear, since it creates
 * the text objects. After Show, Update advances shownTime, which Draw turns into the picture's
 * scale and later into permission to draw the rows. The values are read afresh from the saved game
 * and the score manager on each such draw, so nothing here caches them.
 */
#include "game/hiddenobject/gamestatistics.h"

#include <algorithm>

#include "core/foundation/xmlnode.h"
#include "core/render/texture.h"
#include "core/text/textgraphic.h"
#include "core/window/windowstyle.h"
#include "game/hiddenobject/levelselector.h"
#include "game/hiddenobject/savablegamedata.h"
#include "game/hiddenobject/sceneeffect.h"
#include "game/hiddenobject/scoremanager.h"
#include "game/shell/timer.h"

GameStatistics::GameStatistics() {
    const str file = LevelSelector::GetInstance()->GetLevelInfo();
    if (!file.empty()) {
        TXmlNode doc;
        doc.ParseFile(file.c_str());
        // In milliseconds, as FormatTime expects; without a level file or a Level node the goal
        // stays 0.
        if (TXmlNode* level = doc.GetChild("Level")) goalTime = level->GetChildContent("LevelTime").to_int();
    }
}

GameStatistics::~GameStatistics() {
    background.reset();
    // The texts are owned through raw pointers, which stay null if Init never ran.
    for (TTextGraphic* text : {labelText, valueText, shadowText, headerText})
        if (text) TTextGraphic::Destroy(text);
    panelShown = false;
}

void GameStatistics::Init(const TWindowStyle& style) {
    background = TTexture::Get("GameStatistics/gamestatistics", 0);
    dataLeft = static_cast<float>(style.GetNumber("dataLeft", 300));
    valuesLeft = static_cast<float>(style.GetNumber("valuesLeft", 460));
    dataWidth = static_cast<float>(style.GetNumber("dataWidth", 33.5));
    dataTop = static_cast<float>(style.GetNumber("dataTop", 170));
    headerTop = static_cast<float>(style.GetNumber("headerTop", 95));
    headerSize = style.GetInt("headerSize", 32);
    dataSize = style.GetInt("dataSize", 30);
    headerColor = style.GetColor("headerColor", TColor(131 / 255.0f, 167 / 255.0f, 184 / 255.0f, 1.0f));
    dataColor = style.GetColor("dataColor", TColor(131 / 255.0f, 167 / 255.0f, 184 / 255.0f, 1.0f));
    valueColor = style.GetColor("valueColor", TColor(0.8f, 198 / 255.0f, 183 / 255.0f, 1.0f));
    shadowColor = style.GetColor("shadowColor", TColor(0, 0, 0, 1.0f));
    // A repeated Init must release the texts of the previous one before the pointers are
    // overwritten below.
    for (TTextGraphic* text : {labelText, valueText, shadowText, headerText})
        if (text) TTextGraphic::Destroy(text);
    // A zero or negative size from the style becomes 1; cast directly, -1 would turn into a huge
    // unsigned size.
    const unsigned data = static_cast<unsigned>(std::max(dataSize, 1));
    labelText = TTextGraphic::Create("", 500, 200, 0, kFont, data, dataColor);
    // The heading is centred over the panel, as the rows below it are.
    headerText = TTextGraphic::Create("", kHeaderWidth, 200, TTextGraphic::kCentre, kFont,
                                      static_cast<unsigned>(std::max(headerSize, 1)), headerColor);
    valueText = TTextGraphic::Create("", 500, 200, 0, kFont, data, valueColor);
    shadowText = TTextGraphic::Create("", 500, 200, 0, kFont, data, shadowColor);
}

bool GameStatistics::Update(float dtMs) {
    if (!panelShown) return false;
    const float before = shownTime;
    shownTime += dtMs / 1000.0f;
    // True only when this step crosses appearTime: going from 0.15 s to 0.25 s reports it, and the
    // next step starts at 0.25 s and does not.
    return before < appearTime && appearTime <= shownTime;
}

void GameStatistics::Format(str& out, str label) { out = SceneText(label); }

str GameStatistics::FormatTime(int ms, bool roundUp) {
    if (ms < 0) ms = 0;
    int seconds = ms / 1000;
    // With roundUp, 61200 ms counts as 62 seconds, while 61000 ms stays 61.
    if (roundUp && ms % 1000 != 0) ++seconds;
    // The clock's own "MM:SS", so the panel reads like the bar's time.
    return str(" ") + Timer::FormatTime(seconds * 1000);
}

void GameStatistics::BuildRows(str labels[kRows], str values[kRows]) {
    SavableGameData* saved = SavableGameData::GetInstance();
    ScoreManager* scores = ScoreManager::GetScoreMgr();
    const bool untimed = saved->GetTimelessMode();
    // Labels and values are matched by index, so an entry moved here must move below too. Row 2
    // changes its meaning with the mode: penalty when untimed, time bonus otherwise.
    const char* names[kRows] = {"goaltime", "timetaken", untimed ? "penalty" : "timebonus", "levelscore",
                                "quickbonus", "totalscore", "hintsused", "hintsleft"};
    for (int i = 0; i < kRows; ++i) Format(labels[i], names[i]);
    values[0] = untimed ? str(" N/A") : FormatTime(goalTime, false);
    // The time taken is rounded up but the goal is not, so a started second counts against the
    // player.
    values[1] = untimed ? str(" N/A") : FormatTime(timeTaken, true);
    values[2] = str::getFormatted(" %d", untimed ? saved->GetPenality() : saved->GetLevelTimeSaveBonus());
    values[3] = str::getFormatted(" %d", saved->GetLevelScore());
    values[4] = str::getFormatted(" %d", saved->GetLevelQuickFindBonus());
    values[5] = str::getFormatted(" %d", scores->GetTotalScore());
    values[6] = str::getFormatted(" %d", saved->GetLevelHint());
    values[7] = str::getFormatted(" %d", scores->GetHintCount());
}

void GameStatistics::Draw() {
    if (!panelShown) return;
    // The vertical or overall growth is linear in time: 0.1 s of 0.2 s gives a scale of 0.5.
    const float s = std::min(1.0f, shownTime / appearTime);
    if (background) background->DrawSprite(kPanelX, 255, 1.0f, s, 0, 0);
    // Strictly greater, as in IsFullSize: at exactly appearTime the picture is full size but the
    // rows wait for the next step. The null test covers a panel shown without Init.
    if (!(shownTime > appearTime) || !labelText) return;
    str labels[kRows], values[kRows];
    BuildRows(labels, values);
    const unsigned clip = static_cast<unsigned>(std::max(dataSize, 1)) * 2;
    for (int i = 0; i < kRows; ++i) {
        // With the default style the last row sits at 170 + 7 * 33.5 = 404.5.
        const float y = dataTop + static_cast<float>(i) * dataWidth;
        // The shadow goes first, one unit left and two down, so that the label drawn next lies on
        // top of it.
        shadowText->SetText(labels[i]);
        shadowText->Draw(TVec2(dataLeft - 1, y + 2), clip);
        labelText->SetText(labels[i]);
        labelText->Draw(TVec2(dataLeft, y), clip);
        shadowText->SetText(values[i]);
        shadowText->Draw(TVec2(valuesLeft - 1, y + 2), clip);
        valueText->SetText(values[i]);
        valueText->Draw(TVec2(valuesLeft, y), clip);
    }
    str heading;
    Format(heading, "levelcomplete");
    headerText->SetText(heading);
    // The heading uses one text object for both passes, so its colour is switched to the shadow's
    // and then back.
    headerText->SetColor(shadowColor);
    const unsigned headerClip = static_cast<unsigned>(std::max(headerSize, 1)) * 2;
    // 400 - 500 / 2 = 150, the left edge of the centred box.
    const float headerLeft = kPanelX - kHeaderWidth / 2.0f;
    headerText->Draw(TVec2(headerLeft - 1, headerTop + 2), headerClip);
    headerText->SetColor(headerColor);
    headerText->Draw(TVec2(headerLeft, headerTop), headerClip);
}
