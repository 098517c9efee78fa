// kx_mvecconv: converts an outline font (anything FreeType reads) into the engine's ".mvec"
// vector font format.
//
//   kx_mvecconv input.ttf output.mvec [--cpp SYMBOL output.cpp]
//
// The output holds one 18-byte record for every code of the engine's code ranges, in code
// order, followed by one glyph program per record. A code the source font lacks gets the
// empty program (the single end byte) and zero metrics. Coordinates are scaled so that one
// em is 128 font units (16384 in the file's 1/128 units), y points down, and every curve is
// quadratic.
//
// The engine fills glyphs even-odd. Outlines whose contours overlap (which a non-zero fill
// would merge) are split into separate shapes, one per outer contour with the holes inside
// it, so that each shape fills even-odd on its own and the shapes' union is drawn. The
// split is checked against FreeType's own non-zero rendering; a glyph that still differs is
// reported on stderr and makes the tool fail.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_BBOX_H
#include FT_BITMAP_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

const uint32_t kRanges[][2] = {
    {0x0020, 0x007E}, {0x00A0, 0x017F}, {0x02C6, 0x02C6}, {0x02DC, 0x02DC},
    {0x200E, 0x2027}, {0x202A, 0x206F}, {0x20A0, 0x20CF}, {0x2100, 0x2183},
};

const double kUnitsPerEm = 128.0 * 128.0;  // file units per em

struct TContour {
    int first, last;  // point indexes in the FreeType outline
    double area;      // signed, in font units
    double px, py;    // a point on the contour
};

class TWriter {
public:
    std::vector<uint8_t> bytes;
    void U8(unsigned v) { bytes.push_back(uint8_t(v)); }
    void U16(unsigned v) { U8(v & 0xFF); U8((v >> 8) & 0xFF); }
    void U32(uint32_t v) { U16(v & 0xFFFF); U16(v >> 16); }
    void I16(int v) { U16(uint16_t(int16_t(v))); }
    void PatchU32(size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(v >> (8 * i));
    }
};

// Collects the program of one glyph from FreeType's outline walk.
struct TProgram {
    TWriter out;
    double scale = 1;
    int overflow = 0;
    FT_Vector pen{0, 0};

    int Coord(double v) {
        long r = std::lround(v * scale);
        if (r < -32768 || r > 32767) {
            ++overflow;
            r = std::clamp(r, -32768L, 32767L);
        }
        return int(r);
    }
    void Point(const FT_Vector* p) {
        out.I16(Coord(double(p->x)));
        out.I16(Coord(-double(p->y)));
    }
};

int MoveTo(const FT_Vector* to, void* user) {
    auto* p = static_cast<TProgram*>(user);
    p->out.U8(0x04);
    p->Point(to);
    p->pen = *to;
    return 0;
}
int LineTo(const FT_Vector* to, void* user) {
    auto* p = static_cast<TProgram*>(user);
    p->out.U8(0x05);
    p->Point(to);
    p->pen = *to;
    return 0;
}
int ConicTo(const FT_Vector* c, const FT_Vector* to, void* user) {
    auto* p = static_cast<TProgram*>(user);
    p->out.U8(0x06);
    p->Point(c);
    p->Point(to);
    p->pen = *to;
    return 0;
}
// A cubic becomes quadratics: split into four pieces, each approximated by the quadratic
// whose control point is the mean of the two the cubic's tangents give.
int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* p = static_cast<TProgram*>(user);
    double x0 = p->pen.x, y0 = p->pen.y;
    auto at = [&](double t, double& x, double& y) {
        double u = 1 - t;
        x = u * u * u * x0 + 3 * u * u * t * c1->x + 3 * u * t * t * c2->x + t * t * t * to->x;
        y = u * u * u * y0 + 3 * u * u * t * c1->y + 3 * u * t * t * c2->y + t * t * t * to->y;
    };
    auto tangent = [&](double t, double& x, double& y) {
        double u = 1 - t;
        x = 3 * (u * u * (c1->x - x0) + 2 * u * t * (c2->x - c1->x) + t * t * (to->x - c2->x));
        y = 3 * (u * u * (c1->y - y0) + 2 * u * t * (c2->y - c1->y) + t * t * (to->y - c2->y));
    };
    const int kPieces = 4;
    for (int i = 0; i < kPieces; ++i) {
        double ta = double(i) / kPieces, tb = double(i + 1) / kPieces, h = tb - ta;
        double ax, ay, bx, by, dax, day, dbx, dby;
        at(ta, ax, ay);
        at(tb, bx, by);
        tangent(ta, dax, day);
        tangent(tb, dbx, dby);
        double cx = ((ax + dax * h / 2) + (bx - dbx * h / 2)) / 2;
        double cy = ((ay + day * h / 2) + (by - dby * h / 2)) / 2;
        FT_Vector c{FT_Pos(std::lround(cx)), FT_Pos(std::lround(cy))};
        FT_Vector e = i + 1 == kPieces ? *to : FT_Vector{FT_Pos(std::lround(bx)), FT_Pos(std::lround(by))};
        p->out.U8(0x06);
        p->Point(&c);
        p->Point(&e);
    }
    p->pen = *to;
    return 0;
}

