/*
 * Supplies the text of the code game's result panel: a title and three label and value pairs,
 * drawn only once the panel is grown. The label order in ReadXml matters, because AddLines picks
 * the texts by index.
 */
#include "game/minigames/mastermindstatistics.h"

namespace {
const TColor kLabelColour(0.5f, 0.65f, 0.72f, 1);
const TColor kValueColour(0.8f, 0.77f, 0.71f, 1);
}  // namespace

void MastermindStatistics::ReadXml(const char* file) {
    static const char* const kNames[] = {"attempts", "hintbonus", "hintleft", "all", "congrats"};
    ReadStatisticsTexts("mastermind", kNames, labels, 5, file);
}

void MastermindStatistics::Deactivate() {
    ResultPanel::Deactivate();
    hintsEarned = 0;
    attempts = 0;
}

std::vector<ResultPanel::BlockSpec> MastermindStatistics::Blocks() const {
    return {{str(), 32, kLabelColour}, TitleBlock(str(), 32, kLabelColour)};
}

void MastermindStatistics::AddLines(std::vector<PanelLine>& lines, int hintCount, bool, bool grown) const {
    if (!grown) return;
    AddTitle(lines, labels[4], 130 + kDrop, kLabelColour, 32, 1);
    // Eight attempts show as a number, nine or more as labels[3]. The values stand in the order of
    // labels 0 to 2, since one index pairs them.
    const str values[3] = {attempts < 9 ? Number(attempts) : labels[3], Number(hintsEarned), Number(hintCount)};
    for (int i = 0; i < 3; ++i) {
        const float dy = 33.0f * i + kDrop;
        AddShadowed(lines, labels[i], 272, 197 + dy, 270, 195 + dy, kLabelColour, 32);
        AddShadowed(lines, values[i], 502, 197 + dy, 500, 195 + dy, kValueColour, 32);
    }
}
