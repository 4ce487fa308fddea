#pragma once
// Numeric helpers of the framework: pi and angle units, rounding, 16.16 fixed
// point and tolerant comparison.
#include <cstdint>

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

} // namespace Kalvex
