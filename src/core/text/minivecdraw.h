#pragma once
// TKxMiniVecDraw: the software rasteriser of glyph outline programs.
//
// A glyph program is a byte sequence (operands little-endian, coordinates i16 in 1/128
// font units, y down):
//   01            new shape (fills back to none; the shape drawn over the earlier ones)
//   02 f / 03 f   left / right fill: 0 none, else colour slot (colour base + f)
//   04 x y        move the pen
//   05 x y        straight edge to (x, y)
//   06 cx cy x y  quadratic curve through control (cx, cy), drawn as 3 straight edges
//   07 r g b      define the next colour slot
//   08            end of glyph
// Each shape fills even-odd; the highest shape with a fill gives a stretch its colour.
// Up to two outlines can be drawn round every edge (colour slots 255 and 254).
//
// Glyphs are turned into anti-aliased horizontal spans of one coverage level each (1 to 16
// sixteenths of a pixel). A glyph filled with one colour and no outline (every glyph of
// plain text) gets the exact area each pixel has inside it, in one pass per edge
// (TKxCoverageAccumulator); other glyphs are scan-converted at quarter-pixel resolution,
// every quarter row sampled, so that layers and outlines keep their stacking. The pixel
// grid of the exact area lies half a quarter row lower than the glyph's quarter rows, where
// the sampled rows' areas lie, so both ways place a glyph alike. Spans are kept in a
// bounded cache keyed by the font, the glyph and everything that changes its shape, so a
// glyph drawn again only replays them, in whatever colours the slots hold now.
//
// Where the pixels go: while a pixel target is set, each span is blended into those
// pixels in memory at once. Otherwise it becomes two line vertices (start and end of a
// one-pixel row, moved by the calibration offsets) in a batch of 256, which Flush hands
// to the line output (by default the renderer, which draws them as lines in the current
// 2D block).
//
// Calibrate measures once, on the graphics back end, where one-pixel lines land, so that
// the spans drawn as lines cover exactly the pixels the software output would.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/foundation/color.h"
#include "core/render/vertexset.h"
#include "core/text/coverageaccumulator.h"

class TMvecFont;
class TTexture;

// One vertex of the output batch; two consecutive vertices make one span.
struct TKxLineVertex {
    float x, y;
    TColor32 color;
};

// Pixels in memory to blend into: 4 bytes a pixel (blue, green, red, alpha), row 0 on top.
struct TKxPixelTarget {
    uint8_t* pixels = nullptr;
    int width = 0, height = 0;
    int pitch = 0;  // bytes per row
    // Called by Stop once the last spans are written (unlock the surface, ask for a redraw).
    std::function<void()> release;
};

// What the calibration measured: the offsets to use, or none.
struct TKxCalibrationResult {
    bool found = false;
    float startOffset = 0, endOffset = 0, rowOffset = 0;
    int emptyCount = 0;  // measurements where nothing was lit at all
};

class TKxMiniVecDraw {
public:
    using TLineOutput = std::function<void(const TKxLineVertex* vertices, unsigned count)>;

    static constexpr int kSlotCount = 256;
    static constexpr int kTextSlot = 1;
    static constexpr int kOutlineSlot0 = 255;
    static constexpr int kOutlineSlot1 = 254;
    static constexpr unsigned kBatchCapacity = 256;
    static constexpr unsigned kSmallBatchCapacity = 64;
    // Coverage rows: pixels -1600..1599 around the glyph's position.
    static constexpr int kCoverageWidth = 3200;
    // Limits of the span cache; the least recently drawn glyphs go first.
    static constexpr size_t kMaxCacheEntries = 4096;
    static constexpr size_t kMaxCachedSpans = 1u << 20;
    // Row buckets (quarter-pixel rows) never grow beyond this; edges beyond are dropped.
    static constexpr int kMaxRows = 1 << 18;
    // Cells of exact coverage worked on at once; taller glyphs are done in bands.
    static constexpr int kBandCells = 1 << 16;

    TKxMiniVecDraw();
    virtual ~TKxMiniVecDraw();
    TKxMiniVecDraw(const TKxMiniVecDraw&) = delete;
    TKxMiniVecDraw& operator=(const TKxMiniVecDraw&) = delete;

    // Where spans go when there is no pixel target; none (the default): the renderer.
    void SetLineOutput(TLineOutput output) { mOutput = std::move(output); }

