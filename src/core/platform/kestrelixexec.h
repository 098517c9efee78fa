#pragma once
// The engine entry: the game's main() stores its fixed configuration and calls
// KestrelixExec, which builds the platform, calls the game's main function once and tears
// everything down when it returns.

#include "core/foundation/str.h"

class TPlatform;

using TKestrelixMain = void (*)(TPlatform*, const char* commandLine);

// Returns the process exit status: the status the game gave TPlatform::Exit (0 when it
// gave none), 1 when start-up failed.
int KestrelixExec(int argc, char** argv, TKestrelixMain gameMain, bool unused);

// Joins the arguments after the program name, each followed by one blank. Each argument
// containing "--cheat" sets "cheatcode" to its text from one character after "--cheat"
// (empty when nothing follows); a later one replaces an earlier one.
str KestrelixCommandLine(int argc, char** argv);
