#pragma once
// stdio-style functions over TFile for code written against the C library (the script
// loader, the image decoders, the XML reader). A handle is a heap TFile; modes and seek
// origins are those of TFile.

#include <cstddef>

#include "core/platform/file.h"

// Opens a virtual name; null when it cannot be opened.
TFile* kx_open(const char* name, int mode);
// A null handle is ignored.
void kx_close(TFile* file);
size_t kx_read(TFile* file, void* buffer, size_t count);
void kx_seek(TFile* file, long offset, int origin);
long kx_tell(TFile* file);
// The next byte as 0..255, or -1 at the end (the position then stays where it is).
int kx_getc(TFile* file);
// Steps back over the byte delivered last.
void kx_ungetc(TFile* file);
// Reads one line, its CR or LF included, at most size - 1 bytes, and ends it with a NUL.
// Returns a pointer to that NUL; null when the file ended before the first byte, when the
// handle is not open, or when size < 1. A size of 1 stores only the NUL.
char* kx_gets(TFile* file, char* buffer, int size);
bool kx_eof(TFile* file);
// True when the handle holds no open file.
bool kx_error(TFile* file);
