/*
 * Checks the noise kernels draw by draw against a small copy of their random generator. Each test
 * starts the copy and the kernel from the same seed, walks the pixels in the kernel's order and
 * compares both the samples and the final state. The order matters because each draw depends on
 * the one before: last plane to first, bottom row to top, right to left. The forms without a seed
 * argument use gRandomSeed, and the seed forms must leave it alone.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "KernelTestSupport.h"
#include "framework/pixels/NoiseOps8.h"

using namespace Kalvex;
using namespace kernel_test;

namespace {

// Reference generator. The state wraps modulo 2^32 through unsigned arithmetic, and it is stepped
// before bits are taken, so the seed itself is never a draw. Fifteen uses bits 16 to 30 and Byte
// the upper eight of those.
struct Lcg {
    std::uint32_t s;
    std::uint32_t Step() { return s = s * 1103515245u + 12345u; }
    int Byte() { return static_cast<int>((Step() >> 23) & 0xFF); }
    int Fifteen() { return static_cast<int>((Step() >> 16) & 0x7FFF); }
};

// Takes a long long because the Gaussian model's sum can go beyond 32 bits before it is limited to
// a byte.
int Pin(long long v)
{
    return static_cast<int>(v < 0 ? 0 : v > 255 ? 255 : v);
}

TEST(NoiseOps, FirstDrawFromOne)
{
    CMemoryPixmap map(8, 1, 1, 1, 1, 0);
    CPixels v = View(map, 0, 0, 0, 0);
    unsigned int seed = 1;
    NoiseSeedFill_8(v, seed);
    // From seed 1 the fifteen-bit draw is 16838, and its upper eight bits are 16838 / 128 = 131.
    EXPECT_EQ(map.Base()[0], 131);
    EXPECT_EQ(seed, 1u * 1103515245u + 12345u);
    Lcg g{1};
    g.Step();
    EXPECT_EQ((g.s >> 16) & 0x7FFF, 16838u);
}

TEST(NoiseOps, FillVisitsPlanesRowsAndSamplesBackwards)
{
    std::mt19937 rng(21);
    auto map = RandomMap(rng, 8, 5, 3, 2, 4);
    // The view leaves out column 0, so the fill has to honour the offset: 4 samples in each of 3
    // rows and 2 planes.
    CPixels v = View(*map, 1, 0, 4, 3);
    unsigned int seed = 777;
    NoiseSeedFill_8(v, seed);
    Lcg g{777};
    for (int p = 1; p >= 0; --p)
        for (int y = 2; y >= 0; --y)
            for (int x = 3; x >= 0; --x)
                ASSERT_EQ(At(v, p, x, y), g.Byte());
    EXPECT_EQ(seed, g.s);
}

TEST(NoiseOps, GaussianNoiseMatchesTheModel)
{
    std::mt19937 rng(22);
    // The largest deviation is 196602. Times 10923 it is 2147483646, which just fits a signed
    // 32-bit integer; times 10924 it does not.
    for (int strength : {0, 1, 30, 10923, 10924, 40000, -50}) {
        auto src = RandomMap(rng, 8, 6, 4, 2, 1);
        auto dst = RandomMap(rng, 8, 6, 4, 2, 4);
        CPixels s = View(*src, 0, 0, 0, 0), d = View(*dst, 0, 0, 0, 0);
        unsigned int seed = 12345;
        AddGaussianNoiseSeed_8(d, s, strength, seed);
        Lcg g{12345};
        for (int p = 1; p >= 0; --p)
            for (int y = 3; y >= 0; --y)
                for (int x = 5; x >= 0; --x) {
                    long long sum = 0;
                    for (int i = 0; i < 12; ++i)
                        sum += g.Fifteen();
                    // Twelve draws of up to 32767 centre on 6 * 32767 = 196602, so subtracting
                    // that makes the noise symmetric. It reaches at most 6 times the strength, 180
                    // for strength 30, and the division truncates toward zero.
                    long long noise = (sum - 196602) * strength / 32767;
                    ASSERT_EQ(At(d, p, x, y), Pin(At(s, p, x, y) + noise)) << strength;
                }
        EXPECT_EQ(seed, g.s);
        // In place from the same state gives the same samples.
        CPixels again = View(*src, 0, 0, 0, 0);
        seed = 12345;
        AddGaussianNoiseSeed_8(again, strength, seed);
        for (int p = 0; p < 2; ++p)
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 6; ++x)
                    ASSERT_EQ(At(again, p, x, y), At(d, p, x, y));
    }
}

TEST(NoiseOps, ZeroStrengthStillDraws)
{
    std::mt19937 rng(23);
    auto map = RandomMap(rng, 8, 3, 2, 1, 1);
    auto before = Bytes(*map);
    CPixels v = View(*map, 0, 0, 0, 0);
    unsigned int seed = 5;
    // Strength 0 adds nothing but still uses twelve draws for each of the 3 * 2 samples, so the
    // state moves on by 72 steps.
    AddGaussianNoiseSeed_8(v, 0, seed);
    EXPECT_EQ(Bytes(*map), before);
    Lcg g{5};
    for (int i = 0; i < 12 * 6; ++i)
        g.Step();
    EXPECT_EQ(seed, g.s);
}

TEST(NoiseOps, SolidNoise)
{
    std::mt19937 rng(24);
    const unsigned char colour[3] = {11, 22, 33};
    const unsigned char background[1] = {99};
    // Draws run from 0 to 32767, so -5 and 0 never hit, while 32768 and 50000 hit at each pixel.
    for (int density : {-5, 0, 9000, 20000, 32768, 50000}) {
        auto src = RandomMap(rng, 8, 7, 3, 3, 1);
        auto dst = RandomMap(rng, 8, 7, 3, 3, 4);
        CPixels s = View(*src, 0, 0, 0, 0), d = View(*dst, 0, 0, 0, 0);
        unsigned int seed = 99;
        AddSolidNoiseSeed1_8(d, s, colour, density, seed);
        Lcg g{99};
        for (int y = 2; y >= 0; --y)
            for (int x = 6; x >= 0; --x)
                ASSERT_EQ(At(d, 0, x, y), g.Fifteen() < density ? 11 : At(s, 0, x, y));
        EXPECT_EQ(seed, g.s);

        seed = 99;
        // One draw decides a whole pixel: all three planes take the colour or none does, and the
        // seed advances as in the one-plane form.
        AddSolidNoiseSeed3_8(d, s, colour, density, seed);
        g = Lcg{99};
        for (int y = 2; y >= 0; --y)
            for (int x = 6; x >= 0; --x) {
                bool hit = g.Fifteen() < density;
                for (int p = 0; p < 3; ++p)
                    ASSERT_EQ(At(d, p, x, y), hit ? colour[p] : At(s, p, x, y));
            }
        EXPECT_EQ(seed, g.s);

        seed = 99;
        // Here the pixels that are not hit get the constant 99 instead of a source sample.
        AddSolidNoiseSeed1_8(d, background, colour, density, seed);
        g = Lcg{99};
        for (int y = 2; y >= 0; --y)
            for (int x = 6; x >= 0; --x)
                ASSERT_EQ(At(d, 0, x, y), g.Fifteen() < density ? 11 : 99);

        // The in-place form leaves missed pixels as they are, so their values must be saved before
        // the call.
        auto keep = Bytes(*dst);
        seed = 99;
        AddSolidNoiseSeed3_8(d, colour, density, seed);
        g = Lcg{99};
        for (int y = 2; y >= 0; --y)
            for (int x = 6; x >= 0; --x) {
                bool hit = g.Fifteen() < density;
                for (int p = 0; p < 3; ++p) {
                    // Turns a view position into an index into the saved block: the plane's
                    // distance from the base, then row and column.
                    std::size_t off = static_cast<std::size_t>(d.planes[p] - dst->Base()) + y * d.rowBytes + x;
                    ASSERT_EQ(At(d, p, x, y), hit ? colour[p] : keep[off]);
                }
            }
    }
}

TEST(NoiseOps, GlobalFormsAdvanceTheGlobalStateAndSeedFormsDoNot)
{
    std::mt19937 rng(25);
    auto map = RandomMap(rng, 8, 4, 2, 1, 1);
    CPixels v = View(*map, 0, 0, 0, 0);
    gRandomSeed = 42;
    NoiseFill_8(v);
    Lcg g{42};
    // The view holds 4 * 2 = 8 samples, and a fill uses one draw for each.
    for (int i = 0; i < 8; ++i)
        g.Step();
    EXPECT_EQ(gRandomSeed, g.s);
    auto first = Bytes(*map);
    gRandomSeed = 42;
    NoiseFill_8(v);
    EXPECT_EQ(Bytes(*map), first); // reproducible from the state

    gRandomSeed = 42;
    const unsigned char colour[3] = {1, 2, 3};
    AddSolidNoise1_8(v, colour, 16000);
    for (int i = 0; i < 8; ++i)
        g.Step();
    // Follows the global state from 42 through the calls below: 8 steps for solid noise, 12 * 8
    // for Gaussian noise, and the sum of both for the two-view forms.
    Lcg h{42};
    for (int i = 0; i < 8; ++i)
        h.Step();
    EXPECT_EQ(gRandomSeed, h.s);
    AddGaussianNoise_8(v, 5);
    for (int i = 0; i < 12 * 8; ++i)
        h.Step();
    EXPECT_EQ(gRandomSeed, h.s);
    AddGaussianNoise_8(v, v, 5);
    AddSolidNoise1_8(v, v, colour, 100);
    for (int i = 0; i < 12 * 8 + 8; ++i)
        h.Step();
    EXPECT_EQ(gRandomSeed, h.s);

    unsigned int seed = 3;
    std::uint32_t global = gRandomSeed;
    NoiseSeedFill_8(v, seed);
    AddGaussianNoiseSeed_8(v, 3, seed);
    AddSolidNoiseSeed1_8(v, colour, 100, seed);
    EXPECT_EQ(gRandomSeed, global);
    // Leaves the shared state at a fixed value, so later tests do not depend on the draws made
    // here.
    gRandomSeed = 1;
}

TEST(NoiseOps, IdleViewsKeepTheirSeed)
{
    std::mt19937 rng(26);
    auto map = RandomMap(rng, 8, 4, 4, 3, 4);
    auto before = Bytes(*map);
    const unsigned char colour[3] = {1, 2, 3};
    for (CPixels v : IdleViews(*map)) {
        unsigned int seed = 8;
        NoiseSeedFill_8(v, seed);
        AddGaussianNoiseSeed_8(v, 9, seed);
        // Density 32768 would colour each pixel it visits, so unchanged bytes mean that none was
        // visited.
        AddSolidNoiseSeed1_8(v, colour, 32768, seed);
        AddSolidNoiseSeed3_8(v, colour, 32768, seed);
        // An idle view must not use a single draw, or the noise that follows from the same seed
        // would change.
        EXPECT_EQ(seed, 8u);
    }
    EXPECT_EQ(Bytes(*map), before);
}

} // namespace
