/*
 * Turns byte-coded glyph outlines into horizontal runs of pixels, blended into memory or batched
 * as line vertices. Start sets the origin and destination, Draw or DrawProgram puts glyphs there,
 * and Stop flushes and lets the target go. A glyph in the span cache is replayed; otherwise
 * Interpret makes edges, a scan turns them into spans, and these are drawn and recorded in one
 * pass. Positions are quarter pixels: four sample lines and four columns to a pixel. Edges, row
 * buckets and coverage counters are scratch members reused from glyph to glyph.
 */
#include "core/text/minivecdraw.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>

#include "core/foundation/byteorder.h"
#include "core/foundation/debug.h"
#include "core/text/blendover.h"
#include "core/text/mvecfont.h"
#include "core/text/roundhalf.h"

namespace {

const size_t kInitialEdges = 512;
const int kInitialRows = 4096;
// Quarter columns covered by the coverage rows.
const int kQuarterLow = -4 * (TKxMiniVecDraw::kCoverageWidth / 2);
const int kQuarterHigh = 4 * (TKxMiniVecDraw::kCoverageWidth / 2) - 1;
const int kCoverageSlack = 2;  // counters past the last pixel take the closing deltas

int16_t ReadI16(const unsigned char* p) { return int16_t(uint16_t(p[0] | p[1] << 8)); }

// floor for |v| well inside the int range, without a library call.
int FloorToInt(float v) {
    // The cast cuts towards zero, one too high for negative fractions: -1.5 gives -1, -1 > -1.5
    // holds, and the result is -2.
    int t = int(v);
    return t - (float(t) > v);
}


// Float to int for positions handed in by callers; out-of-range values are clamped.
int ClampToInt(float v) {
    if (!std::isfinite(v)) return 0;
    return int(std::clamp(v, -1.0e7f, 1.0e7f));
}

size_t Mix(size_t h, size_t v) { return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2)); }

}  // namespace

TKxMiniVecDraw::TKxMiniVecDraw() {
    mEdges.reserve(kInitialEdges);
    mBuckets.assign(kInitialRows, -1);
    for (auto& row : mCoverage) row.assign(kCoverageWidth + kCoverageSlack, 0);
    mBatch.reserve(kBatchCapacity);
    for (int slot = 0; slot < kSlotCount; ++slot) SetColor(slot, TColor(0, 0, 0, 0));
}

TKxMiniVecDraw::~TKxMiniVecDraw() = default;

// Slots without a table of their own share table 2, for colour and for the coverage sums alike.
int TKxMiniVecDraw::TableOfSlot(int slot) {
    if (slot == kOutlineSlot0) return 0;
    if (slot == kOutlineSlot1) return 1;
    if (slot == kTextSlot) return 3;
    return 2;
}

void TKxMiniVecDraw::SetColor(int slot, const TColor& colour, float intensity) {
    if (slot < 0 || slot >= kSlotCount) return;
    TColor32 c(colour);
    float a = float(c.Alpha()) * intensity;
    int alpha = std::isfinite(a) ? int(std::clamp(a, 0.0f, 255.0f)) : 0;
    auto with = [&](int level) {
        return TColor32(c.Red(), c.Green(), c.Blue(), uint8_t((alpha * level) >> 8));
    };
    TColor32* table = mTables[TableOfSlot(slot)];
    // Entry k is the colour for k + 1 of a pixel's 16 samples: at alpha 255, entry 0 gets 255 x 16
    // >> 8 = 15 and entry 15 gets 255.
    for (int k = 0; k < 16; ++k) table[k] = with(16 * k + 16);
    for (int k = 16; k < 32; ++k) table[k] = with(255);
    const int lineLevels[4] = {17, 40, 73, 128};
    for (int k = 0; k < 4; ++k) mLineColours[slot][k] = with(lineLevels[k]);
}

void TKxMiniVecDraw::SetOffsets(float start, float end, float row) {
    mStartOffset = start;
    mEndOffset = end;
    mRowOffset = row;
}

void TKxMiniVecDraw::SetBatchCapacity(unsigned capacity) {
    // Flushed first, so the vertices waiting never exceed the new capacity. The lower bound of 2
    // is one span's two ends.
    Flush();
    mBatchCapacity = std::clamp(capacity, 2u, kBatchCapacity);
}

// ---------------------------------------------------------------------------------------
// Start, Stop and output.

void TKxMiniVecDraw::SetOrigin(float x, float y) {
    // The origin is split into whole pixels and leftover quarters, both cut towards zero: 10.6
    // gives 10 and 42 % 4 = 2, -1.25 gives -1 and -1. DrawKeyed adds the phase before it splits
    // with floor, so a negative phase works out.
    mOriginX = ClampToInt(x);
    mOriginY = ClampToInt(y);
    mPhaseX = ClampToInt(4 * std::clamp(x, -1.0e6f, 1.0e6f)) % 4;
    mPhaseY = ClampToInt(4 * std::clamp(y, -1.0e6f, 1.0e6f)) % 4;
}

