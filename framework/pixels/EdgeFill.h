#pragma once
// Edge extension of a pixel window: the samples of the window rectangle outside
// the valid rectangle are made up from a constant per plane or from the nearest
// valid sample. The view stands at the window's top-left; the valid rectangle is
// non-empty, inside the window, already in place and never written.
#include "framework/foundation/CRect.h"
#include "framework/pixels/CPixels.h"

namespace Kalvex {

enum EEdgeFill : int {
    kEdgeFillNone = 0,
    kEdgeFillConstant = 1,
    kEdgeFillRepeat = 2,
    // Gives the samples of kEdgeFillRepeat.
    kEdgeFillMirror = 3,
};

void EdgeFill_8(CPixels& pixels, const CRectL& window, const CRectL& valid, const unsigned char* values);
void EdgeFill_16(CPixels& pixels, const CRectL& window, const CRectL& valid, const unsigned short* values);
void EdgeFill_32(CPixels& pixels, const CRectL& window, const CRectL& valid, const unsigned int* values);
void EdgeRepeat_8(CPixels& pixels, const CRectL& window, const CRectL& valid);
void EdgeRepeat_16(CPixels& pixels, const CRectL& window, const CRectL& valid);
void EdgeRepeat_32(CPixels& pixels, const CRectL& window, const CRectL& valid);
void EdgeMirror_8(CPixels& pixels, const CRectL& window, const CRectL& valid);
void EdgeMirror_16(CPixels& pixels, const CRectL& window, const CRectL& valid);
void EdgeMirror_32(CPixels& pixels, const CRectL& window, const CRectL& valid);

} // namespace Kalvex
