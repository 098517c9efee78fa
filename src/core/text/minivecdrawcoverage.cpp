// TKxMiniVecDraw: the exact-area scan of single-colour glyphs.

#include <algorithm>
#include <cmath>

#include "core/text/minivecdraw.h"
#include "core/text/blendover.h"

namespace {

// Turns runs of coverage into spans of one level (coverage in sixteenths, rounded): runs
// of the same level merge; level 0 is left out.
template <class TEmit>
class TLevelRuns {
public:
    explicit TLevelRuns(TEmit& emit) : mEmit(emit) {}
    void operator()(int from, int to, float coverage) {
        int level = int(coverage * 16 + 0.5f);
        if (level == mLevel) {
            mEnd = to;
            return;
        }
        if (mLevel) mEmit(mStart, mEnd, mLevel - 1);
        mLevel = level;
        mStart = from;
        mEnd = to;
    }
    void Finish() {
        if (mLevel) mEmit(mStart, mEnd, mLevel - 1);
        mLevel = 0;
    }

private:
    TEmit& mEmit;
    int mLevel = 0, mStart = 0, mEnd = 0;
};

}  // namespace

void TKxMiniVecDraw::ScanConvertExact() {
    if (mEdges.empty()) return;
    // Pixels relative to the glyph's pixel position. The quarter-row scan samples each
    // quarter row at its top, so the pixel grid here lies half a quarter row lower.
    const float phaseX = float(mPhaseXGlyph), phaseY = float(mPhaseYGlyph) + 0.5f;
    float minX = mEdges[0].x0, maxX = minX, minY = mEdges[0].y0, maxY = mEdges[0].y1;
    for (const TEdge& e : mEdges) {
        minX = std::min({minX, e.x0, e.x1});
        maxX = std::max({maxX, e.x0, e.x1});
        minY = std::min(minY, e.y0);
        maxY = std::max(maxY, e.y1);
    }
    // Columns as far as the coverage rows reach; rows as far as the row grid did.
    const double half = kCoverageWidth / 2;
    const int left = int(std::clamp(std::floor((double(minX) + phaseX) / 4), -half, half));
    const int right = int(std::clamp(std::ceil((double(maxX) + phaseX) / 4), -half, half));
    const int top = int(std::floor((double(minY) + phaseY) / 4));
    const int bottom = int(std::ceil((double(maxY) + phaseY) / 4));
    if (left >= right || top >= bottom) return;
    const int width = right - left;
    const int bandRows = std::max(1, kBandCells / (width + 2));
    const int table = TableOfSlot(mSingleFill);
    const float offsetX = phaseX - 4.0f * float(left);
    const bool multipleShapes = mEdges.front().shape != mEdges.back().shape;
    const auto rule = TKxCoverageAccumulator::EFillRule::kEvenOdd;

    // Where the spans go: blended at once into the pixel target when that is plain
    // blending, else as any span.
    const TKxPixelTarget& t = mTarget;
    const bool direct = mHasTarget && !mCopy && !mAccumulate;
    const long long targetX = (long long)mOriginX + mGlyphX + left;
    TKxBlendOver blends[16] = {
        TKxBlendOver(mTables[table][0]),  TKxBlendOver(mTables[table][1]),  TKxBlendOver(mTables[table][2]),
        TKxBlendOver(mTables[table][3]),  TKxBlendOver(mTables[table][4]),  TKxBlendOver(mTables[table][5]),
        TKxBlendOver(mTables[table][6]),  TKxBlendOver(mTables[table][7]),  TKxBlendOver(mTables[table][8]),
        TKxBlendOver(mTables[table][9]),  TKxBlendOver(mTables[table][10]), TKxBlendOver(mTables[table][11]),
        TKxBlendOver(mTables[table][12]), TKxBlendOver(mTables[table][13]), TKxBlendOver(mTables[table][14]),
        TKxBlendOver(mTables[table][15])};
    int row = 0;
    uint8_t* targetRow = nullptr;  // the target's row being drawn, if it has one there
    auto emit = [&](int x0, int x1, int level) {
        if (mRecord) mRecord->push_back({int16_t(left + x0), int16_t(left + x1), int16_t(row), uint8_t(level), uint8_t(table)});
        if (!direct) {
            PutSpan(mGlyphX + left + x0, mGlyphX + left + x1, mGlyphY + row, mTables[table][level]);
            return;
        }
        if (!targetRow) return;
        const long long from = std::max(targetX + x0, 0LL), to = std::min(targetX + x1, (long long)t.width);
        if (from < to) blends[level].Run(targetRow + size_t(from) * 4, to - from);
    };
    TLevelRuns<decltype(emit)> runs(emit);
    auto startRow = [&](int r) {
        row = r;
        const long long y = (long long)mOriginY + mGlyphY + row;
        targetRow = direct && t.pixels && y >= 0 && y < t.height ? t.pixels + size_t(y) * size_t(t.pitch) : nullptr;
    };

    for (int band = top; band < bottom; band += bandRows) {
        const int rows = std::min(bandRows, bottom - band);
        const float offsetY = phaseY - 4.0f * float(band);
        if (multipleShapes) mBandCoverage.resize(size_t(rows) * size_t(width));
        // Each shape fills even-odd on its own; the glyph is their union.
        bool firstShape = true;
        for (size_t i = 0; i < mEdges.size();) {
            const int shape = mEdges[i].shape;
            mAccumulator.Reset(width, rows);
            for (; i < mEdges.size() && mEdges[i].shape == shape; ++i) {
                const TEdge& e = mEdges[i];
                float x0 = (e.x0 + offsetX) * 0.25f, y0 = (e.y0 + offsetY) * 0.25f;
                float x1 = (e.x1 + offsetX) * 0.25f, y1 = (e.y1 + offsetY) * 0.25f;
                if (e.up)
                    mAccumulator.AddLine(x1, y1, x0, y0);
                else
                    mAccumulator.AddLine(x0, y0, x1, y1);
            }
            if (!multipleShapes) break;
            mShapeRow.resize(size_t(width));
            for (int r = 0; r < rows; ++r) {
                float* out = mBandCoverage.data() + size_t(r) * size_t(width);
                if (firstShape) {
                    mAccumulator.TakeRow(r, rule, out);
                    continue;
                }
                mAccumulator.TakeRow(r, rule, mShapeRow.data());
                for (int x = 0; x < width; ++x) out[x] += mShapeRow[size_t(x)] * (1 - out[x]);
            }
            firstShape = false;
        }
        for (int r = 0; r < rows; ++r) {
            startRow(band + r);
            if (multipleShapes) {
                const float* cov = mBandCoverage.data() + size_t(r) * size_t(width);
                for (int x = 0; x < width; ++x) runs(x, x + 1, cov[x]);
            } else {
                mAccumulator.TakeRowRuns(r, rule, runs);
            }
            runs.Finish();
        }
    }
}