// Renders an outline (26.6 pixel coordinates) into a grey bitmap of the given box.
std::vector<uint8_t> Render(FT_Library lib, FT_Outline* outline, bool evenOdd, int w, int h,
                            FT_Pos dx, FT_Pos dy) {
    std::vector<uint8_t> pixels(size_t(w) * h);
    FT_Bitmap bm;
    FT_Bitmap_Init(&bm);
    bm.rows = unsigned(h);
    bm.width = unsigned(w);
    bm.pitch = w;
    bm.buffer = pixels.data();
    bm.num_grays = 256;
    bm.pixel_mode = FT_PIXEL_MODE_GRAY;
    int flags = outline->flags;
    if (evenOdd)
        outline->flags |= FT_OUTLINE_EVEN_ODD_FILL;
    else
        outline->flags &= ~FT_OUTLINE_EVEN_ODD_FILL;
    FT_Outline_Translate(outline, dx, dy);
    FT_Outline_Get_Bitmap(lib, outline, &bm);
    FT_Outline_Translate(outline, -dx, -dy);
    outline->flags = flags;
    return pixels;
}

// Counts pixels where two renderings differ by more than half the grey range.
int Differences(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::abs(int(a[i]) - int(b[i])) > 128) ++n;
    return n;
}

std::vector<TContour> Contours(const FT_Outline& o) {
    std::vector<TContour> result;
    int first = 0;
    for (int c = 0; c < o.n_contours; ++c) {
        int last = o.contours[c];
        double area = 0;
        for (int i = first; i <= last; ++i) {
            const FT_Vector& a = o.points[i];
            const FT_Vector& b = o.points[i == last ? first : i + 1];
            area += double(a.x) * double(b.y) - double(b.x) * double(a.y);
        }
        // A point surely on the contour: the first on-curve point, else a mid point.
        double px = o.points[first].x, py = o.points[first].y;
        for (int i = first; i <= last; ++i)
            if (FT_CURVE_TAG(o.tags[i]) == FT_CURVE_TAG_ON) {
                px = o.points[i].x;
                py = o.points[i].y;
                break;
            }
        result.push_back({first, last, area / 2, px, py});
        first = last + 1;
    }
    return result;
}

bool Inside(const FT_Outline& o, const TContour& c, double x, double y) {
    bool in = false;
    for (int i = c.first; i <= c.last; ++i) {
        const FT_Vector& a = o.points[i];
        const FT_Vector& b = o.points[i == c.last ? c.first : i + 1];
        if ((a.y > y) != (b.y > y)) {
            double xi = a.x + (y - a.y) * double(b.x - a.x) / double(b.y - a.y);
            if (x < xi) in = !in;
        }
    }
    return in;
}

