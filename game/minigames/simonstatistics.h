#pragma once
// SimonStatistics: the sequence game's result panel: hints earned, rounds completed and
// the player's hints, under a congratulation line that shows while the panel grows too.

#include "game/minigames/resultpanel.h"

class SimonStatistics : public ResultPanel {
public:
    SimonStatistics() { ReadXml(); }
    void ReadXml(const char* file = "messagestrings.xml");
    void Deactivate() override;

    int hintsEarned = 0;
    int roundsCompleted = 0;
    // hints earned, rounds completed, total hints, congratulation
    str labels[4];

protected:
    const char* BackgroundName() const override { return "Simon/UI/simonstastics"; }
    float CentreY() const override { return 260; }
    std::vector<BlockSpec> Blocks() const override;
    void AddLines(std::vector<PanelLine>& lines, int hintCount, bool untimed, bool grown) const override;
};