    // Begins drawing at pixel origin (int)x, (int)y with sub-pixel phases from the
    // fractions, through the line output (drawing through the renderer, its texture is set
    // to none). Always true.
    bool Start(float x, float y);
    // The same, blending into pixels in memory. A different target than the current one
    // finishes the current one first (Stop). A target without pixels (a surface that could
    // not be locked) discards what is drawn until Stop.
    bool Start(float x, float y, const TKxPixelTarget& target);
    // Into a texture: its pixels are locked until Stop, which unlocks them and asks the
    // window manager for a redraw. The texture drawn into already just moves the origin;
    // null draws through the line output. Always true, even when the lock fails (what is
    // drawn is then dropped).
    bool Start(float x, float y, std::shared_ptr<TTexture> target);
    // Flushes, releases a pixel target and forgets it.
    void Stop();
    // The pixel target being drawn into, or null.
    const TKxPixelTarget* GetTarget() const { return mHasTarget ? &mTarget : nullptr; }
    // Locks a texture's pixels as a target whose release unlocks them and asks for a
    // redraw. A failed lock gives a target without pixels (and a debug line).
    static TKxPixelTarget GetPixelAccess(const std::shared_ptr<TTexture>& texture);
    // Hands the batched spans on and empties the batch.
    void Flush();

    // Fills the slot's coverage table (32 levels) and its four calibration line colours.
    void SetColor(int slot, const TColor& colour, float intensity = 1.0f);
    TColor32 GetCoverageColor(int table, int level) const { return mTables[table & 3][level & 31]; }
    static int TableOfSlot(int slot);

    // Draws one glyph of a font, pen origin at (x, y) quarter pixels from the Start origin.
    void Draw(const TMvecFont& font, int glyph, int x, int y);
    // Draws a program that belongs to no font (made on the fly); cached by its bytes.
    void DrawProgram(const unsigned char* program, size_t length, int x, int y);

    // Drawing state, kept between glyphs.
    void SetScale(float x, float y) { mScaleX = x; mScaleY = y; }
    void SetRotation(float cosine, float sine) { mCos = cosine; mSin = sine; }
    void SetOutlineWidth(int outline, float width) { mOutline[outline & 1] = width; }
    void SetOblique(bool oblique) { mOblique = oblique; }
    void SetCopy(bool copy) { mCopy = copy; }
    void SetAccumulate(bool accumulate) { mAccumulate = accumulate; }
    float GetScaleX() const { return mScaleX; }
    float GetScaleY() const { return mScaleY; }
    float GetOutlineWidth(int outline) const { return mOutline[outline & 1]; }

    // Measures where the renderer's lines land: draws the pattern into an 800 x 512 render
    // target and reads it back. Without a texture the offsets stay; without a measurement
    // they fall back to (-0.75, -0.75, 0.25). Call outside a frame.
    void Calibrate();
    // Calibration: where lines land on the target's pixel grid.
    void SetOffsets(float start, float end, float row);
    float GetStartOffset() const { return mStartOffset; }
    float GetEndOffset() const { return mEndOffset; }
    float GetRowOffset() const { return mRowOffset; }
    unsigned GetBatchCapacity() const { return mBatchCapacity; }
    void SetBatchCapacity(unsigned capacity);
    // Draws the measuring pattern through the line output: 128 pairs of one-pixel lines,
    // each pair with its own trial offsets (pair i should light exactly the pixels
    // (1 + 4i, 1) and (2 + 4i, 2)). The caller draws it into an 800 x 4 (or larger) target
    // cleared to black, with slot 0 set to opaque white, then reads the pixels back.
    void DrawCalibrationPattern();
    // Scores the pixels read back (4 bytes a pixel, rows of `pitch` bytes). On the one
    // renderer where ties keep the first candidate, strictTies is true.
    static TKxCalibrationResult MeasureCalibration(const uint8_t* pixels, int pitch,
                                                   bool strictTies);
    // Takes a measurement: its offsets, or the fallback offsets (-0.75, -0.75, 0.25) when
    // there was no candidate. Returns true when the caller should calibrate once more with
    // the small batch (set here), because most measurements were empty.
    bool ApplyCalibration(const TKxCalibrationResult& result);
    // Draws part of a one-pixel row (quarter-pixel ends) with the slot-0 line colours;
    // only while the calibration pattern is drawn.
    void HLine(int x1, int x2, int y);

    // For tests and statistics.
    // False scans every glyph by quarter rows, as glyphs with outlines or several colours
    // always are (the reference the exact scan is compared with).
    void SetExactCoverage(bool exact) { mExactCoverage = exact; }
    size_t GetCacheEntryCount() const { return mCacheList.size(); }
    size_t GetCachedSpanCount() const { return mCachedSpans; }
    uint64_t GetRasterisedCount() const { return mRasterised; }
    void ClearCache();

private:
    struct TEdge {
        float x0, y0, x1, y1;  // upper and lower end, quarter pixels
        int nextInRow;
        uint8_t fill, shape;
        bool up;  // drawn from the lower end to the upper one
    };
    // An edge crossing the current sample row, kept by value so the scan walks one array.
    struct TActiveEdge {
        float x, step, y0, y1;
        uint8_t fill, shape;
    };
    struct TSpanRecord {
        int16_t x0, x1, row;
        uint8_t level, table;
    };
    struct TKey {
        uint64_t font;
        int glyph;
        std::string bytes;  // the program itself, for programs that belong to no font
        int phaseX, phaseY;
        float scaleX, scaleY, outline0, outline1;
        bool oblique;
        float cosine, sine;
        bool operator==(const TKey&) const = default;
    };
    struct TKeyHash {
        size_t operator()(const TKey& k) const;
    };
    struct TEntry {
        TKey key;
        std::vector<TSpanRecord> spans;
    };
    using TCacheList = std::list<TEntry>;

