#pragma once
// Numeric helpers of the framework: pi and angle units, rounding, 16.16 fixed
// point, tolerant comparison and view coordinates pinned into their range.
#include <cstdint>

#include "framework/foundation/CRect.h"

namespace Kalvex {

double PI();
double RadiansToDegrees(double radians);
double DegreesToRadians(double degrees);

double TruncF(double x); // toward zero
double RoundF(double x); // halves away from zero
double FloorF(double x);
double CeilF(double x);

std::int32_t TIntToFix(int value);
std::int32_t TFloatToFix(double value); // rounded half away from zero
double TFixToFloat(std::int32_t value);

bool CompareFloatsWithEpsilon(double a, double b, double epsilon);

// The largest view coordinate a size made from layout counts and sizes may reach: a
// sum or difference of two such coordinates still fits 32 bits. Such sizes are summed
// in 64 bits and pinned into [-kCoordinateLimit, kCoordinateLimit].
constexpr int kCoordinateLimit = 0x3FFFFFFF;
int PinCoordinate(std::int64_t v);
int PinCoordinateF(double v); // not a number gives 0
// A rectangle of four such edges, each pinned; and a rectangle moved out (or in) by
// a delta on each side, summed in 64 bits and pinned, as frames grown by a control's
// outset or shrunk by a layout's inset are.
CRectL PinRect(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);
CRectL OutsetPinned(const CRectL& r, const CRectL& by);
CRectL InsetPinned(const CRectL& r, const CRectL& by);

} // namespace Kalvex