// Builds a sub-outline of the given contours (sharing the points of the source).
struct TSubOutline {
    std::vector<FT_Vector> points;
    std::vector<char> tags;
    std::vector<short> ends;
    FT_Outline outline{};
    TSubOutline(const FT_Outline& src, const std::vector<const TContour*>& contours) {
        for (const TContour* c : contours) {
            for (int i = c->first; i <= c->last; ++i) {
                points.push_back(src.points[i]);
                tags.push_back(src.tags[i]);
            }
            ends.push_back(short(points.size() - 1));
        }
        outline.n_points = short(points.size());
        outline.n_contours = short(ends.size());
        outline.points = points.data();
        outline.tags = tags.data();
        outline.contours = ends.data();
        outline.flags = src.flags;
    }
};

struct TConverter {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    int missing = 0, split = 0, failed = 0, overflow = 0;

    // Groups contours into shapes that are each free of overlaps: an outer contour with
    // the holes that lie inside it. Returns no groups when one shape will do.
    std::vector<std::vector<const TContour*>> Shapes(const FT_Outline& scaled, uint32_t code,
                                                     const std::vector<TContour>& cs) {
        std::vector<std::vector<const TContour*>> groups;
        if (cs.size() < 2) return groups;
        FT_BBox box;
        FT_Outline_Get_CBox(&scaled, &box);
        int w = int((box.xMax - box.xMin) >> 6) + 4, h = int((box.yMax - box.yMin) >> 6) + 4;
        FT_Pos dx = -(box.xMin & ~63) + 64, dy = -(box.yMin & ~63) + 64;
        auto nonZero = Render(lib, const_cast<FT_Outline*>(&scaled), false, w, h, dx, dy);
        auto evenOdd = Render(lib, const_cast<FT_Outline*>(&scaled), true, w, h, dx, dy);
        if (Differences(nonZero, evenOdd) == 0) return groups;

        // Outer contours turn the same way as the largest one.
        const TContour* largest = &cs[0];
        for (const auto& c : cs)
            if (std::fabs(c.area) > std::fabs(largest->area)) largest = &c;
        bool outerSign = largest->area > 0;
        std::vector<const TContour*> outers;
        for (const auto& c : cs)
            if ((c.area > 0) == outerSign) {
                outers.push_back(&c);
                groups.push_back({&c});
            }
        for (const auto& c : cs) {
            if ((c.area > 0) == outerSign) continue;
            int best = -1;
            for (size_t i = 0; i < outers.size(); ++i)
                if (Inside(scaled, *outers[i], c.px, c.py) &&
                    (best < 0 || std::fabs(outers[i]->area) < std::fabs(outers[best]->area)))
                    best = int(i);
            groups[best < 0 ? 0 : best].push_back(&c);
        }
        // Check: the union of the shapes, each filled even-odd, must match non-zero.
        std::vector<uint8_t> joined(nonZero.size());
        for (const auto& g : groups) {
            TSubOutline sub(scaled, g);
            auto part = Render(lib, &sub.outline, true, w, h, dx, dy);
            for (size_t i = 0; i < joined.size(); ++i) joined[i] = std::max(joined[i], part[i]);
        }
        int diff = Differences(nonZero, joined);
        ++split;
        if (diff > 0) {
            std::fprintf(stderr, "U+%04X: overlapping contours could not be separated (%d pixels)\n",
                         code, diff);
            ++failed;
        }
        return groups;
    }