bool TKxMiniVecDraw::Start(float x, float y) {
    if (mHasTarget) Stop();
    if (!mOutput) UseRendererOutput();
    SetOrigin(x, y);
    return true;
}

bool TKxMiniVecDraw::Start(float x, float y, const TKxPixelTarget& target) {
    // Repeated starts on the same pixels keep the target already held, with its release callback,
    // and only move the origin. Another buffer means a full Stop first.
    if (!mHasTarget || mTarget.pixels != target.pixels) {
        if (mHasTarget) Stop();
        mTarget = target;
        mHasTarget = true;
    }
    SetOrigin(x, y);
    return true;
}

void TKxMiniVecDraw::Stop() {
    // The flush still needs the target, so it comes first. The state is then reset before the
    // callback runs, so that a callback which starts a new drawing finds no target held.
    Flush();
    if (mHasTarget) {
        auto release = std::move(mTarget.release);
        mTarget = TKxPixelTarget();
        mHasTarget = false;
        mTargetTexture.reset();
        if (release) release();
    }
}

void TKxMiniVecDraw::Flush() {
    if (!mBatch.empty()) {
        if (mHasTarget)
            FlushToPixelBuffer();
        else if (mOutput)
            mOutput(mBatch.data(), unsigned(mBatch.size()));
        else
            DrawLines(mBatch.data(), unsigned(mBatch.size()));
    }
    mBatch.clear();
}

void TKxMiniVecDraw::AppendSpan(float x0, float x1, float y, TColor32 colour) {
    float row = float(mOriginY) + y + mRowOffset;
    mBatch.push_back({float(mOriginX) + x0 + mStartOffset, row, colour});
    mBatch.push_back({float(mOriginX) + x1 + mEndOffset, row, colour});
    // Flushes once another pair would not fit: with a capacity of 4, 2 + 1 is still below it and 4
    // + 1 is not.
    if (mBatch.size() + 1 >= mBatchCapacity) Flush();
}

void TKxMiniVecDraw::PutSpan(int x0, int x1, int row, TColor32 colour) {
    // With a target the span is blended at once, without the offsets. The 64-bit sums cannot
    // overflow before BlendSpan clips them.
    if (mHasTarget)
        BlendSpan((long long)mOriginX + x0, (long long)mOriginX + x1, (long long)mOriginY + row, colour);
    else
        AppendSpan(float(x0), float(x1), float(row), colour);
}

void TKxMiniVecDraw::FlushToPixelBuffer() {
    for (size_t i = 0; i + 1 < mBatch.size(); i += 2) {
        const TKxLineVertex& a = mBatch[i];
        const TKxLineVertex& b = mBatch[i + 1];
        BlendSpan(RoundHalfAway(a.x - mStartOffset), RoundHalfAway(b.x - mEndOffset), RoundHalfAway(a.y - mRowOffset),
                  a.color);
    }
}

// Blends pixels [x0, x1) of one row, clipped to the target; an end at or before the start draws
// nothing. The pointer is formed only once row and x0 are known to lie inside.
void TKxMiniVecDraw::BlendSpan(long long x0, long long x1, long long row, TColor32 colour) {
    const TKxPixelTarget& t = mTarget;
    if (!t.pixels || t.width <= 0 || t.height <= 0) return;
    if (row < 0 || row >= t.height) return;
    x0 = std::max(0LL, x0);
    if (x0 >= t.width) return;
    x1 = std::min(x1, (long long)t.width);
    const unsigned ca = colour.Alpha();
    // This also keeps the divisor d + ca below from being 0 on a fully clear pixel.
    if (mAccumulate && ca == 0) return;
    const unsigned src[3] = {colour.Blue(), colour.Green(), colour.Red()};
    uint8_t* p = t.pixels + size_t(row) * size_t(t.pitch) + size_t(x0) * 4;
    if (mAccumulate) {
        for (long long x = x0; x < x1; ++x, p += 4) {
            unsigned d = p[3];
            // Colours are averaged by alpha: 100 at alpha 64 and 200 at alpha 64 give (6400 +
            // 12800) / 128 = 150. The alphas add up, capped at 255.
            for (int k = 0; k < 3; ++k) p[k] = uint8_t((p[k] * d + src[k] * ca) / (d + ca));
            p[3] = uint8_t(std::min(255u, d + ca));
        }
    } else if (mCopy) {
        for (long long x = x0; x < x1; ++x, p += 4) {
            for (int k = 0; k < 3; ++k) p[k] = uint8_t(src[k]);
            p[3] = uint8_t(ca);
        }
    } else {
        TKxBlendOver(colour).Run(p, x1 - x0);
    }
}

