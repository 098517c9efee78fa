/*
 * Supplies the texts, blocks and value lines of the card game's result panel, while ResultPanel
 * runs the panel itself; the time, the goal and the hints earned must be set from outside before
 * the lines are drawn.
 */
#include "game/minigames/concentrationstatistics.h"

#include "game/shell/timer.h"

namespace {
const TColor kTextColour(0.5f, 0.65f, 0.72f, 1);
}

void ConcentrationStatistics::ReadXml(const char* file) {
    // The order fixes the use in AddLines: labels 0 to 3 head the value rows and label 4 is the
    // title.
    static const char* const kNames[] = {"goaltime", "timetaken", "hintsearned", "totalhints", "congrats"};
    ReadStatisticsTexts("concentration", kNames, labels, 5, file);
}

void ConcentrationStatistics::Deactivate() {
    ResultPanel::Deactivate();
    timeText = "00:00";
    hintsEarned = 0;
}

std::vector<ResultPanel::BlockSpec> ConcentrationStatistics::Blocks() const {
    return {{str(), 32, kTextColour}, TitleBlock(str(), 32, kTextColour)};
}

void ConcentrationStatistics::AddLines(std::vector<PanelLine>& lines, int hintCount, bool untimed,
                                       bool grown) const {
    if (!grown) return;
    const str goal = untimed || goalTime <= 0 ? str("N/A") : Timer::FormatTime(goalTime);
    const str values[4] = {goal, timeText, Number(hintsEarned), Number(hintCount)};
    for (int i = 0; i < 4; ++i) {
        // Rows lie 33 apart, so the second positions run 187, 220, 253, 286.
        const float dy = 33.0f * i;
        AddShadowed(lines, labels[i], 270, 189 + dy, 272, 187 + dy, kTextColour, 32);
        AddShadowed(lines, values[i], 485, 189 + dy, 485, 187 + dy, kTextColour, 32);
    }
    AddTitle(lines, labels[4], 130, kTextColour, 32, 1);
}
