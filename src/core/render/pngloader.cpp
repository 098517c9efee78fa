// The PNG decoder: libpng reading through the virtual files, every image turned into 8-bit
// blue, green, red, alpha pixels in a zeroed square block.
//
// libpng reports errors by jumping back to the recovery point set in DecodePng, so that
// function holds no object with a destructor, and what it must free after a jump lives in
// a context reached through a pointer.

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/foundation/debug.h"
#include "core/platform/kxfile.h"
#include "core/render/imageloader.h"

// Rounds up by doubling: 0 and 1 give 1, 100 gives 128 and 128 stays. Doubling stops at 0x80000000
// because another shift would give 0 and the loop would never end; a larger n gives 0.
unsigned KxNextPowerOfTwo(unsigned n) {
    unsigned p = 1;
    while (p < n && p < 0x80000000u) p <<= 1;
    return p < n ? 0 : p;
}

namespace {

// Pointers start null and are filled as the decode proceeds, so Finish can release it from
// whatever stage it reached.
struct TPngContext {
    const char* name = nullptr;
    TFile* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    uint8_t* pixels = nullptr;
    png_bytep* rows = nullptr;
    char message[160] = {};
};

// libpng takes no result from a read callback, so a short read is reported through png_error,
// which does not return.
void ReadData(png_structp png, png_bytep data, png_size_t length) {
    TFile* file = static_cast<TFile*>(png_get_io_ptr(png));
    if (kx_read(file, data, length) != length) png_error(png, "Read Error");
}

// libpng requires that an error handler does not return. The message is saved first, cut to 159
// characters, and the jump then makes the setjmp in DecodePng yield 1.
void OnError(png_structp png, png_const_charp message) {
    TPngContext* ctx = static_cast<TPngContext*>(png_get_error_ptr(png));
    snprintf(ctx->message, sizeof ctx->message, "%s", message ? message : "");
    png_longjmp(png, 1);
}

void OnWarning(png_structp png, png_const_charp message) {
    TPngContext* ctx = static_cast<TPngContext*>(png_get_error_ptr(png));
    WriteDbg("EzPngLoadImage: %s: %s", ctx->name, message ? message : "");
}

// Frees what a decode holds; the pixel block only when asked (a failed decode).
void Finish(TPngContext* ctx, bool freePixels) {
    if (ctx->png) png_destroy_read_struct(&ctx->png, ctx->info ? &ctx->info : nullptr, nullptr);
    free(ctx->rows);
    ctx->rows = nullptr;
    if (freePixels) {
        free(ctx->pixels);
        ctx->pixels = nullptr;
    }
    kx_close(ctx->file);
    ctx->file = nullptr;
}

bool DecodePng(TPngContext* ctx, unsigned* width, unsigned* height, unsigned* side, bool* hasAlpha) {
    png_byte signature[8] = {};
    if (kx_read(ctx->file, signature, 8) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
        WriteDbg("EzPngLoadImage: %s is not a PNG file", ctx->name);
        Finish(ctx, true);
        return false;
    }
    ctx->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, ctx, OnError, OnWarning);
    if (ctx->png) ctx->info = png_create_info_struct(ctx->png);
    if (!ctx->info) {
        WriteDbg("EzPngLoadImage: %s: no memory for the decoder", ctx->name);
        Finish(ctx, true);
        return false;
    }
    // A png_error after this point lands here, with ctx holding whatever was allocated so far.
    if (setjmp(png_jmpbuf(ctx->png))) {
        WriteDbg("EzPngLoadImage: %s: %s", ctx->name, ctx->message);
        Finish(ctx, true);
        return false;
    }
    png_set_read_fn(ctx->png, ctx->file, ReadData);
    // The signature check has already consumed these 8 bytes, so libpng must not expect them
    // again.
    png_set_sig_bytes(ctx->png, 8);
    png_read_info(ctx->png, ctx->info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, colorType = 0;
    png_get_IHDR(ctx->png, ctx->info, &w, &h, &depth, &colorType, nullptr, nullptr, nullptr);
    if (w > kMaxImageSide || h > kMaxImageSide) {
        WriteDbg("EzPngLoadImage: %s is %ux%u, larger than %u pixels a side", ctx->name, static_cast<unsigned>(w),
                 static_cast<unsigned>(h), kMaxImageSide);
        Finish(ctx, true);
        return false;
    }
    const bool transparencyChunk = png_get_valid(ctx->png, ctx->info, PNG_INFO_tRNS) != 0;

    // These steps bring the different colour types to four 8-bit channels. With no transparency or
    // gamma chunk, a 2-bit grey of 2 widens to 170, is repeated for three colours and gains the
    // filler 255 as alpha. The filler leaves pictures that already have alpha alone.
    if (depth == 16) png_set_strip_16(ctx->png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(ctx->png);
    if (depth < 8 && (colorType & PNG_COLOR_MASK_COLOR) == 0) png_set_expand_gray_1_2_4_to_8(ctx->png);
    if (transparencyChunk) png_set_tRNS_to_alpha(ctx->png);
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(ctx->png);
    png_set_filler(ctx->png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(ctx->png);
    double fileGamma = 0;
    if (png_get_gAMA(ctx->png, ctx->info, &fileGamma)) png_set_gamma(ctx->png, 2.2, fileGamma);
    png_set_interlace_handling(ctx->png);
    // Must follow the settings above: it updates info to describe the converted rows, which the
    // layout check below reads.
    png_read_update_info(ctx->png, ctx->info);

    // A transparency chunk becomes alpha bytes, whatever the colour type: such a picture
    // has alpha as much as one with an alpha channel.
    if (hasAlpha) *hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || transparencyChunk;
    // Overwrites colorType with the converted type, so hasAlpha has to be worked out before this.
    png_get_IHDR(ctx->png, ctx->info, &w, &h, &depth, &colorType, nullptr, nullptr, nullptr);
    if (png_get_channels(ctx->png, ctx->info) != 4 || depth != 8) png_error(ctx->png, "unexpected pixel layout");
    // The longer side sets the square: 100 x 60 gives p = 128 and a stride of 512 bytes, so row 3
    // starts at byte 1536, and the right 28 columns and bottom 68 rows stay zero.
    const unsigned p = KxNextPowerOfTwo(w > h ? w : h);
    const size_t stride = static_cast<size_t>(p) * 4u;
    ctx->pixels = static_cast<uint8_t*>(calloc(ImageBlockBytes(p), 1));
    if (!ctx->pixels) png_error(ctx->png, "no memory for the pixels");
    ctx->rows = static_cast<png_bytep*>(malloc(sizeof(png_bytep) * (h ? h : 1)));
    if (!ctx->rows) png_error(ctx->png, "no memory for the rows");
    for (png_uint_32 y = 0; y < h; ++y) ctx->rows[y] = ctx->pixels + y * stride;
    png_read_image(ctx->png, ctx->rows);
    png_read_end(ctx->png, nullptr);

    *width = w;
    *height = h;
    *side = p;
    Finish(ctx, false);
    return true;
}

}  // namespace

// On failure *pixels is null and the sizes are left untouched, though hasAlpha may have been
// written. On success the caller owns the block and releases it with EzPngFreeImage.
bool EzPngLoadImage(const char* name, uint8_t** pixels, unsigned* width, unsigned* height, unsigned* side,
                    bool* hasAlpha) {
    *pixels = nullptr;
    if (!name) return false;
    TPngContext ctx;
    ctx.name = name;
    ctx.file = kx_open(name, 0);
    if (!ctx.file) return false;
    unsigned w = 0, h = 0, p = 0;
    if (!DecodePng(&ctx, &w, &h, &p, hasAlpha)) return false;
    *pixels = ctx.pixels;
    *width = w;
    *height = h;
    *side = p;
    return true;
}

void EzPngFreeImage(uint8_t* pixels) { free(pixels); }
