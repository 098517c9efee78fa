/*
 * Measures which tiles of a picture hold visible texels and cuts quads down to those tiles. The
 * constructor scans the pixels once and fills the tile map along with the opaque and clear-tile
 * flags. ShowingParts then only reads that map: it checks the quad's shape, solves the map from
 * texels to the screen, gathers showing tiles into rectangles and appends two triangles for each.
 * Nothing is written to the output until all the checks have passed, so a caller that gets false
 * can draw the original quad instead.
 */
#include "core/render/texturecoverage.h"

#include <algorithm>
#include <cmath>

// Tile counts round up, so a partial tile at the edge counts: 100 texels give 4 tiles, the last
// covering texels 96 to 99.
TTextureCoverage::TTextureCoverage(const TColor32* pixels, unsigned pitch, unsigned cols, unsigned rows,
                                   unsigned width, unsigned height)
    : mWidth(width), mHeight(height), mTilesX((width + kTile - 1) / kTile), mTilesY((height + kTile - 1) / kTile) {
    cols = std::min(cols, width);
    rows = std::min(rows, height);
    // Missing texels count as alpha 0, so a surface larger than its pixels cannot be opaque.
    if (cols < width || rows < height) mOpaque = false;
    // Per texel row, the tiles with a texel of alpha above 0 (widened by one texel each way).
    std::vector<uint8_t> rowTiles(mTilesX);
    mShows.assign(static_cast<size_t>(mTilesX) * mTilesY, 0);
    for (unsigned y = 0; y < rows; ++y) {
        std::fill(rowTiles.begin(), rowTiles.end(), 0);
        const TColor32* row = pixels + static_cast<size_t>(y) * pitch;
        bool any = false;
        for (unsigned x = 0; x < cols; ++x) {
            const unsigned a = row[x].Alpha();
            if (a != 255) mOpaque = false;
            if (a == 0) continue;
            any = true;
            rowTiles[x / kTile] = 1;
            // A sample just inside the neighbouring tile can blend in this edge texel, so that
            // tile must show too. A visible texel at x = 32 marks tiles 1 and 0, one at x = 31
            // marks tiles 0 and 1.
            if (x % kTile == 0 && x > 0) rowTiles[x / kTile - 1] = 1;
            if (x % kTile == kTile - 1 && x / kTile + 1 < mTilesX) rowTiles[x / kTile + 1] = 1;
        }
        if (!any) continue;
        // The row belongs to its own tile row, and to the neighbour's ring at a tile edge.
        unsigned first = y / kTile, last = y / kTile;
        // The same widening for rows: y = 64 marks tile rows 1 and 2. Since it copies the already
        // widened rowTiles, diagonal neighbours are covered as well.
        if (y % kTile == 0 && y > 0) first -= 1;
        if (y % kTile == kTile - 1 && last + 1 < mTilesY) last += 1;
        for (unsigned ty = first; ty <= last; ++ty)
            for (unsigned tx = 0; tx < mTilesX; ++tx) mShows[static_cast<size_t>(ty) * mTilesX + tx] |= rowTiles[tx];
    }
    mClearTiles = std::find(mShows.begin(), mShows.end(), 0) != mShows.end();
}

namespace {

// Texel coordinates and screen positions that agree up to rounding.
bool Near(float a, float b) { return std::fabs(a - b) <= 1e-3f; }
bool NearPixel(float a, float b) { return std::fabs(a - b) <= 1e-2f; }

}  // namespace

