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
#include "game/shell/gametext.h"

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
    // Another copy of the game sharing the common folder may have entered scores since this
    // one last read or wrote the table: the window shows the table as it is now.
    HighScoreManager::GetInstance()->Refresh();
    mAskedAt = TPlatform::Timer();
    const TColor black(0, 0, 0, 1);
    TColor heading = style.GetColor("SubHeadingColor", black);
    TColor text = style.GetColor("TextColor", black);
    TColor score = style.GetColor("ScoreColor", black);
    scoreText = TTextGraphic::Create("", 800, 600, 0, kFont, 24, score);
    headingText = TTextGraphic::Create("", 800, 600, 0, kFont, 32, heading);
    bodyText = TTextGraphic::Create("", 800, 600, 0, kFont, 24, text);
    // The rank in the headings' colour: black digits stood out of the page's browns.
    mRankColour = heading;
    rankText = TTextGraphic::Create("", 800, 600, 0, kFont, 72, heading);
    mTexts[kHeading1] = Label("leftHighScoreHeading1", "Player");
    mTexts[kHeading2] = Label("leftHighScoreHeading2", "Score");
    mTexts[kRightHeading] = Label("rightHighScoreHeading", "Your rank");
    mTexts[kBody1] = Label("rightHighScoreBody1", "Not in the");
    mTexts[kBody2] = Label("rightHighScoreBody2", "top ten yet.");
    mTexts[kBody3] = Label("rightHighScoreBody3", "You are");
    mTexts[kEmpty] = Label("leftHighScoreEmpty", "No scores yet.");
    StartWindowAnimation(0, true, true, false);
    WriteDbg("HiscoresWindow: shown");
}

str HiscoresWindow::Label(const char* label, const char* fallback) { return GameText(label, fallback); }

bool HiscoresWindow::OnTaskAnimate() {
    if (TWindowManager* wm = TWindowManager::GetInstance()) wm->InvalidateScreen();
    // The table's thread reads the file; the rows come with the main loop's next pass.
    if (TPlatform::Timer() - mAskedAt >= kAskEveryMs) {
        HighScoreManager::GetInstance()->Refresh();
        mAskedAt = TPlatform::Timer();
    }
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
        if (!current.empty() && name == HighScoreManager::CutName(current)) *playerRank = rank;
        // The table's field holds 14 bytes: a player of this installation is shown by the
        // whole name they chose.
        TSettings* settings = TSettings::GetInstance();
        rows.push_back({rank, settings ? settings->FullName(name) : name, score});
    }
    return rows;
}

namespace {
// The left and right ends of a text set into a graphic, at scale 1.
std::pair<float, float> Extent(TTextGraphic* graphic, const str& text, unsigned lineHeight) {
    graphic->SetText(text);
    graphic->SetLineHeight(lineHeight);
    TRect bounds;
    graphic->GetTextBounds(&bounds, 1.0f);
    return {static_cast<float>(bounds.left), static_cast<float>(bounds.right)};
}
}  // namespace

void HiscoresWindow::DrawText(TTextGraphic* graphic, const str& text, float x, float y, unsigned lineHeight,
                              float maxWidth) {
    if (!graphic) return;
    const auto [left, right] = Extent(graphic, text, lineHeight);
    const float width = right - left;
    float scale = 1.0f;
    if (maxWidth > 0 && width > maxWidth) {
        scale = maxWidth / width;
        y += (1.0f - scale) * static_cast<float>(lineHeight) * 0.6f;  // the smaller text keeps its line
    }
    graphic->Draw(TVec2(x, y), lineHeight, scale, 0, 1.0f, nullptr);
    mPlaced.push_back({text, x + left * scale, y, scale, width * scale, lineHeight});
}

float HiscoresWindow::MiddleOf(TTextGraphic* graphic, const str& text, float x, unsigned lineHeight) {
    if (!graphic) return x;
    const auto [left, right] = Extent(graphic, text, lineHeight);
    return x + (left + right) / 2;
}

void HiscoresWindow::DrawCentred(TTextGraphic* graphic, const str& text, float x, float y, unsigned lineHeight) {
    if (!graphic) return;
    DrawText(graphic, text, x - (MiddleOf(graphic, text, 0, lineHeight)), y, lineHeight);
}

void HiscoresWindow::Draw() {
    TBegin2d pass;
    mPlaced.clear();
    TSettings* settings = TSettings::GetInstance();
    str current = settings ? settings->GetCurrentUserName() : str();
    int playerRank = -1;
    float y = 165;
    const std::vector<Row> rows = Ranked(current, &playerRank);
    // A page of headings over nothing reads as broken: an empty table says it is empty.
    if (rows.empty()) DrawCentred(bodyText, mTexts[kEmpty], kEmptyMiddle, 261, 24);
    for (const Row& row : rows) {
        // Names are the players' own text: shown as typed, never read as mark-up, and
        // drawn smaller when they would run into the score.
        const float x = row.rank >= 10 ? 90.0f : 100.0f;
        DrawText(scoreText, str::getFormatted("%d. %s", row.rank, MarkupEscape(row.name).c_str()), x, y, 24,
                 kNameRight - x);
        DrawText(scoreText, str::getFormatted("      %d", row.score), 340, y, 24);
        y += 32;
    }
    // The three headings alike, on one line; the right one no wider than its column.
    DrawText(headingText, mTexts[kHeading1], 100, 117, kHeadingSize);
    DrawText(headingText, mTexts[kHeading2], 340, 117, kHeadingSize);
    DrawText(headingText, mTexts[kRightHeading], 550, 117, kHeadingSize, kRightColumnWidth);
    // The right column's texts stand centred under its heading.
    const bool placed = !mPlaced.empty() && mPlaced.back().text == mTexts[kRightHeading];
    const float middle = placed ? mPlaced.back().x + mPlaced.back().width / 2 : 550 + kRightColumnWidth / 2;
    if (playerRank == -1) {
        DrawCentred(bodyText, mTexts[kBody1], middle, 261, 24);
        DrawCentred(bodyText, mTexts[kBody2], middle, 285, 24);
    } else {
        DrawCentred(bodyText, mTexts[kBody3], middle, 261, 24);
        DrawCentred(rankText, str::getFormatted("%d", playerRank), middle, 309, 72);
    }
}