// ---------------------------------------------------------------------------------------
// Drawing a glyph, through the span cache.

size_t TKxMiniVecDraw::TKeyHash::operator()(const TKey& k) const {
    size_t h = std::hash<uint64_t>()(k.font);
    h = Mix(h, size_t(k.glyph));
    if (!k.bytes.empty()) h = Mix(h, std::hash<std::string>()(k.bytes));
    h = Mix(h, size_t(k.phaseX * 4 + k.phaseY) | size_t(k.oblique) << 4);
    for (float f : {k.scaleX, k.scaleY, k.outline0, k.outline1, k.cosine, k.sine})
        h = Mix(h, std::bit_cast<uint32_t>(f));
    return h;
}

void TKxMiniVecDraw::Draw(const TMvecFont& font, int glyph, int x, int y) {
    const unsigned char* program = font.GetGlyphData(glyph);
    if (!program) return;
    TKey key{font.GetId(), glyph, std::string(), 0, 0, 0, 0, 0, 0, false, 0, 0};
    DrawKeyed(std::move(key), program, font.GetGlyphDataSize(glyph), x, y);
}

void TKxMiniVecDraw::DrawProgram(const unsigned char* program, size_t length, int x, int y) {
    if (!program || length == 0) return;
    // A loose program is keyed by its bytes, so equal programs drawn alike share an entry wherever
    // they lie in memory.
    TKey key{0, -1, std::string(reinterpret_cast<const char*>(program), length), 0, 0, 0, 0, 0, 0,
             false, 0, 0};
    DrawKeyed(std::move(key), program, length, x, y);
}

void TKxMiniVecDraw::DrawKeyed(TKey key, const unsigned char* program, size_t length, int x, int y) {
    // x and y are quarter pixels. Shift and mask split them with floor: 7 with phase 2 makes 9,
    // pixel 2 and phase 1; a sum of -5 is pixel -2 and phase 3. Only the phase enters the key, so
    // one entry serves whole-pixel moves.
    long long qx = (long long)x + mPhaseX, qy = (long long)y + mPhaseY;
    qx = std::clamp(qx, (long long)INT_MIN / 2, (long long)INT_MAX / 2);
    qy = std::clamp(qy, (long long)INT_MIN / 2, (long long)INT_MAX / 2);
    mGlyphX = int(qx >> 2);
    mGlyphY = int(qy >> 2);
    key.phaseX = int(qx & 3);
    key.phaseY = int(qy & 3);
    key.scaleX = mScaleX;
    key.scaleY = mScaleY;
    key.outline0 = mOutline[0];
    key.outline1 = mOutline[1];
    key.oblique = mOblique;
    key.cosine = mCos;
    key.sine = mSin;

    auto it = mCache.find(key);
    if (it != mCache.end()) {
        // Marks the entry as last used; splice keeps list iterators valid, and mCache stores them.
        // Spans hold table and level instead of a colour, so the replay uses what the tables hold
        // now.
        mCacheList.splice(mCacheList.begin(), mCacheList, it->second);
        for (const TSpanRecord& s : it->second->spans)
            PutSpan(mGlyphX + s.x0, mGlyphX + s.x1, mGlyphY + s.row, mTables[s.table & 3][s.level & 31]);
        return;
    }

    mPhaseXGlyph = key.phaseX;
    mPhaseYGlyph = key.phaseY;
    // Rasterised into a reused buffer, then kept at its exact size.
    mSpanScratch.clear();
    // Draws the glyph as well as recording it, so no replay follows a miss.
    Rasterise(program, length, &mSpanScratch);
    std::vector<TSpanRecord> spans(mSpanScratch.begin(), mSpanScratch.end());
    mCachedSpans += spans.size();
    mCacheList.push_front({std::move(key), std::move(spans)});
    mCache.emplace(mCacheList.front().key, mCacheList.begin());
    Evict();
}

// Drops the least recently used entries until both limits hold, but keeps the newest even if it
// alone is too large. The map entry goes first because its key is read from the list node.
void TKxMiniVecDraw::Evict() {
    while (mCacheList.size() > 1 &&
           (mCacheList.size() > kMaxCacheEntries || mCachedSpans > kMaxCachedSpans)) {
        mCachedSpans -= mCacheList.back().spans.size();
        mCache.erase(mCacheList.back().key);
        mCacheList.pop_back();
    }
}

void TKxMiniVecDraw::ClearCache() {
    mCache.clear();
    mCacheList.clear();
    mCachedSpans = 0;
}

// ---------------------------------------------------------------------------------------
// Rasterising: program -> edges -> coverage -> spans.

