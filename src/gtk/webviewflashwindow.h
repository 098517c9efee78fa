#pragma once
// The movie window on a web view: a borderless top-level GTK window holding a WebKitGTK
// view, placed exactly over the game window and above it, that never takes the focus and
// lets every click through to the game window below. The page's files are served through
// the URI scheme "kxmovie": the movie player's own files, the host's temporary files and the
// asset tree (pack members included), nothing else. The movie player (a Flash emulator in
// WebAssembly) is put into every page by a user script; its files are looked for in
// KESTRELIX_RUFFLE_DIR, else in a folder "ruffle" beside the program or a few folders up.
// GLib's main context is pumped by a platform task in the engine's idle pass.

#include <string>

#include "core/platform/flashhost.h"

// The process's web-view movie window (made on first use, never destroyed).
TFlashWindow* GetWebViewFlashWindow();

// Where the movie player's files are; empty when not found.
std::string FindMoviePlayerFolder();

// The path that an address of the scheme names, for the served files: "/file/<path>" is a
// file address of the page, "/ruffle/<name>" a file of the player. Decoded, and empty for
// anything else or for a path with ".." in it.
std::string MovieSchemeFilePath(const std::string& uriPath);
