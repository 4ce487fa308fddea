#pragma once
// 8-bit colour conversion between RGB and the framework's HSV (hue on a circle
// of 256 steps, red 0, green 85, blue 170), and masked compositing of planes
// through the blend table (entry a x 256 + v is v scaled by a / 255). Planes 0
// to 2 hold R, G, B (or H, S, V); the compositing forms use planes 0 to N - 1
// and one mask byte, plane 0 of the mask view, for all planes of a pixel.
// Rows are visited from the bottom, pixels from the right.
#include "framework/pixels/CPixels.h"

namespace Kalvex {

void RGBToHSV_8(unsigned char& r, unsigned char& g, unsigned char& b);
void HSVToRGB_8(unsigned char& h, unsigned char& s, unsigned char& v);
void RGBToHSV_8(CPixels& pixels);
void RGBToHSV_8(CPixels& dst, const CPixels& src);
// Destination plane 0 = the largest of source planes 0 to 2.
void RGBToV_8(CPixels& dst, const CPixels& src);
void HSVToRGB_8(CPixels& pixels);
void HSVToRGB_8(CPixels& dst, const CPixels& src);

// The source over the destination.
void Composite1_8(CPixels& dst, const CPixels& src, const CPixels& mask, const unsigned char* table);
void Composite2_8(CPixels& dst, const CPixels& src, const CPixels& mask, const unsigned char* table);
void Composite3_8(CPixels& dst, const CPixels& src, const CPixels& mask, const unsigned char* table);
void Composite4_8(CPixels& dst, const CPixels& src, const CPixels& mask, const unsigned char* table);
// b over a.
void Composite1_8(CPixels& dst, const CPixels& a, const CPixels& b, const CPixels& mask, const unsigned char* table);
void Composite2_8(CPixels& dst, const CPixels& a, const CPixels& b, const CPixels& mask, const unsigned char* table);
void Composite3_8(CPixels& dst, const CPixels& a, const CPixels& b, const CPixels& mask, const unsigned char* table);
void Composite4_8(CPixels& dst, const CPixels& a, const CPixels& b, const CPixels& mask, const unsigned char* table);
// The source over a solid colour; invert takes 255 minus the mask.
void CompositeOnSolid1_8(CPixels& dst, const CPixels& src, const CPixels& mask, const unsigned char* solid,
                         const unsigned char* table, bool invert);
void CompositeOnSolid2_8(CPixels& dst, const CPixels& src, const CPixels& mask, const unsigned char* solid,
                         const unsigned char* table, bool invert);
void CompositeOnSolid3_8(CPixels& dst, const CPixels& src, const CPixels& mask, const unsigned char* solid,
                         const unsigned char* table, bool invert);
void CompositeOnSolid4_8(CPixels& dst, const CPixels& src, const CPixels& mask, const unsigned char* solid,
                         const unsigned char* table, bool invert);
// c1 over c2.
void CompositeSolids1_8(CPixels& dst, const CPixels& mask, const unsigned char* c1, const unsigned char* c2,
                        const unsigned char* table);
void CompositeSolids2_8(CPixels& dst, const CPixels& mask, const unsigned char* c1, const unsigned char* c2,
                        const unsigned char* table);
void CompositeSolids3_8(CPixels& dst, const CPixels& mask, const unsigned char* c1, const unsigned char* c2,
                        const unsigned char* table);
void CompositeSolids4_8(CPixels& dst, const CPixels& mask, const unsigned char* c1, const unsigned char* c2,
                        const unsigned char* table);

} // namespace Kalvex
