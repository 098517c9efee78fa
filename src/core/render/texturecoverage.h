#pragma once
// TTextureCoverage: where a picture can show, measured from its pixels when it is loaded.
// The surface is cut into square tiles; a tile "shows" when it, or the ring of texels
// around it, holds a texel of alpha above 0. Outside the showing tiles, a bilinear sample
// (which reaches at most one texel away) reads only texels of alpha 0, so a quad of the
// picture blended by its alpha leaves the frame as it was there: drawing only the showing
// tiles gives the same picture with less blending, for pictures such as a frame around the
// screen or a mostly clear foreground.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/foundation/color.h"
#include "core/render/vertexset.h"

class TTextureCoverage {
public:
    static constexpr unsigned kTile = 32;  // texels a side

    // Measures a surface of width x height texels from pixels with rows pitch apart, of
    // which only the top-left cols x rows exist (texels beyond them count as alpha 0).
    TTextureCoverage(const TColor32* pixels, unsigned pitch, unsigned cols, unsigned rows, unsigned width,
                     unsigned height);

    unsigned TilesX() const { return mTilesX; }
    unsigned TilesY() const { return mTilesY; }
    bool Shows(unsigned tx, unsigned ty) const { return mShows[static_cast<size_t>(ty) * mTilesX + tx] != 0; }
    // Every texel of the surface has alpha 255.
    bool Opaque() const { return mOpaque; }
    // Whether some tile shows nothing.
    bool HasClearTiles() const { return mClearTiles; }

    // The parts of a quad of this surface (a triangle fan of four vertices over a
    // rectangle of texture coordinates within the surface, mapped to the screen by one
    // affine map, of one colour) where the picture shows, as triangles (six vertices a
    // rectangle of tiles). False, with nothing added, for a quad of any other shape.
    bool ShowingParts(const TTransformedLitVert (&quad)[4], std::vector<TTransformedLitVert>* out) const;

private:
    unsigned mWidth, mHeight, mTilesX, mTilesY;
    std::vector<uint8_t> mShows;
    bool mOpaque = true, mClearTiles = false;
};
