#pragma once
// Frame capture for the whole-program checks. With FERNHOLLOW_CAPTURE_DIR naming a folder,
// the program writes the latest drawn frame there as "latest.png" (800 x 600, replaced
// atomically) at most every 200 ms while frames are drawn, and writes a debug line
// "capture: frame N" after each; with FERNHOLLOW_CAPTURE_KEEP=1 it also keeps every
// written frame as "frame-NNNNN.png". Without the variable nothing is done.

#include <cstdint>
#include <string>
#include <vector>

class TPlatform;

class FrameCapture {
public:
    explicit FrameCapture(TPlatform* platform);
    ~FrameCapture();
    FrameCapture(const FrameCapture&) = delete;
    FrameCapture& operator=(const FrameCapture&) = delete;

    // Called after every event: writes the frame when a new one was drawn and the last
    // write is old enough.
    void AfterEvent();

    // Writes BGRA pixels (row 0 at the top) as an RGB PNG; false on any failure.
    static bool WritePng(const std::string& path, const std::vector<uint32_t>& pixels, unsigned width,
                         unsigned height);

private:
    TPlatform* mPlatform;
    std::string mFolder;
    bool mKeep = false;
    unsigned mWritten = 0;
    unsigned mLastFrame = 0;
    uint32_t mLastTime = 0;
    void (*mPreviousHook)() = nullptr;
};