bool TKxMiniVecDraw::GrowBuckets(long long needed) {
    // Doubles the grid until the rows fit, within kMaxRows. Success empties every bucket, even if
    // the grid was large enough already, so the glyph must be read again; failure leaves the grid
    // as it was.
    long long size = (long long)mBuckets.size();
    while (size < needed && size <= kMaxRows / 2) size *= 2;
    if (size < needed) return false;
    mBuckets.assign(size_t(size), -1);
    return true;
}

void TKxMiniVecDraw::Rasterise(const unsigned char* program, size_t length,
                               std::vector<TSpanRecord>* record) {
    ++mRasterised;
    mRecord = record;
    mDroppedEdge = false;
    // Without outlines a glyph may take the exact scan, which needs no row buckets: they
    // are only filled once the glyph turns out to need the quarter-row scan.
    mLinkLater = mExactCoverage && mOutline[0] == 0;
    float sy = std::fabs(mScaleY);
    // A first guess from the vertical scale: 3 asks for (1 + 3) x 1024 = 4096 rows. A scale that
    // is not finite or is too large asks for the maximum, without being converted to an integer.
    long long needed = std::isfinite(sy) && sy < float(kMaxRows) ? (long long)(1.0f + sy) * 1024
                                                                  : (long long)kMaxRows;
    needed = std::clamp(needed, 1024LL, (long long)kMaxRows);
    if ((long long)mBuckets.size() < needed) GrowBuckets(needed);
    // This row stands for y = 0, which gives negative y its own buckets.
    mCentre = int(needed / 2);
    while (!Interpret(program, length)) {
        // The row buckets grew: start the glyph again on the larger grid.
        std::fill(mBuckets.begin(), mBuckets.end(), -1);
        // The centre now halves the whole grid, so the edge that forced the restart fits this
        // time.
        mCentre = int(mBuckets.size() / 2);
    }
    if (mDroppedEdge)
        WriteDbg("TKxMiniVecDraw: glyph too large to rasterise; some edges were dropped");
    // Above 0 means that every edge kept has the same fill and none is an outline.
    if (mLinkLater && mSingleFill > 0) {
        ScanConvertExact();
    } else {
        // The quarter-row scan walks the edges by the row where each starts, in the order
        // they were made.
        if (mLinkLater)
            for (size_t i = 0; i < mEdges.size(); ++i) LinkEdge(i);
        ScanConvert();
    }
    mRecord = nullptr;
}

// Reads the program while keeping a pen position, a shape and its two fills. False means that the
// grid was emptied and the glyph must start over; a truncated instruction ends the glyph with true
// and keeps the edges made so far.
bool TKxMiniVecDraw::Interpret(const unsigned char* p, size_t length) {
    mEdges.clear();
    mSingleFill = -1;
    mLowestRow = LLONG_MAX;
    mHighestRow = LLONG_MIN;
    mMaxShape = 3;
    SetColor(0, TColor(0, 0, 0, 0), 1.0f);
    int colourCount = 0, colourBase = 0, shape = 2;
    int fills[2] = {0, 0};
    float penX = 0, penY = 0;
    size_t pos = 0;
    auto has = [&](size_t n) { return pos + n <= length; };
    while (pos < length) {
        unsigned char op = p[pos++];
        switch (op) {
        case 0x01:
            // Fill numbers count from the colours defined before the shape: after two of them,
            // fill 1 is slot 3. Shapes 0 and 1 are the outlines, so the program's own start at 2.
            colourBase = colourCount;
            shape = std::min(shape + 1, kSlotCount - 1);
            mMaxShape = std::max(mMaxShape, shape);
            fills[0] = fills[1] = 0;
            break;
        case 0x02:
        case 0x03: {
            if (!has(1)) return true;
            int f = p[pos++];
            fills[op - 0x02] = f ? std::min(colourBase + f, kSlotCount - 1) : 0;
            break;
        }
        case 0x04:
            if (!has(4)) return true;
            // Coordinates are signed 16-bit values in steps of 1/128: 192 is 1.5.
            penX = ReadI16(p + pos) / 128.0f;
            penY = ReadI16(p + pos + 2) / 128.0f;
            pos += 4;
            break;
        case 0x05: {
            if (!has(4)) return true;
            float x = ReadI16(p + pos) / 128.0f, y = ReadI16(p + pos + 2) / 128.0f;
            pos += 4;
            if (!AddSegment(penX, penY, x, y, fills, shape)) return false;
            penX = x;
            penY = y;
            break;
        }
        case 0x06: {
            if (!has(8)) return true;
            float cx = ReadI16(p + pos) / 128.0f, cy = ReadI16(p + pos + 2) / 128.0f;
            float x = ReadI16(p + pos + 4) / 128.0f, y = ReadI16(p + pos + 6) / 128.0f;
            pos += 8;
            float fromX = penX, fromY = penY;
            // The quadratic curve becomes three chords, at t = 1/3, 2/3 and 1. The pen must stay
            // at the curve's start until the loop ends, since each point is computed from it. The
            // last point is the given end itself, so rounding opens no gap.
            for (int k = 1; k <= 3; ++k) {
                float t = k / 3.0f, u = 1 - t;
                float nx = u * u * penX + 2 * u * t * cx + t * t * x;
                float ny = u * u * penY + 2 * u * t * cy + t * t * y;
                if (k == 3) nx = x, ny = y;
                if (!AddSegment(fromX, fromY, nx, ny, fills, shape)) return false;
                fromX = nx;
                fromY = ny;
            }
            penX = x;
            penY = y;
            break;
        }
        case 0x07:
            if (!has(3)) return true;
            ++colourCount;
            if (colourCount < kSlotCount)
                SetColor(colourCount, TColor(p[pos] / 255.0f, p[pos + 1] / 255.0f, p[pos + 2] / 255.0f, 1));
            pos += 3;
            break;
        default:
            // 08 ends the glyph; so does any byte that is not an instruction.
            return true;
        }
    }
    return true;
}

