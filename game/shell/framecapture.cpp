/*
 * Writes drawn frames as PNG files while the program runs. The constructor hooks the renderer's
 * post-draw callback so that a file-wide counter grows with each drawn frame; AfterEvent compares
 * that counter with the value at its last capture, reads the pixels back from the platform and
 * passes them to WritePng. An empty mFolder is the off switch: construction then leaves the hook
 * alone, and the destructor and AfterEvent return at once.
 */
#include "game/shell/framecapture.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/foundation/debug.h"
#include "core/platform/platform.h"
#include "core/platform/platformdata.h"
#include "core/render/renderer.h"

namespace {

// Frames finished by the renderer (counted by the post-draw hook).
unsigned sFramesDrawn = 0;
// The hook is a plain function and sees no object, so the earlier hook is kept here too.
void (*sChained)() = nullptr;

void CountFrame() {
    ++sFramesDrawn;
    if (sChained) sChained();
}

constexpr uint32_t kInterval = 200;

}  // namespace

FrameCapture::FrameCapture(TPlatform* platform) : mPlatform(platform) {
    const char* folder = getenv("FERNHOLLOW_CAPTURE_DIR");
    if (!folder || !*folder) return;
    mFolder = folder;
    const char* keep = getenv("FERNHOLLOW_CAPTURE_KEEP");
    mKeep = keep && strcmp(keep, "1") == 0;
    // Frames are read after they were shown: the display keeps them.
    if (platform && platform->GetData()) platform->GetData()->RetainFrames(true);
    // Both copies are taken before the hook is replaced; afterwards CountFrame would chain to
    // itself without end.
    mPreviousHook = gPostDrawFunc;
    sChained = gPostDrawFunc;
    gPostDrawFunc = CountFrame;
}

FrameCapture::~FrameCapture() {
    if (mFolder.empty()) return;
    gPostDrawFunc = mPreviousHook;
    sChained = nullptr;
}

void FrameCapture::AfterEvent() {
    if (mFolder.empty() || sFramesDrawn == mLastFrame || !mPlatform) return;
    uint32_t now = TPlatform::Timer();
    // The first capture never waits. Unsigned subtraction survives a timer wrap: 4294967200 to 50
    // gives 146, still too soon.
    if (mWritten != 0 && now - mLastTime < kInterval) return;
    std::vector<uint32_t> pixels;
    unsigned width = 0, height = 0;
    // A failed read leaves mLastFrame alone, so the next event tries again.
    if (!mPlatform->GetData()->ReadFrame(pixels, &width, &height)) return;
    mLastFrame = sFramesDrawn;
    mLastTime = now;
    // The part file shares the folder with its target, so the rename never has to cross file
    // systems.
    std::string temp = mFolder + "/latest.png.part";
    if (!WritePng(temp, pixels, width, height) || rename(temp.c_str(), (mFolder + "/latest.png").c_str()) != 0) {
        WriteDbg("capture: cannot write into %s", mFolder.c_str());
        return;
    }
    ++mWritten;
    if (mKeep) {
        char name[32];
        snprintf(name, sizeof name, "/frame-%05u.png", mWritten);
        WritePng(mFolder + name, pixels, width, height);
    }
    WriteDbg("capture: frame %u", mWritten);
}

bool FrameCapture::WritePng(const std::string& path, const std::vector<uint32_t>& pixels, unsigned width,
                            unsigned height) {
    if (width == 0 || height == 0 || pixels.size() < static_cast<size_t>(width) * height) return false;
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
    bool ok = png && info;
    // libpng reports errors by jumping back here, which skips the rest of the encoding but still
    // reaches the cleanup below.
    if (ok && setjmp(png_jmpbuf(png))) ok = false;
    else if (ok) {
        png_init_io(png, f);
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_set_compression_level(png, 1);
        png_write_info(png, info);
        for (unsigned y = 0; y < height; ++y) {
            const uint32_t* src = &pixels[static_cast<size_t>(y) * width];
            for (unsigned x = 0; x < width; ++x) {
                row[x * 3] = static_cast<unsigned char>(src[x] >> 16);
                row[x * 3 + 1] = static_cast<unsigned char>(src[x] >> 8);
                row[x * 3 + 2] = static_cast<unsigned char>(src[x]);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    // fclose comes first so that the file is closed even after an error, and a failed final flush
    // counts as failure.
    return fclose(f) == 0 && ok;
}
