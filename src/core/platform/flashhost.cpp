#include "core/platform/flashhost.h"

#include <cstdlib>
#include <cstring>

bool gbFlashPlaying = false;

TFlashHost::TFlashHost(const char* movieFile) : mMovieFile(strdup(movieFile ? movieFile : "")) {}

TFlashHost::~TFlashHost() { free(mMovieFile); }
