/*
 * Produces repeatable noise from a 32-bit linear congruential generator whose state is passed by
 * reference through the loops. The public functions are thin layers: in-place forms pass the same
 * pixels as source and destination, and forms without a seed argument pass the global state. The
 * seeded forms run one of four private loops on a local copy of the state and then store it back.
 * Since draws are consumed in visiting order, changing a loop's direction or its number of draws
 * changes the picture for a given seed.
 */
#include "framework/pixels/NoiseOps8.h"

#include <cstdint>

#include "framework/pixels/PixOpsSupport.h"

namespace Kalvex {

// Shared by the forms without a seed argument, so each such call continues where the previous one
// stopped, and its result depends on the calls before it.
unsigned int gRandomSeed = 1;

using pixops::Row;

namespace {

inline std::uint32_t Next(std::uint32_t& s)
{
    // Unsigned arithmetic makes the wrap modulo 2^32 well defined. State 1 becomes 1103527590,
    // from which a byte draw takes 131 and a 15-bit draw 16838.
    s = s * 1103515245u + 12345u;
    return s;
}
inline unsigned char ByteDraw(std::uint32_t& s)
{
    // High bits are used because the low bits of a generator with a power-of-two modulus repeat
    // after short periods.
    return static_cast<unsigned char>((Next(s) >> 23) & 0xFF);
}
inline int Draw15(std::uint32_t& s)
{
    return static_cast<int>((Next(s) >> 16) & 0x7FFF);
}

void Fill(CPixels& pixels, std::uint32_t& s)
{
    if (pixops::Empty(pixels))
        return;
    for (int p = pixels.planeCount - 1; p >= 0; --p)
        for (int y = pixels.height - 1; y >= 0; --y) {
            unsigned char* d = Row(pixels, p, y);
            for (int x = pixels.width - 1; x >= 0; --x)
                d[x] = ByteDraw(s);
        }
}

inline unsigned char Gaussian(unsigned char sample, int strength, std::uint32_t& s)
{
    // Twelve uniform draws of 0 .. 32767 average 12 x 16383.5 = 196602, subtracted below to centre
    // the sum on 0. Their spread is about 32767, so the division leaves a standard deviation near
    // strength, and the noise stays within 6 x strength.
    std::int32_t sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += Draw15(s);
    // In 64 bits: the 32-bit product wraps beyond strength 10,923.
    std::int64_t noise = static_cast<std::int64_t>(sum - 196602) * strength / 32767;
    // A sum of 229369 at strength 20 gives noise 20; a sample of 250 then becomes 270 and is
    // pinned to 255.
    std::int64_t v = sample + noise;
    return static_cast<unsigned char>(v < 0 ? 0 : v > 255 ? 255 : v);
}

void Gauss(CPixels& dst, const CPixels& src, int strength, std::uint32_t& s)
{
    if (pixops::Empty(dst))
        return;
    for (int p = dst.planeCount - 1; p >= 0; --p)
        for (int y = dst.height - 1; y >= 0; --y) {
            unsigned char* d = Row(dst, p, y);
            const unsigned char* r = Row(src, p, y);
            // Twelve draws are used per sample even at strength 0, so the state still advances
            // while the samples are copied.
            for (int x = dst.width - 1; x >= 0; --x)
                d[x] = Gaussian(r[x], strength, s);
        }
}

// background null: the source sample where the draw fails.
void Solid1(CPixels& dst, const CPixels& src, const unsigned char* background, const unsigned char* colour, int density,
            std::uint32_t& s)
{
    if (pixops::NoArea(dst))
        return;
    for (int y = dst.height - 1; y >= 0; --y) {
        unsigned char* d = Row(dst, 0, y);
        // With a background the source is not read, so no row is formed from it.
        const unsigned char* r = background ? nullptr : Row(src, 0, y);
        for (int x = dst.width - 1; x >= 0; --x) {
            // Draws span 0 .. 32767: density 0 or less never takes the colour, 16384 takes it
            // about half the time, and 32768 or more always does. The draw happens whatever the
            // outcome, so the pattern of later pixels does not depend on it.
            if (Draw15(s) < density)
                d[x] = colour[0];
            else
                d[x] = background ? background[0] : r[x];
        }
    }
}

void Solid3(CPixels& dst, const CPixels& src, const unsigned char* colour, int density, std::uint32_t& s)
{
    if (pixops::NoArea(dst))
        return;
    for (int y = dst.height - 1; y >= 0; --y) {
        unsigned char* d[3] = {Row(dst, 0, y), Row(dst, 1, y), Row(dst, 2, y)};
        const unsigned char* r[3] = {Row(src, 0, y), Row(src, 1, y), Row(src, 2, y)};
        for (int x = dst.width - 1; x >= 0; --x) {
            // Drawing inside the plane loops instead would scatter the three components separately
            // and tint pixels with mixtures.
            if (Draw15(s) < density) {
                for (int p = 0; p < 3; ++p)
                    d[p][x] = colour[p];
            } else {
                for (int p = 0; p < 3; ++p)
                    d[p][x] = r[p][x];
            }
        }
    }
}

// Runs op on a copy of the state and writes it back.
template <typename Op>
void WithSeed(unsigned int& seed, Op op)
{
    // The caller's seed changes only after op returns; an empty image makes no draws and leaves it
    // as it was.
    std::uint32_t s = seed;
    op(s);
    seed = s;
}

} // namespace

void NoiseFill_8(CPixels& pixels)
{
    NoiseSeedFill_8(pixels, gRandomSeed);
}

void NoiseSeedFill_8(CPixels& pixels, unsigned int& seed)
{
    WithSeed(seed, [&](std::uint32_t& s) { Fill(pixels, s); });
}

void AddGaussianNoise_8(CPixels& pixels, int strength)
{
    // Passing the same pixels twice works because each sample is read before its own position is
    // written.
    AddGaussianNoiseSeed_8(pixels, pixels, strength, gRandomSeed);
}

void AddGaussianNoise_8(CPixels& dst, const CPixels& src, int strength)
{
    AddGaussianNoiseSeed_8(dst, src, strength, gRandomSeed);
}

void AddGaussianNoiseSeed_8(CPixels& pixels, int strength, unsigned int& seed)
{
    AddGaussianNoiseSeed_8(pixels, pixels, strength, seed);
}

void AddGaussianNoiseSeed_8(CPixels& dst, const CPixels& src, int strength, unsigned int& seed)
{
    WithSeed(seed, [&](std::uint32_t& s) { Gauss(dst, src, strength, s); });
}

void AddSolidNoise1_8(CPixels& pixels, const unsigned char* colour, int density)
{
    AddSolidNoiseSeed1_8(pixels, pixels, colour, density, gRandomSeed);
}

void AddSolidNoise1_8(CPixels& dst, const CPixels& src, const unsigned char* colour, int density)
{
    AddSolidNoiseSeed1_8(dst, src, colour, density, gRandomSeed);
}

void AddSolidNoiseSeed1_8(CPixels& pixels, const unsigned char* colour, int density, unsigned int& seed)
{
    AddSolidNoiseSeed1_8(pixels, pixels, colour, density, seed);
}

void AddSolidNoiseSeed1_8(CPixels& dst, const CPixels& src, const unsigned char* colour, int density,
                          unsigned int& seed)
{
    WithSeed(seed, [&](std::uint32_t& s) { Solid1(dst, src, nullptr, colour, density, s); });
}

void AddSolidNoiseSeed1_8(CPixels& pixels, const unsigned char* background, const unsigned char* colour, int density,
                          unsigned int& seed)
{
    // The second pixels argument is read only if background is null, in which case undrawn samples
    // keep their value.
    WithSeed(seed, [&](std::uint32_t& s) { Solid1(pixels, pixels, background, colour, density, s); });
}

void AddSolidNoise3_8(CPixels& pixels, const unsigned char* colour, int density)
{
    AddSolidNoiseSeed3_8(pixels, pixels, colour, density, gRandomSeed);
}

void AddSolidNoise3_8(CPixels& dst, const CPixels& src, const unsigned char* colour, int density)
{
    AddSolidNoiseSeed3_8(dst, src, colour, density, gRandomSeed);
}

void AddSolidNoiseSeed3_8(CPixels& pixels, const unsigned char* colour, int density, unsigned int& seed)
{
    AddSolidNoiseSeed3_8(pixels, pixels, colour, density, seed);
}

void AddSolidNoiseSeed3_8(CPixels& dst, const CPixels& src, const unsigned char* colour, int density,
                          unsigned int& seed)
{
    WithSeed(seed, [&](std::uint32_t& s) { Solid3(dst, src, colour, density, s); });
}

} // namespace Kalvex
