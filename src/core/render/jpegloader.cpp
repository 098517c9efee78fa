// The JPEG decoder: libjpeg reading through the virtual files in 4096-byte blocks, with the
// library producing blue, green, red, alpha pixels itself.
//
// Every library error (an empty or damaged file, a colour space that cannot become RGB)
// is written to the debug log and jumps back to the recovery point in DecodeJpeg, which
// then frees what it holds and fails: nothing ends the process. That function therefore
// holds no object with a destructor.

#include <csetjmp>
#include <cstdio>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
#include <jerror.h>

#include "core/foundation/debug.h"
#include "core/platform/kxfile.h"
#include "core/render/imageloader.h"

namespace {

constexpr size_t kInputBufferSize = 4096;

struct TJpegError {
    jpeg_error_mgr manager;
    jmp_buf recovery;
    const char* name;
};

struct TJpegSource {
    jpeg_source_mgr pub;
    TFile* file;
    JOCTET* buffer;
    bool startOfFile;
};

void WriteMessage(j_common_ptr cinfo) {
    char text[JMSG_LENGTH_MAX] = {};
    cinfo->err->format_message(cinfo, text);
    WriteDbg("EzJpegLoadImage: %s: %s", reinterpret_cast<TJpegError*>(cinfo->err)->name, text);
}

[[noreturn]] void ErrorExit(j_common_ptr cinfo) {
    WriteMessage(cinfo);
    longjmp(reinterpret_cast<TJpegError*>(cinfo->err)->recovery, 1);
}

void InitSource(j_decompress_ptr cinfo) { reinterpret_cast<TJpegSource*>(cinfo->src)->startOfFile = true; }

boolean FillInputBuffer(j_decompress_ptr cinfo) {
    TJpegSource* src = reinterpret_cast<TJpegSource*>(cinfo->src);
    size_t n = kx_read(src->file, src->buffer, kInputBufferSize);
    if (n == 0) {
        if (src->startOfFile) ERREXIT(cinfo, JERR_INPUT_EMPTY);
        WARNMS(cinfo, JWRN_JPEG_EOF);
        // A fake end-of-image marker: the picture is completed from what was read.
        src->buffer[0] = 0xFF;
        src->buffer[1] = JPEG_EOI;
        n = 2;
    }
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = n;
    src->startOfFile = false;
    return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count) {
    if (count <= 0) return;
    jpeg_source_mgr* src = cinfo->src;
    while (count > static_cast<long>(src->bytes_in_buffer)) {
        count -= static_cast<long>(src->bytes_in_buffer);
        FillInputBuffer(cinfo);
    }
    src->next_input_byte += count;
    src->bytes_in_buffer -= static_cast<size_t>(count);
}

void TermSource(j_decompress_ptr) {}

void InstallSource(j_decompress_ptr cinfo, TFile* file) {
    if (!cinfo->src) {
        TJpegSource* src = static_cast<TJpegSource*>(
            (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(TJpegSource)));
        src->buffer = static_cast<JOCTET*>((*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo),
                                                                       JPOOL_PERMANENT, kInputBufferSize));
        cinfo->src = &src->pub;
    }
    TJpegSource* src = reinterpret_cast<TJpegSource*>(cinfo->src);
    src->pub.init_source = InitSource;
    src->pub.fill_input_buffer = FillInputBuffer;
    src->pub.skip_input_data = SkipInputData;
    src->pub.resync_to_restart = jpeg_resync_to_restart;
    src->pub.term_source = TermSource;
    src->file = file;
    src->pub.bytes_in_buffer = 0;
    src->pub.next_input_byte = nullptr;
}

struct TJpegDecode {
    jpeg_decompress_struct cinfo;
    TJpegError error;
    TFile* file = nullptr;
    uint8_t* pixels = nullptr;
};

bool DecodeJpeg(TJpegDecode* d, unsigned* width, unsigned* height, unsigned* side) {
    d->cinfo.err = jpeg_std_error(&d->error.manager);
    d->error.manager.error_exit = ErrorExit;
    d->error.manager.output_message = WriteMessage;
    if (setjmp(d->error.recovery)) {
        jpeg_destroy_decompress(&d->cinfo);
        delete[] d->pixels;
        d->pixels = nullptr;
        return false;
    }
    jpeg_create_decompress(&d->cinfo);
    d->cinfo.mem->max_memory_to_use = 16L * 1024 * 1024;
    InstallSource(&d->cinfo, d->file);
    jpeg_read_header(&d->cinfo, TRUE);
    d->cinfo.out_color_space = JCS_EXT_BGRA;
    const unsigned w = d->cinfo.image_width, h = d->cinfo.image_height;
    if (w > kMaxImageSide || h > kMaxImageSide) {
        WriteDbg("EzJpegLoadImage: %s is %ux%u, larger than %u pixels a side", d->error.name, w, h, kMaxImageSide);
        jpeg_destroy_decompress(&d->cinfo);
        return false;
    }
    const unsigned p = KxNextPowerOfTwo(w > h ? w : h);
    // Zeroed, so that the padding around the image is transparent black.
    d->pixels = new uint8_t[ImageBlockBytes(p)]();
    jpeg_start_decompress(&d->cinfo);
    const size_t stride = static_cast<size_t>(p) * 4u;
    while (d->cinfo.output_scanline < d->cinfo.output_height && d->cinfo.output_scanline < p) {
        JSAMPROW row = d->pixels + d->cinfo.output_scanline * stride;
        jpeg_read_scanlines(&d->cinfo, &row, 1);
    }
    jpeg_finish_decompress(&d->cinfo);
    jpeg_destroy_decompress(&d->cinfo);
    *width = w;
    *height = h;
    *side = p;
    return true;
}

}  // namespace

bool EzJpegLoadImage(const char* name, uint8_t** pixels, unsigned* width, unsigned* height, unsigned* side) {
    *pixels = nullptr;
    if (!name) return false;
    TFile* file = kx_open(name, 0);
    if (!file) return false;
    TJpegDecode d;
    d.file = file;
    d.error.name = name;
    unsigned w = 0, h = 0, p = 0;
    bool ok = DecodeJpeg(&d, &w, &h, &p);
    kx_close(file);
    if (!ok) return false;
    *pixels = d.pixels;
    *width = w;
    *height = h;
    *side = p;
    return true;
}

void EzJpegFreeImage(uint8_t* pixels) { delete[] pixels; }
