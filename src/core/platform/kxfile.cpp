/*
 * Wraps heap-allocated TFile objects in stdio-style calls that share no other state: kx_open makes
 * the handle, the rest act on it, and kx_close deletes it.
 */
#include "core/platform/kxfile.h"

TFile* kx_open(const char* name, int mode) {
    if (!name) return nullptr;
    TFile* file = new TFile;
    if (!file->Open(name, static_cast<eFileMode>(mode))) {
        delete file;
        return nullptr;
    }
    return file;
}

void kx_close(TFile* file) { delete file; }

size_t kx_read(TFile* file, void* buffer, size_t count) {
    return file && file->IsOpen() ? file->Read(buffer, count) : 0;
}

void kx_seek(TFile* file, long offset, int origin) {
    if (file) file->Seek(offset, static_cast<eFileSeek>(origin));
}

long kx_tell(TFile* file) { return file ? file->Tell() : -1; }

int kx_getc(TFile* file) {
    if (!file || !file->IsOpen() || file->AtEOF()) return -1;
    unsigned char c;
    // Going through unsigned char keeps a 0xFF byte at 255, apart from the -1 that means no byte.
    return file->Read(&c, 1) == 1 ? c : -1;
}

void kx_ungetc(TFile* file) {
    if (file) file->Unget();
}

char* kx_gets(TFile* file, char* buffer, int size) {
    if (!file || !file->IsOpen() || !buffer || size < 1) return nullptr;
    int stored = 0;
    bool gotAny = false;
    // One place stays free for the NUL: with size 4 and the text "abcdef" this stores "abc",
    // returns buffer + 3, and the next call goes on at "d".
    while (stored < size - 1) {
        char c;
        if (file->Read(&c, 1) != 1) break;
        gotAny = true;
        buffer[stored++] = c;
        if (c == '\n' || c == '\r') break;
    }
    buffer[stored] = 0;
    if (!gotAny && size > 1) return nullptr;
    return buffer + stored;
}

bool kx_eof(TFile* file) { return !file || file->AtEOF(); }

bool kx_error(TFile* file) { return !file || !file->IsOpen(); }
