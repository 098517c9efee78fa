#include "core/window/slider.h"
#include "core/window/windowmanager.h"
#include "game/shell/chooseplayer.h"
#include "game/shell/credits.h"
#include "game/shell/customtextedit.h"
#include "game/shell/hiscoreswindow.h"
#include "game/shell/mainmenu.h"
#include "game/shell/options.h"
#include "game/shell/storyscreen.h"
#include "game/shell/windowtypes.h"

// The menus and the screens around the play. "Slider" is the engine's own slider, named
// again so the menu scripts find it; "TextEdit" replaces the engine's text field with the
// game's, which plays typing sounds.
void RegisterMenuWindowTypes(TWindowManager& wm) {
    wm.AddWindowType("MainMenu", TMainMenu::ClassId());
    wm.AddWindowType("OptionsWindow", TOptions::ClassId());
    wm.AddWindowType("Slider", TSlider::ClassId());
    wm.AddWindowType("HiscoresWindow", HiscoresWindow::ClassId());
    wm.AddWindowType("ChoosePlayerWindow", TChoosePlayer::ClassId());
    wm.AddWindowType("CreditsWindow", TCredits::ClassId());
    wm.AddWindowType("ScreenWindow", StoryScreen::ClassId());
    wm.AddWindowType("TextEdit", TCustomTextEdit::ClassId());
}