bool TKxMiniVecDraw::AddSegment(float x0, float y0, float x1, float y1, const int* fills, int shape) {
    // The second outline is made only along with the first. A false goes straight up, since the
    // edges linked so far are gone from the buckets.
    if (mOutline[0] != 0) {
        if (!SetEdgeOutline(x0, y0, x1, y1, 0)) return false;
        if (mOutline[1] != 0 && !SetEdgeOutline(x0, y0, x1, y1, 1)) return false;
    }
    return SetEdge(x0, y0, x1, y1, fills, shape);
}

bool TKxMiniVecDraw::SetEdgeOutline(float x0, float y0, float x1, float y1, int outline) {
    float dx = x1 - x0, dy = y1 - y0, len = std::sqrt(dx * dx + dy * dy);
    if (!(len > 0)) return true;
    dx /= len;
    dy /= len;
    // The 4 turns pixels into quarter pixels; the scales are divided out because SetEdge
    // multiplies them in again.
    float w = 4 * mOutline[outline];
    float ox = w / mScaleX * dx, oy = w / mScaleY * dy;
    // A hexagon around the segment, pointed at both ends. With scales and width 1, (0, 0) to (10,
    // 0) gives (0, -4), (-4, 0), (0, 4), (10, 4), (14, 0), (10, -4). Where hexagons overlap, the
    // winding count in ScanConvert makes them one area.
    const float c[6][2] = {{x0 + oy, y0 - ox}, {x0 - ox, y0 - oy}, {x0 - oy, y0 + ox},
                           {x1 - oy, y1 + ox}, {x1 + ox, y1 + oy}, {x1 + oy, y1 - ox}};
    const int fills[2] = {1, 0};
    for (int i = 0; i < 6; ++i) {
        const float* a = c[i];
        const float* b = c[(i + 1) % 6];
        if (!SetEdge(a[0], a[1], b[0], b[1], fills, outline)) return false;
    }
    return true;
}

bool TKxMiniVecDraw::SetEdge(float x0, float y0, float x1, float y1, const int* fills, int shape) {
    // The slant comes first, on unscaled y, then the scale, then the rotation; another order would
    // give another shape. At y = 3 a point moves 1 to the left.
    if (mOblique) {
        x0 -= y0 / 3;
        x1 -= y1 / 3;
    }
    x0 *= mScaleX;
    x1 *= mScaleX;
    y0 *= mScaleY;
    y1 *= mScaleY;
    if (mSin != 0) {
        float ax = x0 * mCos - y0 * mSin, ay = y0 * mCos + x0 * mSin;
        float bx = x1 * mCos - y1 * mSin, by = y1 * mCos + x1 * mSin;
        x0 = ax, y0 = ay, x1 = bx, y1 = by;
    }
    bool swapped = false;
    if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
        swapped = true;
    }
    int fill = fills[0] ? fills[0] : fills[1];
    // For outlines the fill is only a direction flag, 1 for an edge that ran upwards and 0 for
    // downwards, which ScanConvert counts as +1 and -1.
    if (shape < 2 && !swapped) fill = 0;
    // x - x is 0 for a finite x, NaN for an infinite one or NaN.
    if (!((x0 - x0) + (y0 - y0) + (x1 - x1) + (y1 - y1) == 0)) {
        mDroppedEdge = true;
        return true;
    }
    // An edge within one quarter row crosses no sample line, but its area counts for the
    // exact scan; a level edge has neither.
    if (y0 == y1) return true;
    // Rows are bounded before any conversion to int: the grid grows (and the glyph starts
    // again) while it can, and edges beyond the largest grid are dropped. An edge stays
    // inside while |floor(y)| + 2 < centre for both ends and floor(y1) + centre < grid size,
    // which for integer bounds reads as below (exact in float: the bounds are below 2^24).
    const long long inner = mCentre - 2, below = (long long)mBuckets.size() - mCentre;
    if (!(y1 < float(inner) && y0 >= float(1 - inner) && y1 < float(below))) {
        double r0 = std::floor(double(y0)), r1 = std::floor(double(y1));
        // The restart must have room for this edge: y1 = 3000.5 with a smaller y0 has reach 3002
        // and asks for 6006 rows. The limit is tested in double, before the value is converted.
        double reach = std::max(std::fabs(r0), std::fabs(r1)) + 2;
        if (reach * 2 + 2 <= double(kMaxRows) && GrowBuckets((long long)(reach * 2) + 2)) return false;
        mDroppedEdge = true;
        return true;
    }
    // The one fill of all edges, or 0 once they differ.
    const int single = (shape < 2) ? 0 : fill;
    // -1 until the first edge, then that edge's fill; a different one turns it to 0, where it
    // stays.
    if (mSingleFill != single) mSingleFill = mSingleFill < 0 ? single : 0;
    mEdges.push_back({x0, y0, x1, y1, -1, uint8_t(fill), uint8_t(shape), swapped});
    if (!mLinkLater) LinkEdge(mEdges.size() - 1);
    return true;
}

