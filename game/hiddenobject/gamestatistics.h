#pragma once
// GameStatistics: the panel over a finished hidden-object scene: a picture that grows to
// full size in 0.2 s, then a heading and eight rows of labels and values (goal time, time
// taken, time bonus or penalty, level score, quick-find bonus, total score, hints used,
// hints left), each drawn over a dark shadow. A plain member of the scene, not a window.

#include <memory>

#include "core/foundation/color.h"
#include "core/foundation/str.h"

class TTexture;
class TTextGraphic;
class TWindowStyle;

class GameStatistics {
public:
    static constexpr int kRows = 8;
    // The panel's centre line and the width of the heading's box, centred on it.
    static constexpr float kPanelX = 400;
    static constexpr unsigned kHeaderWidth = 500;
    static constexpr const char* kFont = "HiddenObject/UI/Font/OptimusPrincepsSemiBold.mvec";

    GameStatistics();
    ~GameStatistics();
    GameStatistics(const GameStatistics&) = delete;
    GameStatistics& operator=(const GameStatistics&) = delete;

    void Init(const TWindowStyle& style);
    // Advances the growth; true once, on the call at which the panel reaches full size.
    bool Update(float dtMs);
    void Draw();
    void Format(str& out, str label);

    void Show() { panelShown = true; }
    bool IsShown() const { return panelShown; }
    bool IsFullSize() const { return panelShown && shownTime > appearTime; }
    void SetTimeTaken(int ms) { timeTaken = ms; }
    int GetTimeTaken() const { return timeTaken; }
    void SetGoalTime(int ms) { goalTime = ms; }
    int GetGoalTime() const { return goalTime; }

    // The rows as they are drawn now.
    void BuildRows(str labels[kRows], str values[kRows]);
    // " MM : SS" (each digit printed on its own, so 100 minutes print three before the
    // colon); roundUp counts a started second as a whole one.
    static str FormatTime(int ms, bool roundUp);

    int timeTaken = 0;

private:
    TTextGraphic* labelText = nullptr;
    TTextGraphic* valueText = nullptr;
    TTextGraphic* shadowText = nullptr;
    TTextGraphic* headerText = nullptr;
    std::shared_ptr<TTexture> background;
    float shownTime = 0.0f;
    float appearTime = 0.2f;
    bool panelShown = false;
    int goalTime = 0;
    float dataLeft = 300, valuesLeft = 460, dataWidth = 33.5f, dataTop = 170, headerTop = 95;
    int headerSize = 32, dataSize = 30;
    TColor headerColor{0, 0, 0, 0}, dataColor{0, 0, 0, 0}, valueColor{0, 0, 0, 0}, shadowColor{0, 0, 0, 0};
};