bool TTextureCoverage::ShowingParts(const TTransformedLitVert (&q)[4], std::vector<TTransformedLitVert>* out) const {
    // Also protects the code below, where mTilesX - 1 would wrap around for an empty surface.
    if (mTilesX == 0 || mTilesY == 0) return false;
    // The new vertices copy colour and depth from vertex 0, so all four must agree. The small
    // slack lets coordinates that rounding pushed just past 0 or 1 through.
    for (const TTransformedLitVert& v : q)
        if (v.diffuse != q[0].diffuse || v.pos.z != q[0].pos.z || v.uv.x < -1e-6f || v.uv.y < -1e-6f ||
            v.uv.x > 1.000001f || v.uv.y > 1.000001f)
            return false;
    // The affine map from texels to the screen through vertices 0, 1 and 2; vertex 3 must
    // lie on it (a parallelogram), and the texture coordinates must span an upright rectangle.
    const float sw = static_cast<float>(mWidth), sh = static_cast<float>(mHeight);
    const float u0 = q[0].uv.x * sw, v0 = q[0].uv.y * sh;
    const float du1 = q[1].uv.x * sw - u0, dv1 = q[1].uv.y * sh - v0;
    const float du2 = q[2].uv.x * sw - u0, dv2 = q[2].uv.y * sh - v0;
    const float det = du1 * dv2 - du2 * dv1;
    // A determinant near 0 means vertices 0, 1 and 2 span no area in the texture, so the map
    // cannot be solved.
    if (std::fabs(det) < 1e-6f) return false;
    const float dx1 = q[1].pos.x - q[0].pos.x, dy1 = q[1].pos.y - q[0].pos.y;
    const float dx2 = q[2].pos.x - q[0].pos.x, dy2 = q[2].pos.y - q[0].pos.y;
    // screen = origin + a * (u - u0) + b * (v - v0)
    const float ax = (dx1 * dv2 - dx2 * dv1) / det, bx = (dx2 * du1 - dx1 * du2) / det;
    const float ay = (dy1 * dv2 - dy2 * dv1) / det, by = (dy2 * du1 - dy1 * du2) / det;
    auto at = [&](float u, float v, float* x, float* y) {
        *x = q[0].pos.x + ax * (u - u0) + bx * (v - v0);
        *y = q[0].pos.y + ay * (u - u0) + by * (v - v0);
    };
    float x3, y3;
    at(q[3].uv.x * sw, q[3].uv.y * sh, &x3, &y3);
    if (!NearPixel(x3, q[3].pos.x) || !NearPixel(y3, q[3].pos.y)) return false;
    float uMin = u0, uMax = u0, vMin = v0, vMax = v0;
    for (const TTransformedLitVert& v : q) {
        uMin = std::min(uMin, v.uv.x * sw), uMax = std::max(uMax, v.uv.x * sw);
        vMin = std::min(vMin, v.uv.y * sh), vMax = std::max(vMax, v.uv.y * sh);
    }
    int corners = 0;
    // Each vertex must sit at an extreme of both u and v. Coordinates turned within the texture
    // fail here even though their map is affine.
    for (const TTransformedLitVert& v : q)
        corners += (Near(v.uv.x * sw, uMin) || Near(v.uv.x * sw, uMax)) && (Near(v.uv.y * sh, vMin) || Near(v.uv.y * sh, vMax));
    if (corners != 4) return false;

    // The tiles the quad spans; showing runs of a tile row, merged down while rows repeat.
    const unsigned tx0 = std::min(mTilesX - 1, static_cast<unsigned>(std::max(0.0f, uMin) / kTile));
    // The small step back keeps a quad ending exactly on a tile edge out of the next tile: uMax =
    // 64 gives tile 1, not 2.
    const unsigned tx1 = std::min(mTilesX - 1, static_cast<unsigned>(std::max(0.0f, uMax - 1e-3f) / kTile));
    const unsigned ty0 = std::min(mTilesY - 1, static_cast<unsigned>(std::max(0.0f, vMin) / kTile));
    const unsigned ty1 = std::min(mTilesY - 1, static_cast<unsigned>(std::max(0.0f, vMax - 1e-3f) / kTile));
    struct TRun {
        unsigned from, to, top, bottom;  // tiles [from, to] x [top, bottom]
    };
    // open holds the rectangles that reach the previous tile row, done those that have ended. For
    // a frame 4 tiles square with a clear middle, the full top row, the two sides over rows 1 and
    // 2, and the full bottom row make 4 rectangles, or 24 vertices.
    std::vector<TRun> open, done;
    for (unsigned ty = ty0; ty <= ty1; ++ty) {
        std::vector<TRun> row;
        for (unsigned tx = tx0; tx <= tx1; ++tx) {
            if (!Shows(tx, ty)) continue;
            if (!row.empty() && row.back().to + 1 == tx) row.back().to = tx;
            else row.push_back({tx, tx, ty, ty});
        }
        std::vector<TRun> next;
        for (TRun& r : row) {
            auto same = std::find_if(open.begin(), open.end(), [&](const TRun& o) { return o.from == r.from && o.to == r.to; });
            if (same != open.end()) {
                same->bottom = ty;
                next.push_back(*same);
                // Taking out the continued run leaves in open only those that ended above this
                // row, which then move to done.
                open.erase(same);
            } else {
                next.push_back(r);
            }
        }
        done.insert(done.end(), open.begin(), open.end());
        open = std::move(next);
    }
    done.insert(done.end(), open.begin(), open.end());

    out->reserve(out->size() + done.size() * 6);
    for (const TRun& r : done) {
        // Tiles can stick out past the quad, so each rectangle is clipped to it: for u from 10 to
        // 50, tiles 0 and 1 give 10 to 50, not 0 to 64.
        const float l = std::max(uMin, static_cast<float>(r.from * kTile));
        const float rt = std::min(uMax, static_cast<float>((r.to + 1) * kTile));
        const float t = std::max(vMin, static_cast<float>(r.top * kTile));
        const float b = std::min(vMax, static_cast<float>((r.bottom + 1) * kTile));
        // A corner of the quad keeps its own position and coordinates.
        const float us[4] = {l, rt, rt, l}, vs[4] = {t, t, b, b};
        TTransformedLitVert c[4];
        for (int i = 0; i < 4; ++i) {
            c[i] = q[0];
            c[i].uv = TVec2(us[i] / sw, vs[i] / sh);
            at(us[i], vs[i], &c[i].pos.x, &c[i].pos.y);
            for (const TTransformedLitVert& v : q)
                if (Near(v.uv.x * sw, us[i]) && Near(v.uv.y * sh, vs[i])) {
                    // Using the original vertex avoids rounding from the solved map, so the outer
                    // corners stay exactly where the whole quad would have put them.
                    c[i].pos = v.pos;
                    c[i].uv = v.uv;
                }
        }
        for (int i : {0, 1, 2, 0, 2, 3}) out->push_back(c[i]);
    }
    // True with nothing appended means that no tile under the quad shows, so there is nothing to
    // draw.
    return true;
}
