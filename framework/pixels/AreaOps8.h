#pragma once
// Window filters: destination (x, y) is computed from the w x h source window
// whose top-left sample is source (x, y), so the source covers
// (W + w - 1) x (H + h - 1) samples. A positive slant shifts window row r by
// h - 1 - r columns (leaning right at the top), a negative one by r. Plane p
// of the source feeds plane p of the destination. Nothing is validated: w, h,
// tile sizes and levels are at least 1 and rank lies in 1 .. w x h.
#include "framework/pixels/CPixels.h"

namespace Kalvex {

// Separable through row buffers (ObjAlloc: -108 before anything is written);
// the destination may be the top-left part of the source itself.
void AreaMin_8(CPixels& dst, const CPixels& src, int w, int h);
void AreaMax_8(CPixels& dst, const CPixels& src, int w, int h);
void AreaDiff_8(CPixels& dst, const CPixels& src, int w, int h);
// (window sum + bias) / (w x h), bias half the area when rounding.
void AreaBlur_8(CPixels& dst, const CPixels& src, int w, int h, int slant, bool round);
void AreaBlur_U32(CPixels& dst, const CPixels& src, int w, int h, int slant, bool round);
// The rank-th smallest sample of the window.
void AreaRank_8(CPixels& dst, const CPixels& src, int w, int h, unsigned int rank, int slant);
// The same over 32-bit samples below levels, with the caller's histogram of
// levels entries.
void AreaRank_U32(CPixels& dst, const CPixels& src, unsigned int* histogram, int levels, int w, int h,
                  unsigned int rank, int slant);
// The most frequent sample; ties go to the lowest.
void AreaMode_8(CPixels& dst, const CPixels& src, int w, int h, int slant);
// Each whole tile set to the average of its own samples; the rest untouched.
void TileAve_8(CPixels& dst, const CPixels& src, int tileWidth, int tileHeight, bool round);

} // namespace Kalvex