// Puts the edge at the head of the list for the row its upper end lies in. Sample lines lie at
// whole y, so an edge with both ends in one row has no crossing that counts.
void TKxMiniVecDraw::LinkEdge(size_t index) {
    TEdge& e = mEdges[index];
    const long long r0 = FloorToInt(e.y0), r1 = FloorToInt(e.y1);
    if (r0 == r1) return;
    const long long row0 = r0 + mCentre, row1 = r1 + mCentre;
    e.nextInRow = mBuckets[size_t(row0)];
    mBuckets[size_t(row0)] = int(index);
    mLowestRow = std::min(mLowestRow, row0);
    mHighestRow = std::max(mHighestRow, row1);
}

void TKxMiniVecDraw::ScanConvert() {
    if (mEdges.empty()) return;
    mActive.clear();
    bool rowPending = false;
    int lastPixelRow = 0;
    for (long long row = mLowestRow; row <= mHighestRow; ++row) {
        float yc = float(row - mCentre);

        // Drop the edges that ended above this sample line; step the others.
        size_t keep = 0;
        for (size_t i = 0, n = mActive.size(); i < n; ++i) {
            TActiveEdge a = mActive[i];
            if (a.y1 < yc) continue;
            a.x += a.step;
            mActive[keep++] = a;
        }
        mActive.resize(keep);
        // Stable insertion sort by x.
        for (size_t i = 1; i < mActive.size(); ++i) {
            if (!(mActive[i - 1].x > mActive[i].x)) continue;
            TActiveEdge a = mActive[i];
            size_t j = i;
            while (j > 0 && mActive[j - 1].x > a.x) {
                mActive[j] = mActive[j - 1];
                --j;
            }
            mActive[j] = a;
        }
        // New edges of this row, each before any active edge at the same x.
        for (int e = mBuckets[size_t(row)]; e != -1;) {
            const TEdge& edge = mEdges[size_t(e)];
            TActiveEdge a;
            // The divisor is not 0, as linked edges span more than one row. x is taken at yc, at
            // or above the edge's upper end, so that one step per line gives the later crossings.
            a.step = (edge.x1 - edge.x0) / (edge.y1 - edge.y0);
            a.x = (yc - edge.y0) * a.step + edge.x0 + float(mPhaseXGlyph);
            a.y0 = edge.y0;
            a.y1 = edge.y1;
            a.fill = edge.fill;
            a.shape = edge.shape;
            auto at = std::find_if(mActive.begin(), mActive.end(), [&](const TActiveEdge& b) { return b.x >= a.x; });
            mActive.insert(at, a);
            e = edge.nextInRow;
        }
        // Emptied as it is used, which leaves the grid clear for the next glyph.
        mBuckets[size_t(row)] = -1;

        // Walk the crossings left to right.
        std::fill(mShapeFill, mShapeFill + mMaxShape + 1, 0);
        int winding[2] = {0, 0};
        bool first = true;
        int prevX = 0;
        mPending = false;
        for (const TActiveEdge& edge : mActive) {
            if (edge.y0 >= yc) continue;
            int xi = RoundHalfAway(edge.x);
            if (!first && xi > prevX) {
                // The highest filled shape wins, so later shapes cover earlier ones and the
                // outlines lie beneath.
                int slot = 0;
                for (int s = mMaxShape; s >= 0; --s)
                    if (mShapeFill[s]) {
                        slot = mShapeFill[s];
                        break;
                    }
                if (slot) AddStretch(slot, prevX, xi);
            }
            first = false;
            prevX = xi;
            if (edge.shape < 2) {
                int& w = winding[edge.shape];
                w += edge.fill ? 1 : -1;
                mShapeFill[edge.shape] = w ? 255 - edge.shape : 0;
            } else {
                int& f = mShapeFill[edge.shape];
                // Crossing an edge with the current fill ends it; another fill takes over. Edges
                // with fill 1 at 10 and 30 fill [10, 30).
                f = f == edge.fill ? 0 : edge.fill;
            }
        }
        FlushStretch();

        int qy = mPhaseYGlyph + int(row - mCentre);
        lastPixelRow = qy >> 2;
        rowPending = true;
        if ((qy & 3) == 3) {
            HLineBatchFlush(lastPixelRow);
            rowPending = false;
        }
    }
    if (rowPending) HLineBatchFlush(lastPixelRow);
}

