#pragma once
// Movies play in a program of their own, the movie host ("kxmoviehost"), started when a
// movie is to play and ended a few seconds after the last one (core/platform/movieprotocol.h
// says what the two say to each other). The game itself never loads the web view and its
// toolkit, and their memory goes back to the system when the movies are over.
//
// The host is looked for in KESTRELIX_MOVIE_HOST (a path; a missing file there hides the
// host), else beside the program or a few folders up, else under the install prefix.
// Without it movies are skipped, with one line in the debug log, exactly as in a build
// without a web view.

#include <string>

class TFlashWindow;
class TTask;

// The task that runs fn(arg) in the engine's idle passes: at every pass (the display's
// pace) while a movie window is up and for a second after, else once a second.
TTask* NewMovieIdleTask(void (*fn)(void*), void* arg);
// Ends such a task at the next pass: what it calls is about to go.
void EndMovieIdleTask(TTask* task);

// The movie window played by the host program; null when there is no host program, with
// the reason (one line for the log, ending in "movies are skipped") in `why`. The host
// itself is started by the window's Init.
TFlashWindow* NewMovieHostWindow(std::string* why);
// The host program's path; empty when it is not there.
std::string FindMovieHost();
// Where the movie player's files are (KESTRELIX_RUFFLE_DIR, else a folder "ruffle" beside
// the program or a few folders up, else in the working folder); empty when not found.
std::string FindMoviePlayerFolder();
