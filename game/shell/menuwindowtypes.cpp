#include "core/window/slider.h"
#include "core/window/windowmanager.h"
#include "game/shell/credits.h"
#include "game/shell/customtextedit.h"
#include "game/shell/windowtypes.h"

void RegisterMenuWindowTypes(TWindowManager& wm) {
    wm.AddWindowType("Slider", TSlider::ClassId());
    wm.AddWindowType("CreditsWindow", TCredits::ClassId());
    wm.AddWindowType("TextEdit", TCustomTextEdit::ClassId());
}
