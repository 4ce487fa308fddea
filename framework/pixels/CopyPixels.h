#pragma once
// The four basic pixel operations: copy, swap, fill and invert. Kernels work on
// CPixels views of 8-, 16- or 32-bit samples (plane count, width and height taken
// from the first view; they validate nothing). Fronts run over rectangles of pixel
// maps, memory or virtual, through a CPixScanner, pick the kernel by the first
// map's sample bits (other sizes change nothing) and mark what they wrote changed.
// Rectangles are in map coordinates and clipped to their maps; the two rectangles
// of a copy or swap must be of one size after clipping, else nothing happens.
#include "framework/foundation/CRect.h"

namespace Kalvex {

class CPixels;
class CPixmap;

void CopyPix_8(CPixels& dst, const CPixels& src);
void CopyPix_16(CPixels& dst, const CPixels& src);
void CopyPix_32(CPixels& dst, const CPixels& src);
void SwapPix_8(CPixels& a, CPixels& b);
void SwapPix_16(CPixels& a, CPixels& b);
void SwapPix_32(CPixels& a, CPixels& b);
// Plane i of the view gets values[i] (of the sample width); null values fill zeros.
void FillPix_8(CPixels& pixels, const void* values);
void FillPix_16(CPixels& pixels, const void* values);
void FillPix_32(CPixels& pixels, const void* values);
void InvertPix_8(CPixels& pixels);
void InvertPix_8(CPixels& dst, const CPixels& src);
void InvertPix_16(CPixels& pixels);
void InvertPix_32(CPixels& pixels);

void CopyPixels(CPixmap& dst, const CPixmap& src, const CRectL& dstRect, const CRectL& srcRect, int dstFirstPlane,
                int dstPlanes, int srcFirstPlane, int srcPlanes);
void CopyPixels(CPixmap& dst, const CPixmap& src, int dstFirstPlane, int dstPlanes, int srcFirstPlane, int srcPlanes);
void SwapPixels(CPixmap& a, CPixmap& b, const CRectL& aRect, const CRectL& bRect, int aFirstPlane, int aPlanes,
                int bFirstPlane, int bPlanes);
void SwapPixels(CPixmap& a, CPixmap& b);
// Plane k of the range gets values[k]; values must cover the range.
void FillPlanes(CPixmap& pixmap, const CRectL& rect, const void* values, int firstPlane, int planes);
void FillPlanes(CPixmap& pixmap, const void* values, int firstPlane, int planes);
void InvertPixels(CPixmap& pixmap, const CRectL& rect, int firstPlane, int planes);
void InvertPixels(CPixmap& pixmap);

} // namespace Kalvex
