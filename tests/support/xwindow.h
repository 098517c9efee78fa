#pragma once
// A window's pixels as the X server shows them, for checks of what frames put on the screen
// (under a virtual X server; see tests/support/virtual_x.sh).

#include <cstdint>
#include <vector>

struct SDL_Window;
class TPlatform;

namespace kxtest {

// The window's pixels (0xRRGGBB, top row first) and size, once the GL work sent so far is
// done; empty when the window cannot be read.
std::vector<uint32_t> XWindowPixels(SDL_Window* window, int* width, int* height);
// Whether the X server has mapped the window (it is shown).
bool XWindowViewable(SDL_Window* window);
// Handles the window system's events through the platform for a while (the window mapped,
// exposed, sized).
void SettleWindow(TPlatform* platform, int ms);

}  // namespace kxtest
