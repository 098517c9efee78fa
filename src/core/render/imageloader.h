#pragma once
// Decoders of PNG and JPEG files, named by their virtual names, into one block of 32-bit
// pixels ready for a texture surface: a square of side P, the smallest power of two not
// below the larger image dimension, with the image in its top-left corner and zero bytes
// around it; 4 bytes a pixel in the order blue, green, red, alpha. Each block is freed
// only by the free function of the decoder that made it. Damaged files, unsupported
// colour spaces and pictures too large are refused with a line in the debug log.

#include <cstddef>
#include <cstdint>

// The largest picture side accepted: the block grows with the square of P (64 MiB here).
constexpr unsigned kMaxImageSide = 4096;

// The smallest power of two not below n; 1 for n <= 1.
unsigned KxNextPowerOfTwo(unsigned n);

// hasAlpha (may be null) is true when the file carries transparency: an alpha channel or
// a transparency chunk, which is expanded into the alpha bytes.
bool EzPngLoadImage(const char* name, uint8_t** pixels, unsigned* width, unsigned* height, unsigned* side,
                    bool* hasAlpha);
void EzPngFreeImage(uint8_t* pixels);

// Alpha is always 255. A file cut short is completed from the data there is.
bool EzJpegLoadImage(const char* name, uint8_t** pixels, unsigned* width, unsigned* height, unsigned* side);
// A null block is ignored.
void EzJpegFreeImage(uint8_t* pixels);

// Bytes of the block for a side P (computed without overflow).
inline size_t ImageBlockBytes(unsigned side) { return static_cast<size_t>(side) * side * 4u; }
