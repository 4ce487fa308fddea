#pragma once
// 8-bit point and plane operations: every new sample depends only on the
// samples at its own position. The destination view gives width, height and
// plane count; plane p of each source feeds plane p of the destination and
// each view steps rows by its own row bytes. Planes are visited from the last,
// rows from the bottom and samples from the right, which decides the result
// where a source overlaps the destination elsewhere. Nothing is validated.
#include "framework/pixels/CPixels.h"

namespace Kalvex {

// table: 256 entries by sample.
void MapLUT_8(CPixels& pixels, const unsigned char* table);
void MapLUT_8(CPixels& dst, const CPixels& src, const unsigned char* table);
// blend: 65,536 entries, level x 256 + sample; level at most 255.
void DimPix_8(CPixels& pixels, const unsigned char* blend, unsigned int level);
void AddMod_8(CPixels& dst, const CPixels& src);
void AddMod_8(CPixels& dst, const CPixels& a, const CPixels& b);
void AddPin_8(CPixels& dst, const CPixels& src);
void AddPin_8(CPixels& dst, const CPixels& a, const CPixels& b);
// map: 256 signed offsets by the (second) source sample.
void AddMap_8(CPixels& dst, const CPixels& src, const int* map);
void AddMap_8(CPixels& dst, const CPixels& a, const CPixels& b, const int* map);
void SubMod_8(CPixels& dst, const CPixels& src);
void SubMod_8(CPixels& dst, const CPixels& a, const CPixels& b);
void SubPin_8(CPixels& dst, const CPixels& src);
void SubPin_8(CPixels& dst, const CPixels& a, const CPixels& b);
// Rounded down.
void Average_8(CPixels& dst, const CPixels& src);
// Destination plane 0 from source planes 0 to N - 1, rounded (thirds up).
void SumAve2_8(CPixels& dst, const CPixels& src);
void SumAve3_8(CPixels& dst, const CPixels& src);
void SumAve4_8(CPixels& dst, const CPixels& src);
// Source plane 0 into destination planes 0 to N - 1.
void Replicate2_8(CPixels& dst, const CPixels& src);
void Replicate3_8(CPixels& dst, const CPixels& src);
void Replicate4_8(CPixels& dst, const CPixels& src);

} // namespace Kalvex