void TKxMiniVecDraw::AddStretch(int slot, int from, int to) {
    // Touching stretches of one slot are joined into one AddSpan. The end is exclusive here,
    // inclusive in AddSpan.
    if (mPending && mPendingSlot == slot && mPendingEnd == from) {
        mPendingEnd = to;
        return;
    }
    FlushStretch();
    mPending = true;
    mPendingSlot = slot;
    mPendingStart = from;
    mPendingEnd = to;
}

void TKxMiniVecDraw::FlushStretch() {
    if (mPending) AddSpan(TableOfSlot(mPendingSlot), mPendingStart, mPendingEnd - 1);
    mPending = false;
}

// Stores quarter columns s to e as differences whose running sum is each pixel's coverage. With S
// = 5 and E = 11, pixel 1 gets +3, pixel 2 gets +1 - 1 and pixel 3 gets -3; the sums 3, 3, 0 match
// columns 5 to 7 and 8 to 10. Bytes may wrap, since the sum wraps too.
void TKxMiniVecDraw::AddSpan(int table, int s, int e) {
    if (e < s || s > kQuarterHigh || e < kQuarterLow) return;
    s = std::max(s, kQuarterLow);
    e = std::min(e, kQuarterHigh);
    int S = s - kQuarterLow, E = e - kQuarterLow + 1;
    uint8_t* c = mCoverage[table].data();
    c[S >> 2] = uint8_t(c[S >> 2] + 4 - (S & 3));
    c[(S >> 2) + 1] = uint8_t(c[(S >> 2) + 1] + (S & 3));
    c[E >> 2] = uint8_t(c[E >> 2] + (E & 3) - 4);
    c[(E >> 2) + 1] = uint8_t(c[(E >> 2) + 1] - (E & 3));
    mDirty[table] = true;
    mDirtyLow = std::min(mDirtyLow, S >> 2);
    mDirtyHigh = std::max(mDirtyHigh, (E >> 2) + 1);
}

void TKxMiniVecDraw::HLineBatchFlush(int row) {
    for (int table = 0; table < 4; ++table) {
        if (!mDirty[table]) continue;
        uint8_t* c = mCoverage[table].data();
        // 255 is -1 in a byte, which makes the sum a table index: no samples give 255, all 16 give
        // 15.
        uint8_t sum = 255;
        int runStart = mDirtyLow;
        for (int i = mDirtyLow; i <= mDirtyHigh; ++i) {
            // Runs of zero counters change nothing: skip them eight at a time.
            uint64_t word;
            while (i + 8 <= mDirtyHigh + 1 && (std::memcpy(&word, c + i, 8), word == 0)) i += 8;
            if (i > mDirtyHigh) break;
            uint8_t next = uint8_t(sum + c[i]);
            c[i] = 0;
            if (next != sum) {
                if (sum != 255) EmitSpan(runStart, i, row, sum, table);
                runStart = i;
                sum = next;
            }
        }
        if (sum != 255) EmitSpan(runStart, mDirtyHigh + 1, row, sum, table);
        mDirty[table] = false;
    }
    mDirtyLow = kCoverageWidth - 1;
    mDirtyHigh = 0;
}

void TKxMiniVecDraw::EmitSpan(int x0, int x1, int row, int level, int table) {
    EmitGlyphSpan(x0 - kCoverageWidth / 2, x1 - kCoverageWidth / 2, row, level, table);
}