    // Emits one glyph: metrics into the record, program into `prog`.
    void Glyph(uint32_t code, TWriter& table, std::vector<uint8_t>& programs, size_t programBase) {
        table.U32(code);
        FT_UInt gid = FT_Get_Char_Index(face, code);
        TProgram p;
        p.scale = kUnitsPerEm / face->units_per_EM;
        int minX = 0, maxX = 0, top = 0, bottom = 0, advance = 0;
        if (gid != 0 && FT_Load_Glyph(face, gid, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING |
                                                     FT_LOAD_NO_BITMAP) == 0 &&
            face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
            FT_Outline& o = face->glyph->outline;
            advance = p.Coord(double(face->glyph->metrics.horiAdvance));
            if (o.n_contours > 0) {
                FT_BBox box;
                FT_Outline_Get_BBox(&o, &box);
                minX = p.Coord(double(box.xMin));
                maxX = p.Coord(double(box.xMax));
                top = p.Coord(-double(box.yMax));
                bottom = p.Coord(-double(box.yMin));

                // The overlap check works on a copy scaled to 26.6 pixels at 256 px/em.
                FT_Outline scaled;
                FT_Outline_New(lib, o.n_points, o.n_contours, &scaled);
                FT_Outline_Copy(&o, &scaled);
                FT_Fixed k = FT_Fixed(256.0 * 64.0 / face->units_per_EM * 65536.0);
                FT_Matrix m{k, 0, 0, k};
                FT_Outline_Transform(&scaled, &m);
                auto contours = Contours(scaled);
                auto groups = Shapes(scaled, code, contours);
                FT_Outline_Done(lib, &scaled);

                FT_Outline_Funcs funcs{MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
                if (groups.empty()) {
                    // One shape: the fill set once after the first move.
                    TSubOutline all(o, [&] {
                        std::vector<const TContour*> v;
                        for (auto& c : contours) v.push_back(&c);
                        return v;
                    }());
                    EmitShape(p, all.outline, funcs);
                } else {
                    bool firstShape = true;
                    for (const auto& g : groups) {
                        if (!firstShape) p.out.U8(0x01);
                        firstShape = false;
                        TSubOutline sub(o, g);
                        EmitShape(p, sub.outline, funcs);
                    }
                }
            }
        } else {
            ++missing;
        }
        p.out.U8(0x08);
        overflow += p.overflow;
        if (p.overflow)
            std::fprintf(stderr, "U+%04X: %d coordinates clamped to 16 bits\n", code, p.overflow);
        table.I16(minX);
        table.I16(maxX);
        table.I16(top);
        table.I16(bottom);
        table.I16(advance);
        table.U32(uint32_t(programBase + programs.size()));
        programs.insert(programs.end(), p.out.bytes.begin(), p.out.bytes.end());
    }

    // A shape: its first move, the fill (colour slot 1, the text colour), then the rest.
    static void EmitShape(TProgram& p, FT_Outline& o, const FT_Outline_Funcs& funcs) {
        size_t start = p.out.bytes.size();
        FT_Outline_Decompose(&o, &funcs, &p);
        // Insert "left fill 1" right after the first move (opcode + two i16 = 5 bytes).
        if (p.out.bytes.size() >= start + 5) {
            const uint8_t fill[2] = {0x02, 0x01};
            p.out.bytes.insert(p.out.bytes.begin() + long(start + 5), fill, fill + 2);
        }
    }
};

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(f);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s input-font output.mvec\n", argv[0]);
        return 2;
    }
    TConverter conv;
    if (FT_Init_FreeType(&conv.lib) || FT_New_Face(conv.lib, argv[1], 0, &conv.face)) {
        std::fprintf(stderr, "%s: cannot read the font\n", argv[1]);
        return 1;
    }
    if (!FT_IS_SCALABLE(conv.face) || conv.face->units_per_EM == 0) {
        std::fprintf(stderr, "%s: not an outline font\n", argv[1]);
        return 1;
    }

    std::vector<uint32_t> codes;
    for (const auto& r : kRanges)
        for (uint32_t c = r[0]; c <= r[1]; ++c) codes.push_back(c);

    TWriter head;
    head.bytes = {'M', 'V', 'C', '4'};
    head.U16(unsigned(codes.size()));
    for (int i = 0; i < 6; ++i) head.U8(0);
    size_t programBase = head.bytes.size() + 18 * codes.size();
    std::vector<uint8_t> programs;
    for (uint32_t c : codes) conv.Glyph(c, head, programs, programBase);
    head.bytes.insert(head.bytes.end(), programs.begin(), programs.end());

    FT_Done_Face(conv.face);
    FT_Done_FreeType(conv.lib);
    if (conv.failed) return 1;
    if (!WriteFile(argv[2], head.bytes)) {
        std::fprintf(stderr, "%s: cannot write\n", argv[2]);
        return 1;
    }
    std::fprintf(stderr, "%s: %zu glyphs (%d not in the source, %d split into shapes), %zu bytes\n",
                 argv[2], codes.size(), conv.missing, conv.split, head.bytes.size());
    return 0;
}
