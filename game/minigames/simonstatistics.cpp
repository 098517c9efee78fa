/*
 * Supplies the texts of the result panel from labels read at construction and from two counters
 * that closing the panel sets back to zero. The congratulation line is listed in either state, the
 * table of labels and numbers only once the panel has grown.
 */
#include "game/minigames/simonstatistics.h"

namespace {
const TColor kRowColour(0.67f, 0.75f, 0.63f, 1);
const TColor kLabelColour(0.51f, 0.65f, 0.72f, 1);
const TColor kValueColour(0.8f, 0.77f, 0.71f, 1);
}  // namespace

void SimonStatistics::ReadXml(const char* file) {
    static const char* const kNames[] = {"hintsearned", "roundscompleted", "totalhints", "congratulations"};
    // The order of the names fixes the label indices: 0 to 2 are the table's rows from top to
    // bottom, 3 is the title.
    ReadStatisticsTexts("simon", kNames, labels, 4, file);
}

void SimonStatistics::Deactivate() {
    ResultPanel::Deactivate();
    hintsEarned = 0;
    roundsCompleted = 0;
}

std::vector<ResultPanel::BlockSpec> SimonStatistics::Blocks() const {
    return {{str(), 24, kRowColour}, TitleBlock(labels[3], 32, kLabelColour)};
}

void SimonStatistics::AddLines(std::vector<PanelLine>& lines, int hintCount, bool, bool grown) const {
    if (grown) {
        const float ys[3] = {207, 240, 275};
        // Black copies, two units right and down, go into the list ahead of the coloured labels to
        // serve as their shadow.
        for (int i = 0; i < 3; ++i) lines.push_back(PanelLine{labels[i], 257, ys[i] + 2, TColor(0, 0, 0, 1), 24, 0});
        for (int i = 0; i < 3; ++i) lines.push_back(PanelLine{labels[i], 255, ys[i], kLabelColour, 24, 0});
        // The y value ties a number to its label, not the order here: rounds completed comes last
        // but sits at 240, the middle row.
        lines.push_back(PanelLine{Number(hintsEarned), 490, 207, kValueColour, 24, 0});
        lines.push_back(PanelLine{Number(hintCount), 490, 275, kValueColour, 24, 0});
        lines.push_back(PanelLine{Number(roundsCompleted), 490, 240, kValueColour, 24, 0});
    }
    lines.push_back(PanelLine{labels[3], kTitleLeft, 135, kLabelColour, 32, 1});
}
