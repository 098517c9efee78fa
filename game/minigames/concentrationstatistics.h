#pragma once
// ConcentrationStatistics: the card game's result panel: goal time, time taken, hints
// earned and the player's hints, under a congratulation line.

#include "game/minigames/resultpanel.h"

class ConcentrationStatistics : public ResultPanel {
public:
    ConcentrationStatistics() { ReadXml(); }
    void ReadXml(const char* file = "messagestrings.xml");
    void Deactivate() override;

    str timeText = "0:00";
    int hintsEarned = 0;
    // The goal time the panel states, in ms: the screen's first time slot, within which a
    // finish earns the most hints (so the goal shown and the hints paid come from one
    // setting). 0 (no slots): no goal is shown.
    int goalTime = 0;
    // goal time, time taken, hints earned, total hints, congratulation
    str labels[5];

protected:
    const char* BackgroundName() const override { return "GameStatistics/concentrationstatistics"; }
    std::vector<BlockSpec> Blocks() const override;
    void AddLines(std::vector<PanelLine>& lines, int hintCount, bool untimed, bool grown) const override;
};
