#pragma once
// HiscoresWindow: the high-score screen's table. The ten best players with ranks and
// scores on the left (equal scores share a rank), headings from the string table, and on
// the right the current player's rank in large digits or a text for a player who is not
// listed; an empty table says so in place of its rows. The table is read afresh at every
// drawing, and the file under it (which other copies of the game write, and which another
// program's lock may keep from being read) is asked for again every second while the
// window is open.

#include <cstdint>
#include <vector>

#include "core/foundation/str.h"
#include "core/foundation/color.h"
#include "core/window/window.h"

class TTextGraphic;

class HiscoresWindow : public TWindow {
    KX_WINDOW_CLASS(HiscoresWindow, TWindow)
public:
    static constexpr const char* kFont = "HiddenObject/UI/Font/OptimusPrincepsSemiBold.mvec";

    HiscoresWindow();
    // Owns raw text blocks: never copied.
    HiscoresWindow(const HiscoresWindow&) = delete;
    HiscoresWindow& operator=(const HiscoresWindow&) = delete;
    ~HiscoresWindow() override;
    void Init(TWindowStyle& style) override;
    void Draw() override;
    bool OnTaskAnimate() override;

    // One listed row as drawn.
    struct Row {
        int rank;
        str name;
        int score;
    };
    // The rows of the table up to the first empty name, with their ranks, and the rank of
    // the row holding `current` (-1 when none does).
    static std::vector<Row> Ranked(const str& current, int* playerRank);

    // The headings and texts of the string table, read once; a label the table lacks
    // shows its English text.
    static str Label(const char* label, const char* fallback);

    // One text as last drawn: its left end, top, scale and drawn width.
    struct Placed {
        str text;
        float x, y, scale, width;
        unsigned lineHeight;
    };
    const std::vector<Placed>& GetPlaced() const { return mPlaced; }
    const TColor& GetRankColour() const { return mRankColour; }
    // Names end this far left of the score column; a longer one is drawn smaller.
    static constexpr float kNameRight = 330;
    // The middle of the names and scores, where an empty table's text stands.
    static constexpr float kEmptyMiddle = 270;
    // The headings' line height, and the widest the right column's heading is drawn.
    static constexpr unsigned kHeadingSize = 36;
    static constexpr float kRightColumnWidth = 160;
    // How often the open window asks for the file again.
    static constexpr uint32_t kAskEveryMs = 1000;

    TTextGraphic* scoreText = nullptr;
    TTextGraphic* headingText = nullptr;
    TTextGraphic* bodyText = nullptr;
    TTextGraphic* rankText = nullptr;

private:
    enum { kHeading1, kHeading2, kRightHeading, kBody1, kBody2, kBody3, kEmpty, kTextCount };
    str mTexts[kTextCount];
    std::vector<Placed> mPlaced;
    TColor mRankColour;
    uint32_t mAskedAt = 0;  // the file was last asked for (platform timer)
    // Draws a text with its left end at x; maxWidth > 0 shrinks a wider text to fit.
    void DrawText(TTextGraphic* graphic, const str& text, float x, float y, unsigned lineHeight, float maxWidth = 0);
    // Draws a text centred on x.
    void DrawCentred(TTextGraphic* graphic, const str& text, float x, float y, unsigned lineHeight);
    // The middle of a text drawn with its left end at x.
    static float MiddleOf(TTextGraphic* graphic, const str& text, float x, unsigned lineHeight);
};

TWindow* HiscoresWindowDynamicCreate();
