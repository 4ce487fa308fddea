#pragma once
// 8-bit 3 x 3 neighbourhood operations: sharpening and embossing through a
// gain table, softening with a weighted centre, and texturizing by the relief
// of a texture. Bordered sources cover (W + 2) x (H + 2) samples: destination
// (x, y) is centred on source (x + 1, y + 1). Planes are visited from the
// last, rows from the top and samples from the left.
#include "framework/pixels/CPixels.h"

namespace Kalvex {

// The side of a relief: its three neighbours are added, the opposite three
// subtracted. Other values act as kDirection_UpLeft.
enum EDirection : unsigned int {
    kDirection_Right = 0,
    kDirection_Down = 1,
    kDirection_Left = 2,
    kDirection_Up = 3,
    kDirection_DownRight = 4,
    kDirection_DownLeft = 5,
    kDirection_UpLeft = 6,
    kDirection_UpRight = 7,
};

// pin(C + g[4C] - g[N + S + W + E]); gain has at least 1021 entries.
void Sharp3x3Gain_8(CPixels& dst, const CPixels& src, const int* gain);
// (N + S + W + E + k C) / (k + 4), low eight bits; weight -4 changes nothing.
void Soften3x3Scale_8(CPixels& dst, const CPixels& src, int weight);
// pin(C + g[A] - g[B]); gain has at least 766 entries.
void Emboss3x3Gain_8(CPixels& dst, const CPixels& src, const int* gain, EDirection direction);
// The relief of texture plane 0 added to the unbordered image (plane 0, or
// planes 0 to 2) or to a solid colour.
void Texturize1_8(CPixels& dst, const CPixels& src, const CPixels& texture, const int* gain, EDirection direction);
void Texturize3_8(CPixels& dst, const CPixels& src, const CPixels& texture, const int* gain, EDirection direction);
void TexturizeSolid1_8(CPixels& dst, const CPixels& texture, const unsigned char* solid, const int* gain,
                       EDirection direction);
void TexturizeSolid3_8(CPixels& dst, const CPixels& texture, const unsigned char* solid, const int* gain,
                       EDirection direction);

} // namespace Kalvex
