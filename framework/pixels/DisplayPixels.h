#pragma once
// Planar 8-bit pixel maps to the platform's display pixels and back: 32-bit
// pixels with the bytes alpha, red, green, blue in memory (alpha ignored where the
// image has none); a gray source gives red = green = blue = gray.
//
// The per-segment kernels convert width x height pixels of the destination view
// (32-bit, one plane) from the source view's 8-bit planes. The direct converters
// fill a rectangle of a display pixmap from a rectangle of a memory pixmap; a
// source with fewer planes than a converter reads, a destination of the wrong
// pixel size, or rectangles that do not fit both maps convert only what lies
// inside both, or nothing.
#include "framework/foundation/CRect.h"
#include "framework/pixels/CPixels.h"

namespace Kalvex {

class CDisplayPixmap;
class CMemoryPixmap;
class CPixmap;
class CPixScanner;

void MakeRGBDisplayPix_RGB(CPixels& destination, const CPixels& source); // 0, R, G, B
void MakeRGBDisplayPix_Gray(CPixels& destination, const CPixels& source); // 0, g, g, g
void MakeARGBDisplayPix_ARGB(CPixels& destination, const CPixels& source); // A, R, G, B
void MakeARGBDisplayPix_RGB(CPixels& destination, const CPixels& source); // 255, R, G, B
void MakeARGBDisplayPix_AGray(CPixels& destination, const CPixels& source); // A, g, g, g
void MakeARGBDisplayPix_Gray(CPixels& destination, const CPixels& source); // 255, g, g, g
// Reverses the bytes of each pixel in place.
void SwapRGBDisplayPix(CPixels& pixels);

// Scanner fronts over pixel maps of any kind, destination (32-bit display pixels)
// first: 3 or more source planes give 0, R, G, B, fewer 0, g, g, g.
void MakeRGBDisplayPixels(CPixmap& destination, const CPixmap& source);
void MakeRGBDisplayPixels(CPixmap& destination, const CPixmap& source, const CRectL& destinationRect,
                          const CRectL& sourceRect);
// The source's planes, 1 to 4: gray, gray and alpha, RGB, RGB and alpha; no
// premultiplication.
void MakeARGBDisplayPixels(CPixmap& destination, const CPixmap& source);
void MakeARGBDisplayPixels(CPixmap& destination, const CPixmap& source, const CRectL& destinationRect,
                           const CRectL& sourceRect);
void SwapRGBDisplayPixels(CPixmap& pixmap);
void SwapRGBDisplayPixels(CPixmap& pixmap, const CRectL& rect);

// Their scan callbacks: destination operand 0, source operand 1. A scan with
// fewer operands does nothing.
bool MakeRGBDisplayScan_RGB(const CPixScanner& scanner, void* data);
bool MakeRGBDisplayScan_Gray(const CPixScanner& scanner, void* data);
bool MakeARGBDisplayScan_ARGB(const CPixScanner& scanner, void* data);
bool MakeARGBDisplayScan_RGB(const CPixScanner& scanner, void* data);
bool MakeARGBDisplayScan_AGray(const CPixScanner& scanner, void* data);
bool MakeARGBDisplayScan_Gray(const CPixScanner& scanner, void* data);
bool SwapRGBDisplayScan(const CPixScanner& scanner, void* data);

// One byte per pixel: 255 - gray.
void PrepareDisplayGray(const CMemoryPixmap& source, CDisplayPixmap& destination, const CRectL& sourceRect,
                        const CRectL& destinationRect);
// A, g, g, g.
void PrepareDisplayGrayAlpha(const CMemoryPixmap& source, CDisplayPixmap& destination, const CRectL& sourceRect,
                             const CRectL& destinationRect);
// Colour bytes 1..3 = g (byte 0 kept); the 8-bit mask = A.
void PrepareDisplayGrayAlpha(const CMemoryPixmap& source, CDisplayPixmap& color, CDisplayPixmap& mask,
                             const CRectL& sourceRect, const CRectL& destinationRect);
// 255, g, g, g.
void PrepareDisplayGrayToRGBNoAlpha(const CMemoryPixmap& source, CDisplayPixmap& destination, const CRectL& sourceRect,
                                    const CRectL& destinationRect);
// Bytes 1..3 = R, G, B; byte 0 kept.
void PrepareDisplayRGB(const CMemoryPixmap& source, CDisplayPixmap& destination, const CRectL& sourceRect,
                       const CRectL& destinationRect);
// A, R, G, B.
void PrepareDisplayRGBAlphaNoBlend(const CMemoryPixmap& source, CDisplayPixmap& destination, const CRectL& sourceRect,
                                   const CRectL& destinationRect);
// A, then R, G, B premultiplied by A through the blend table.
void PrepareDisplayRGBAlpha(const CMemoryPixmap& source, CDisplayPixmap& destination, const CRectL& sourceRect,
                            const CRectL& destinationRect);
// Colour bytes 1..3 = R, G, B unpremultiplied (byte 0 kept); the 8-bit mask = A.
void PrepareDisplayRGBAlpha(const CMemoryPixmap& source, CDisplayPixmap& color, CDisplayPixmap& mask,
                            const CRectL& sourceRect, const CRectL& destinationRect);
// Plane 0 as a matte M over what the destination holds: byte 0 = M, bytes 1..3
// premultiplied by M.
void MatDisplayRGBAlpha(const CMemoryPixmap& source, CDisplayPixmap& destination, const CRectL& sourceRect,
                        const CRectL& destinationRect);

} // namespace Kalvex
