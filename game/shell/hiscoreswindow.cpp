#include "game/shell/hiscoreswindow.h"

#include "core/foundation/debug.h"
#include "core/foundation/stringtable.h"
#include "core/platform/platform.h"
#include "core/render/renderer.h"
#include "core/text/textgraphic.h"
#include "core/window/windowmanager.h"
#include "core/window/windowstyle.h"
#include "game/hiddenobject/highscoremanager.h"
#include "game/shell/markup.h"
#include "game/shell/settings.h"

TWindow* HiscoresWindowDynamicCreate() { return new HiscoresWindow(); }
TClassId HiscoresWindow::ClassId() { return KX_CLASS_ID_OF(HiscoresWindowDynamicCreate); }

HiscoresWindow::HiscoresWindow() = default;

HiscoresWindow::~HiscoresWindow() {
    TTextGraphic::Destroy(scoreText);
    TTextGraphic::Destroy(headingText);
    TTextGraphic::Destroy(bodyText);
    TTextGraphic::Destroy(rankText);
}

void HiscoresWindow::Init(TWindowStyle& style) {
    TWindow::Init(style);
    const TColor black(0, 0, 0, 1);
    TColor heading = style.GetColor("SubHeadingColor", black);
    TColor text = style.GetColor("TextColor", black);
    TColor score = style.GetColor("ScoreColor", black);
    scoreText = TTextGraphic::Create("", 800, 600, 0, kFont, 24, score);
    headingText = TTextGraphic::Create("", 800, 600, 0, kFont, 32, heading);
    bodyText = TTextGraphic::Create("", 800, 600, 0, kFont, 24, text);
    rankText = TTextGraphic::Create("", 800, 600, 0, kFont, 72, black);
    mTexts[kHeading1] = Label("leftHighScoreHeading1", "Player");
    mTexts[kHeading2] = Label("leftHighScoreHeading2", "Score");
    mTexts[kRightHeading] = Label("rightHighScoreHeading", "Your rank");
    mTexts[kBody1] = Label("rightHighScoreBody1", "Not in the");
    mTexts[kBody2] = Label("rightHighScoreBody2", "top ten yet.");
    mTexts[kBody3] = Label("rightHighScoreBody3", "You are");
    StartWindowAnimation(0, true, true, false);
    WriteDbg("HiscoresWindow: shown");
}

str HiscoresWindow::Label(const char* label, const char* fallback) {
    TPlatform* platform = TPlatform::GetInstance();
    TStringTable* strings =
        platform && platform->GetStringTable() ? platform->GetStringTable() : TStringTable::GetInstance();
    str text = strings ? strings->GetString(label) : str();
    return text.empty() || text == "#####" ? str(fallback) : text;
}

bool HiscoresWindow::OnTaskAnimate() {
    if (TWindowManager* wm = TWindowManager::GetInstance()) wm->InvalidateScreen();
    return true;
}

std::vector<HiscoresWindow::Row> HiscoresWindow::Ranked(const str& current, int* playerRank) {
    std::vector<Row> rows;
    HighScoreManager* table = HighScoreManager::GetInstance();
    str name;
    int score = 0;
    table->GetHighScore(0, name, score);
    int previous = score;
    int rank = 1;
    *playerRank = -1;
    for (int i = 0; i < HighScoreManager::kRows; ++i) {
        name = str();
        score = 0;
        table->GetHighScore(i, name, score);
        if (score < previous) {
            ++rank;
            previous = score;
        }
        if (name.empty()) break;
        rows.push_back({rank, name, score});
        if (!current.empty() && name == HighScoreManager::CutName(current)) *playerRank = rank;
    }
    return rows;
}

void HiscoresWindow::DrawText(TTextGraphic* graphic, const str& text, float x, float y, unsigned lineHeight) {
    if (!graphic) return;
    graphic->SetText(text);
    graphic->SetLineHeight(lineHeight);
    graphic->Draw(TVec2(x, y), lineHeight, 1.0f, 0, 1.0f, nullptr);
}

void HiscoresWindow::Draw() {
    TBegin2d pass;
    TSettings* settings = TSettings::GetInstance();
    str current = settings ? settings->GetCurrentUserName() : str();
    int playerRank = -1;
    float y = 165;
    for (const Row& row : Ranked(current, &playerRank)) {
        // Names are the players' own text: shown as typed, never read as mark-up.
        DrawText(scoreText, str::getFormatted("%d. %s\n", row.rank, MarkupEscape(row.name).c_str()),
                 row.rank >= 10 ? 90.0f : 100.0f, y, 24);
        DrawText(scoreText, str::getFormatted("      %d", row.score), 340, y, 24);
        y += 32;
    }
    DrawText(headingText, mTexts[kHeading1], 100, 117, 36);
    DrawText(headingText, mTexts[kHeading2], 340, 117, 36);
    DrawText(headingText, mTexts[kRightHeading], 550, 117, 32);
    if (playerRank == -1) {
        DrawText(bodyText, mTexts[kBody1], 520, 261, 24);
        DrawText(bodyText, mTexts[kBody2], 520, 285, 24);
    } else {
        DrawText(bodyText, mTexts[kBody3], 560, 261, 24);
        DrawText(rankText, str::getFormatted("%d", playerRank), playerRank <= 9 ? 615.0f : 600.0f, 309, 72);
    }
}
