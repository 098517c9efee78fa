#pragma once
// TFlashHost: the host of one movie shown in a window of its own. This platform has no
// movie player, so every host is one whose set-up failed: it never plays, Start and
// IsPlaying answer false and no flag is touched. Callers skip the movie.

// True while a movie window is shown; Alt+Enter does not toggle full screen then.
extern bool gbFlashPlaying;

class TFlashHost {
public:
    explicit TFlashHost(const char* movieFile);
    ~TFlashHost();
    TFlashHost(const TFlashHost&) = delete;
    TFlashHost& operator=(const TFlashHost&) = delete;

    bool Start(bool, bool, bool) { return false; }
    bool IsPlaying() { return false; }
    void Stop() {}
    const char* GetMovieFile() const { return mMovieFile; }

private:
    char* mMovieFile;
};
