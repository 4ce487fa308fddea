#pragma once
// Planar 8-bit pixel maps assembled from a host's display image and its
// transparency plane, plainly (merge) or with the colour premultiplied by the
// transparency (black matte). Names spell the layouts, destination first:
// RGBX8 four planes R, G, B, X; MX8 the inverted gray and X; Color32 one plane
// of 32-bit pixels whose bytes 1 to 3 are R, G, B (byte 0 never read); Gray8;
// X8. The planes are fixed by the names. Rows are visited from the bottom,
// pixels from the right. table: the blend table, entry a x 256 + v.
#include "framework/pixels/CPixels.h"

namespace Kalvex {

void Merge_RGBX8_Color32_X8(CPixels& dst, const CPixels& color, const CPixels& alpha);
void Merge_MX8_Gray8_X8(CPixels& dst, const CPixels& gray, const CPixels& alpha);
void BlackMat_RGBX8_Color32_X8(CPixels& dst, const CPixels& color, const CPixels& alpha, const unsigned char* table);
void BlackMat_MX8_Gray8_X8(CPixels& dst, const CPixels& gray, const CPixels& alpha, const unsigned char* table);
// Plane 0 premultiplied by plane 1 in place.
void BlackMat_MX8(CPixels& pixels, const unsigned char* table);

} // namespace Kalvex
