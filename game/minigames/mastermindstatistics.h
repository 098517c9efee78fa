#pragma once
// MastermindStatistics: the code game's result panel: attempts used, hints earned and the
// player's hints, under a congratulation line. Nine attempts read as the "all" text.

#include "game/minigames/resultpanel.h"

class MastermindStatistics : public ResultPanel {
public:
    MastermindStatistics() { ReadXml(); }
    void ReadXml(const char* file = "messagestrings.xml");
    void Deactivate() override;

    int hintsEarned = 0;
    int attempts = 0;
    // attempts, hintbonus, hintleft, all, congrats
    str labels[5];

    // The panel stands lower than the other games' panels: the code, shown above the
    // board at y 73, stays in sight above it.
    static constexpr float kDrop = 36;
    float CentreY() const override { return 255 + kDrop; }

protected:
    const char* BackgroundName() const override { return "GameStatistics/mastermindstatistics"; }
    std::vector<BlockSpec> Blocks() const override;
    void AddLines(std::vector<PanelLine>& lines, int hintCount, bool untimed, bool grown) const override;
};
