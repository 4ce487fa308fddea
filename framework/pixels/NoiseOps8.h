#pragma once
// 8-bit noise: uniform fills, approximately Gaussian noise and a solid colour
// scattered over a fraction of the pixels. Each form draws from gRandomSeed or,
// in its Seed form, from the caller's state, handed back advanced; the same
// state gives the same noise. A draw makes the state s x 1103515245 + 12345;
// a byte draw is bits 23 to 30 of it, a 15-bit draw bits 16 to 30. Planes are
// visited from the last, rows from the bottom, samples from the right.
#include "framework/pixels/CPixels.h"

namespace Kalvex {

// The framework's generator state; 1 at start.
extern unsigned int gRandomSeed;

void NoiseFill_8(CPixels& pixels);
void NoiseSeedFill_8(CPixels& pixels, unsigned int& seed);
// strength: about the standard deviation, in sample units.
void AddGaussianNoise_8(CPixels& pixels, int strength);
void AddGaussianNoise_8(CPixels& dst, const CPixels& src, int strength);
void AddGaussianNoiseSeed_8(CPixels& pixels, int strength, unsigned int& seed);
void AddGaussianNoiseSeed_8(CPixels& dst, const CPixels& src, int strength, unsigned int& seed);
// Plane 0 takes colour[0] where a 15-bit draw is below density.
void AddSolidNoise1_8(CPixels& pixels, const unsigned char* colour, int density);
void AddSolidNoise1_8(CPixels& dst, const CPixels& src, const unsigned char* colour, int density);
void AddSolidNoiseSeed1_8(CPixels& pixels, const unsigned char* colour, int density, unsigned int& seed);
void AddSolidNoiseSeed1_8(CPixels& dst, const CPixels& src, const unsigned char* colour, int density,
                          unsigned int& seed);
// Elsewhere background[0].
void AddSolidNoiseSeed1_8(CPixels& pixels, const unsigned char* background, const unsigned char* colour, int density,
                          unsigned int& seed);
// Planes 0 to 2 of a pixel take the colour on one draw per pixel.
void AddSolidNoise3_8(CPixels& pixels, const unsigned char* colour, int density);
void AddSolidNoise3_8(CPixels& dst, const CPixels& src, const unsigned char* colour, int density);
void AddSolidNoiseSeed3_8(CPixels& pixels, const unsigned char* colour, int density, unsigned int& seed);
void AddSolidNoiseSeed3_8(CPixels& dst, const CPixels& src, const unsigned char* colour, int density,
                          unsigned int& seed);

} // namespace Kalvex
