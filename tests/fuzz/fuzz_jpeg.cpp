// A JPEG file of any bytes, decoded through the virtual files; a decoded block is read to
// its last byte. No input may end the process.

#include <cstdint>

#include "core/foundation/debug.h"
#include "core/platform/file.h"
#include "core/render/imageloader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetDbgSink([](const char*) {});
    TFile::AddMemoryFile("fuzz.jpg", size ? data : reinterpret_cast<const uint8_t*>(""), size);
    uint8_t* pixels = nullptr;
    unsigned w = 0, h = 0, side = 0;
    if (EzJpegLoadImage("fuzz.jpg", &pixels, &w, &h, &side)) {
        if (w > side || h > side || side > kMaxImageSide * 2) __builtin_trap();
        volatile uint8_t last = pixels[ImageBlockBytes(side) - 1];
        (void)last;
        EzJpegFreeImage(pixels);
    } else if (pixels) {
        __builtin_trap();
    }
    return 0;
}
