#pragma once
// ResultPanel: what the mini-games' result panels share. The panel is a plain object that
// its screen holds, advances with the frame time and draws inside its own 2D pass: a
// background that grows from nothing to full size in 0.2 s, then, once fully grown, its
// table of text lines (each line its text, place, colour and height limit).
//
// The table is built by the panel (Lines) from its values, the player's hint count and
// the untimed mode, which the owner passes in; Draw renders it, and tests read it.

#include <memory>
#include <vector>

#include "core/foundation/color.h"
#include "core/foundation/rect.h"
#include "core/foundation/str.h"

class TTexture;
class TTextGraphic;

struct PanelLine {
    str text;
    float x = 0, y = 0;
    TColor colour;
    unsigned limit = 32;  // height limit of the line
    int block = 0;        // which of the panel's text blocks draws it
};

class ResultPanel {
public:
    static constexpr float kGrowTime = 0.2f;
    static constexpr const char* kFont = "HiddenObject/UI/Font/OptimusPrincepsSemiBold.mvec";

    ResultPanel() = default;
    virtual ~ResultPanel();
    ResultPanel(const ResultPanel&) = delete;
    ResultPanel& operator=(const ResultPanel&) = delete;

    // The background picture and the text blocks. The blocks are made on the first call
    // only, so that a screen may call it on every reset.
    void Init();
    // Shown from now on; an active panel keeps growing from where it was.
    void Activate() { active = true; }
    // Hidden, its growth and its values cleared.
    virtual void Deactivate();
    // Advances the growth; true exactly once, on the frame at which it reaches full size.
    bool Update(float dtMs);
    bool IsActive() const { return active; }
    float GetShownTime() const { return shownTime; }
    // The scale of the background: 0 to 1 while growing.
    float GetScale() const;
    // The text is drawn only once the panel has grown strictly past the grow time.
    bool ShowsText() const { return active && shownTime > kGrowTime; }
    // The lines drawn now; none while inactive, and only those a panel shows while growing
    // until it is fully grown.
    std::vector<PanelLine> Lines(int hintCount, bool untimed) const;
    // Draws the background and the lines for the player's hint count and untimed mode
    // read from the game's score and saved game.
    void Draw();
    void Draw(int hintCount, bool untimed);

    size_t TextBlockCount() const { return mBlocks.size(); }
    // Where the panel lies once grown: its picture centred at (400, CentreY); empty
    // without a picture.
    TRect GetRect() const;

    // The picture, its centre and the text blocks, given by each panel.
    struct BlockSpec {
        str text;
        unsigned size;
        TColor colour;
        unsigned flags = 0;  // TTextGraphic's alignment flags
    };
    // Every block's box is kBoxWidth wide; a title, drawn by a block made with
    // TitleBlock, is centred over the panel (x 400).
    static constexpr unsigned kBoxWidth = 500;
    static constexpr float kTitleLeft = 400 - kBoxWidth / 2.0f;
    static BlockSpec TitleBlock(str text, unsigned size, const TColor& colour);

protected:
    virtual const char* BackgroundName() const = 0;
    virtual float CentreY() const { return 255; }
    virtual std::vector<BlockSpec> Blocks() const = 0;
    // grown: the panel is past its grow time (the table's text shows).
    virtual void AddLines(std::vector<PanelLine>& lines, int hintCount, bool untimed, bool grown) const = 0;
    // A line drawn twice: a black shadow at (sx, sy), then the text in its colour at (x, y).
    static void AddShadowed(std::vector<PanelLine>& lines, str text, float sx, float sy, float x, float y,
                            const TColor& colour, unsigned limit, int block = 0);
    // The panel's title, centred, with its shadow 2 pixels right and down.
    static void AddTitle(std::vector<PanelLine>& lines, str text, float y, const TColor& colour, unsigned limit,
                         int block);
    static str Number(int value) { return str::getFormatted("%d", value); }

    bool active = false;
    float shownTime = 0;

private:
    std::shared_ptr<TTexture> mBackground;
    std::vector<TTextGraphic*> mBlocks;
};

// Reads the texts of the named children of statistics/<section> in "messagestrings.xml",
// in order; false (texts untouched) when the file or the section is missing.
bool ReadStatisticsTexts(const char* section, const char* const* names, str* out, int count,
                         const char* file = "messagestrings.xml");