    void SetOrigin(float x, float y);
    void DrawKeyed(TKey key, const unsigned char* program, size_t length, int x, int y);
    void Rasterise(const unsigned char* program, size_t length, std::vector<TSpanRecord>* record);
    bool Interpret(const unsigned char* program, size_t length);
    // False when the row buckets had to grow and the glyph must be interpreted again.
    bool SetEdge(float x0, float y0, float x1, float y1, const int* fills, int shape);
    bool SetEdgeOutline(float x0, float y0, float x1, float y1, int outline);
    bool AddSegment(float x0, float y0, float x1, float y1, const int* fills, int shape);
    void ScanConvert();
    // The exact-area scan of a glyph whose edges all fill with one slot (any number of
    // shapes, their union drawn).
    void ScanConvertExact();
    // Puts an edge that crosses a sample line into the bucket of the row where it starts.
    void LinkEdge(size_t index);
    void AddStretch(int slot, int from, int to);
    void FlushStretch();
    void AddSpan(int table, int s, int e);
    void HLineBatchFlush(int row);
    void EmitSpan(int x0, int x1, int row, int level, int table);
    // A span of pixels [x0, x1) of one row, relative to the glyph's pixel position.
    void EmitGlyphSpan(int x0, int x1, int row, int level, int table);
    // A span of pixels [x0, x1) of one row, relative to the Start origin: blended straight
    // into the pixel target when there is one, else batched for the line output.
    void PutSpan(int x0, int x1, int row, TColor32 colour);
    void AppendSpan(float x0, float x1, float y, TColor32 colour);
    // Blends one span into the pixel target, target coordinates, clipped to it.
    void BlendSpan(long long x0, long long x1, long long row, TColor32 colour);
    void FlushToPixelBuffer();
    // The line output that draws through the renderer.
    void DrawLines(const TKxLineVertex* vertices, unsigned count);
    void UseRendererOutput();
    bool GrowBuckets(long long needed);
    void Evict();

    // Drawing state.
    float mScaleX = 1, mScaleY = 1, mCos = 1, mSin = 0;
    float mOutline[2] = {0, 0};
    bool mOblique = false, mCopy = false, mAccumulate = false;
    float mStartOffset = 0.25f, mEndOffset = 0.25f, mRowOffset = 0.25f;

    // Colours.
    TColor32 mTables[4][32];
    TColor32 mLineColours[kSlotCount][4];

    // Edges and row buckets.
    std::vector<TEdge> mEdges;
    std::vector<int> mBuckets;
    int mCentre = 0;
    long long mLowestRow = 0, mHighestRow = 0;
    bool mDroppedEdge = false;
    bool mExactCoverage = true;
    bool mLinkLater = false;  // edges go into the row buckets only before the quarter-row scan
    // The one fill slot of every edge so far: -1 no edge yet, 0 edges differ (or an edge
    // fills with nothing, or belongs to an outline).
    int mSingleFill = -1;

    // Glyph being rasterised.
    int mPhaseXGlyph = 0, mPhaseYGlyph = 0, mGlyphX = 0, mGlyphY = 0;
    std::vector<TSpanRecord>* mRecord = nullptr;
    std::vector<TSpanRecord> mSpanScratch;  // the spans of the glyph being rasterised

    // Scan state.
    std::vector<TActiveEdge> mActive;
    int mShapeFill[kSlotCount] = {};
    int mMaxShape = 3;
    int mPendingSlot = 0, mPendingStart = 0, mPendingEnd = 0;
    bool mPending = false;

    // Exact coverage: the accumulator, the union of the glyph's shapes for one band, a row.
    TKxCoverageAccumulator mAccumulator;
    std::vector<float> mBandCoverage, mShapeRow;

    // Coverage rows.
    std::vector<uint8_t> mCoverage[4];
    bool mDirty[4] = {};
    int mDirtyLow = kCoverageWidth - 1, mDirtyHigh = 0;

    // Output.
    std::vector<TKxLineVertex> mBatch;
    unsigned mBatchCapacity = kBatchCapacity;
    TLineOutput mOutput;
    bool mHasTarget = false;
    TKxPixelTarget mTarget;
    std::shared_ptr<TTexture> mTargetTexture;  // the texture whose pixels mTarget holds
    std::vector<TPreScaledTransformedLitVert> mLineVerts;
    std::unique_ptr<TVertexSet> mLineSet;
    int mOriginX = 0, mOriginY = 0, mPhaseX = 0, mPhaseY = 0;
    bool mCalibrating = false;

    // Span cache, most recently drawn first.
    TCacheList mCacheList;
    std::unordered_map<TKey, TCacheList::iterator, TKeyHash> mCache;
    size_t mCachedSpans = 0;
    uint64_t mRasterised = 0;
};
