#pragma once
// The compressed form of XML and string files: "ZXML", the 32-bit little-endian lengths
// of the zlib stream and of the text, then the stream.

#include <cstddef>
#include <memory>

// True when the block starts with "ZXML".
bool IsZxml(const char* block, size_t size);
// Inflates a "ZXML" block into text. The header is checked against the block: a block
// shorter than the header yields nothing, and a stream length past the block's end is cut
// to it. A damaged stream yields whatever text came out of it. False (with a debug line)
// when the block is no ZXML block, its header is incomplete or the text cannot be held.
struct TZxmlText {
    std::unique_ptr<char[]> bytes;
    size_t length = 0;
};
bool ZxmlInflate(const char* block, size_t size, TZxmlText* text);
