// The window classes that the game's scripts create, registered with the window manager
// under their script type names. Each folder of the game registers its own classes.
#pragma once

class TWindowManager;

void RegisterGameWindowTypes(TWindowManager& wm);

void RegisterSceneWindowTypes(TWindowManager& wm);     // game/hiddenobject
void RegisterMenuWindowTypes(TWindowManager& wm);      // game/shell: menus and screens
void RegisterMiniGameWindowTypes(TWindowManager& wm);  // game/minigames
void RegisterShellWindowTypes(TWindowManager& wm);     // game/shell: developer windows
void RegisterMovieWindowTypes(TWindowManager& wm);     // game/movies