void TKxMiniVecDraw::EmitGlyphSpan(int x0, int x1, int row, int level, int table) {
    // The coverage sum indexes a 32-entry table: sums past full coverage stay full.
    level = std::min(level, 31);
    // Recorded relative to the glyph, before position and colour are applied, so that DrawKeyed
    // can replay it elsewhere.
    if (mRecord) mRecord->push_back({int16_t(x0), int16_t(x1), int16_t(row), uint8_t(level), uint8_t(table)});
    PutSpan(mGlyphX + x0, mGlyphX + x1, mGlyphY + row, mTables[table][level]);
}

// ---------------------------------------------------------------------------------------
// Calibration.

void TKxMiniVecDraw::HLine(int x1, int x2, int y) {
    if (!mCalibrating) return;
    if (mBatch.size() + 6 >= mBatchCapacity) Flush();
    const TColor32* colours = mLineColours[0];
    int row = y >> 2, p1 = x1 >> 2, p2 = x2 >> 2;
    auto span = [&](int a, int b, int level) {
        float r = float(mOriginY + row) + mRowOffset;
        mBatch.push_back({float(mOriginX + a) + mStartOffset, r, colours[std::clamp(level, 0, 3)]});
        mBatch.push_back({float(mOriginX + b) + mEndOffset, r, colours[std::clamp(level, 0, 3)]});
    };
    if (p1 == p2) {
        span(p1, p1 + 1, (x2 & 3) - (x1 & 3));
        return;
    }
    // Levels are covered columns less one. Columns 5 to 14 give pixel 1 level 2, pixel 2 level 3
    // and pixel 3 level 2.
    span(p1, p1 + 1, 3 - (x1 & 3));
    if (p2 > p1 + 1) span(p1 + 1, p2, 3);
    span(p2, p2 + 1, x2 & 3);
}

void TKxMiniVecDraw::DrawCalibrationPattern() {
    mCalibrating = true;
    // Tries 4 start, 8 end and 4 row offsets. Before offsets, try i covers just the pixels (4i +
    // 1, 1) and (4i + 2, 2), where MeasureCalibration looks. HLine adds the offsets to each
    // vertex, so several tries can share a batch.
    for (int i = 0; i < 128; ++i) {
        SetOffsets(float((i % 32) / 8) * 0.25f - 1.0f, float(i % 8) * 0.25f - 1.0f,
                   float(i / 32) * 0.25f);
        HLine(4 + 16 * i, 7 + 16 * i, 4);
        HLine(8 + 16 * i, 11 + 16 * i, 8);
    }
    Flush();
    mCalibrating = false;
}

TKxCalibrationResult TKxMiniVecDraw::MeasureCalibration(const uint8_t* pixels, int pitch,
                                                        bool strictTies) {
    // Picks a try whose two pixels are lit and whose six direct neighbours are dark, preferring
    // the highest sum of the two pixel values. The image must hold at least 512 x 4 pixels. With
    // strictTies the first of equal scores stays, otherwise the last wins.
    TKxCalibrationResult result;
    auto pixel = [&](int x, int y) {
        return LoadLE32(pixels + size_t(y) * size_t(pitch) + size_t(x) * 4);
    };
    auto lit = [&](int x, int y) { return (pixel(x, y) & 0x00FFFFFFu) != 0; };
    long long best = -1;
    for (int i = 0; i < 128; ++i) {
        int b = 4 * i;
        const int probes[8][2] = {{b, 1},     {b + 1, 1}, {b + 2, 1}, {b + 1, 0},
                                  {b + 1, 2}, {b + 2, 2}, {b + 3, 2}, {b + 2, 3}};
        bool on[8];
        int count = 0;
        for (int k = 0; k < 8; ++k) count += on[k] = lit(probes[k][0], probes[k][1]);
        if (count == 0) {
            ++result.emptyCount;
            continue;
        }
        if (count != 2 || !on[1] || !on[5]) continue;
        long long score = (long long)pixel(b + 1, 1) + (long long)pixel(b + 2, 2);
        if (strictTies ? score > best : score >= best) {
            best = score;
            result.found = true;
            result.startOffset = float((i % 32) / 8) * 0.25f - 1.0f;
            result.endOffset = float(i % 8) * 0.25f - 1.0f;
            result.rowOffset = float(i / 32) * 0.25f;
        }
    }
    return result;
}

// Takes over the measured offsets or falls back to fixed ones. True means that the batch capacity
// was lowered, which takes more than 75 of the 128 tries with nothing lit; at the small capacity
// the answer is false, so a caller repeating on true comes to an end.
bool TKxMiniVecDraw::ApplyCalibration(const TKxCalibrationResult& result) {
    if (result.found) {
        SetOffsets(result.startOffset, result.endOffset, result.rowOffset);
        return false;
    }
    SetOffsets(-0.75f, -0.75f, 0.25f);
    if (result.emptyCount > 75 && mBatchCapacity != kSmallBatchCapacity) {
        SetBatchCapacity(kSmallBatchCapacity);
        return true;
    }
    return false;
}
