#pragma once
// The movie host's lines in the game's debug log. The host is another program, and what it
// says is not trusted to be short or few: each line is prefixed "movie host: ", made one
// line (control bytes become "?"), cut to kLongest bytes, and at most kPerSecond lines a
// second are written; a line then says how many were dropped.

#include <cstddef>
#include <cstdint>
#include <string>

class TMovieHostLog {
public:
    static constexpr size_t kLongest = 300;
    static constexpr unsigned kPerSecond = 50;

    // A line of the host, at the time `now` (ms).
    void Line(const std::string& text, uint32_t now);
    // Says how many lines were dropped once their second is over, or at once with `now`
    // ignored when `end` is set (the host has gone).
    void Flush(uint32_t now, bool end = false);

private:
    bool mStarted = false;
    uint32_t mSecondStart = 0;
    unsigned mInSecond = 0;
    unsigned long mDropped = 0;
};
