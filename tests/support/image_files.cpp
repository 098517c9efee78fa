/*
 * Builds PNG and JPEG files in memory from raw samples. A PNG is first described as a PngSpec, may
 * have single pixels changed, and is then encoded through libpng into a vector that grows as
 * output arrives. JPEG has no such description: samples go straight to libjpeg one row at a time,
 * and the library's buffer is copied out and freed.
 */
#include "support/image_files.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <jpeglib.h>

namespace kxtest {

PngSpec RgbaPng(unsigned width, unsigned height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    PngSpec spec;
    spec.width = width;
    spec.height = height;
    spec.rows.resize(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < spec.rows.size(); i += 4) {
        spec.rows[i] = r;
        spec.rows[i + 1] = g;
        spec.rows[i + 2] = b;
        spec.rows[i + 3] = a;
    }
    return spec;
}

void SetRgba(PngSpec& spec, unsigned x, unsigned y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    // Rows are contiguous with 4 bytes per pixel: with width 4, pixel (1, 2) starts at (2 * 4 + 1)
    // * 4 = 36. The coordinates are not checked.
    uint8_t* p = &spec.rows[(static_cast<size_t>(y) * spec.width + x) * 4];
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = a;
}

namespace {
void Append(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
// Nothing is buffered, but a null flush function would make libpng use its default one, which
// takes the io pointer for a FILE.
void Flush(png_structp) {}
}  // namespace

std::vector<uint8_t> EncodePng(const PngSpec& spec) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, and the failure leaves as an exception.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("EncodePng failed");
    }
    png_set_write_fn(png, &out, Append, Flush);
    png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colorType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    // Takes whole triples only: 7 bytes give two entries.
    for (size_t i = 0; i + 2 < spec.palette.size(); i += 3)
        palette.push_back(png_color{spec.palette[i], spec.palette[i + 1], spec.palette[i + 2]});
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    if (!spec.trnsAlpha.empty())
        png_set_tRNS(png, info, spec.trnsAlpha.data(), static_cast<int>(spec.trnsAlpha.size()), nullptr);
    if (!spec.trnsKey.empty()) {
        png_color_16 key{};
        if (spec.trnsKey.size() == 1) {
            key.gray = spec.trnsKey[0];
        } else {
            key.red = spec.trnsKey[0];
            key.green = spec.trnsKey[1];
            key.blue = spec.trnsKey[2];
        }
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    if (spec.gamma != 0) png_set_gAMA(png, info, spec.gamma);
    png_write_info(png, info);
    // Taken from the header just written, as it depends on colour type and depth: 10 pixels take 2
    // bytes at 1-bit grey and 80 at 16-bit RGBA. spec.rows must hold height times this.
    const size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<png_bytep> rows(spec.height);
    for (unsigned y = 0; y < spec.height; ++y) rows[y] = const_cast<png_bytep>(spec.rows.data()) + y * rowBytes;
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<uint8_t> EncodeJpeg(unsigned width, unsigned height, int components, const std::vector<uint8_t>& samples,
                                int quality) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on in_color_space, which must be set before.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(samples.data()) + static_cast<size_t>(cinfo.next_scanline) * width * components;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    // Finishing sets the final buffer and size, so the copy has to come after.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<uint8_t> out(buffer, buffer + size);
    // The library allocated this because buffer started null; destroying cinfo leaves it to the
    // caller.
    free(buffer);
    return out;
}

std::vector<uint8_t> SolidJpeg(unsigned width, unsigned height, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> samples(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < samples.size(); i += 3) {
        samples[i] = r;
        samples[i + 1] = g;
        samples[i + 2] = b;
    }
    return EncodeJpeg(width, height, 3, samples);
}

}  // namespace kxtest
