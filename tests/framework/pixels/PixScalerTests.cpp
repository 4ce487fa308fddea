/*
 * Scales pixmaps through ScalePixels and CPixmapScaler and compares the samples with those of a
 * single kernel call over the whole job. Reference makes that call on memory maps, choosing copy,
 * shrink or grow for each axis, and Part cuts the matching rectangle out of the scaled
 * destination. Because the comparison is exact, it shows any seam between the pieces and cells
 * into which the scaler splits its work. Other tests count those steps, stop and resume them, and
 * make sure that invalid jobs and unselected planes leave the destination as it was.
 */
#include <vector>

#include "PixelModel.h"
#include "VirtualTestSupport.h"
#include "framework/pixels/CMemoryPixmap.h"
#include "framework/pixels/CPixScaler.h"
#include "framework/pixels/ScaleKernels.h"

namespace {

using namespace Kalvex;
using namespace vtest;

using PixScaler = HeapTest;

// The whole job in one kernel call over plain memory views, the reference for the
// scaler's pieces, cells and windows.
Model Reference(CMemoryPixmap& src, const CRectL& srcRect, int dstW, int dstH, int sampleBits)
{
    const int sw = srcRect.right - srcRect.left, sh = srcRect.bottom - srcRect.top;
    // The result starts at (0, 0) whatever the job's destination is, which is why Part shifts its
    // rectangle there too.
    CMemoryPixmap out(sampleBits, 0, 0, dstW, dstH, src.GetPlanes(), 4, 0);
    FScaleHintArray xh, yh;
    double xs = 1, ys = 1;
    // Each axis gets its own mode: 0 copies, 1 shrinks and 2 grows. A job from 300 x 50 to 129 x
    // 130 has xm = 1 and ym = 2.
    const int xm = dstW < sw ? 1 : dstW > sw ? 2 : 0;
    const int ym = dstH < sh ? 1 : dstH > sh ? 2 : 0;
    // Shrinking averages, so besides the hints it yields a scale factor that the shrink kernels
    // take. Growing needs hints alone and copying needs neither, so the factor stays 1. The hints
    // are built with the rectangle's own left or top edge.
    if (xm == 1)
        xs = FCalcAveScaleHints(xh, dstW, sw, srcRect.left);
    if (xm == 2)
        FCalcIntScaleHints(xh, dstW, sw, srcRect.left);
    if (ym == 1)
        ys = FCalcAveScaleHints(yh, dstH, sh, srcRect.top);
    if (ym == 2)
        FCalcIntScaleHints(yh, dstH, sh, srcRect.top);
    CPixels s, d;
    src.MakeSubPixels(s, srcRect, 0, -1);
    out.Pixels(d);
    // One accumulator for each destination column, used by the kernels that shrink vertically.
    std::vector<double> acc(dstW);
    std::vector<float> a(dstW), b(dstW); // room for any sample type
    const FScaleHint* x = xh.Data();
    const FScaleHint* y = yh.Data();
// T is the sample type of the row buffers and S the suffix pasted onto the kernel names. The two
// modes rule each other's branches out, so exactly one of the nine kernels runs. The braces make
// the expansion a single statement, which lets it follow an if without a semicolon.
#define CALL(T, S)                                                                                                     \
    {                                                                                                                  \
        T* ra = reinterpret_cast<T*>(a.data());                                                                        \
        T* rb = reinterpret_cast<T*>(b.data());                                                                        \
        if (ym == 0 && xm == 0)                                                                                        \
            Scale_YCopy_XCopy_##S(d, s);                                                                               \
        if (ym == 0 && xm == 1)                                                                                        \
            Scale_YCopy_XShrink_##S(d, s, x, xs);                                                                      \
        if (ym == 0 && xm == 2)                                                                                        \
            Scale_YCopy_XGrow_##S(d, s, x);                                                                            \
        if (ym == 1 && xm == 0)                                                                                        \
            Scale_YShrink_XCopy_##S(d, s, acc.data(), y, ys);                                                          \
        if (ym == 1 && xm == 1)                                                                                        \
            Scale_YShrink_XShrink_##S(d, s, ra, acc.data(), x, y, xs, ys);                                             \
        if (ym == 1 && xm == 2)                                                                                        \
            Scale_YShrink_XGrow_##S(d, s, ra, acc.data(), x, y, ys);                                                   \
        if (ym == 2 && xm == 0)                                                                                        \
            Scale_YGrow_XCopy_##S(d, s, y);                                                                            \
        if (ym == 2 && xm == 1)                                                                                        \
            Scale_YGrow_XShrink_##S(d, s, ra, rb, x, y, xs);                                                           \
        if (ym == 2 && xm == 2)                                                                                        \
            Scale_YGrow_XGrow_##S(d, s, ra, rb, x, y);                                                                 \
    }
    if (sampleBits == 8)
        CALL(unsigned char, 8)
    if (sampleBits == 16)
        CALL(unsigned short, 16)
    if (sampleBits == 32)
        CALL(float, F32)
#undef CALL
    return Model::Of(out);
}

// The destination rectangle's samples of a map, with the rectangle's top-left at (0, 0).
Model Part(CPixmap& map, const CRectL& r)
{
    // Samples are listed plane by plane, then row by row, the order in which a Model is compared.
    Model m;
    m.width = r.right - r.left;
    m.height = r.bottom - r.top;
    m.planes = map.GetPlanes();
    for (int p = 0; p < m.planes; ++p)
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                m.samples.push_back(GetSample(map, x, y, p));
    return m;
}

// Whatever is neither U8 nor U16 counts as 32 bits wide, which Reference in turn handles as float.
int SampleBitsOf(EPixSample s)
{
    return s == kPixSample_U8 ? 8 : s == kPixSample_U16 ? 16 : 32;
}

// The sizes of the two rectangles decide the scaling mode of each axis; their positions only shift
// the job within the maps.
struct JobCase {
    EPixSample sample;
    CRectL srcRect;
    CRectL dstRect;
};

const JobCase kJobs[] = {
    {kPixSample_U8, {0, 0, 400, 300}, {0, 0, 100, 75}}, // shrink by 4, pieces of 32
    {kPixSample_U8, {3, 5, 303, 205}, {10, 4, 310, 204}}, // copy, shifted
    {kPixSample_U8, {0, 0, 40, 30}, {2, 3, 302, 163}}, // grow across cells
    {kPixSample_U16, {1, 2, 301, 52}, {0, 0, 129, 130}}, // x shrink, y grow
    {kPixSample_F32, {0, 0, 150, 170}, {5, 5, 205, 40}}, // x grow, y shrink
    {kPixSample_U8, {0, 0, 1, 1}, {0, 0, 37, 21}}, // a single sample grown
    {kPixSample_U8, {0, 0, 390, 12}, {1, 1, 131, 13}}, // 3 to 1 across: 4 pieces
};

TEST_F(PixScaler, ScalePixelsMatchesOneKernelCallOverTheWholeJob)
{
    for (const JobCase& job : kJobs) {
        const int bits = SampleBitsOf(job.sample);
        CMemoryPixmap src(bits, 0, 0, 400, 300, 3, 4, 0);
        CMemoryPixmap dst(bits, 0, 0, 320, 220, 3, 4, 0);
        Paint(src, 11);
        if (bits == 32) {
            // Floats of a sane range rather than arbitrary bit patterns.
            for (int p = 0; p < 3; ++p)
                for (int y = 0; y < 300; ++y)
                    for (int x = 0; x < 400; ++x) {
                        // The pattern stays between 0 and 250 / 3. At x = 10, y = 1, p = 1 it is
                        // 142 / 3, about 47.33.
                        float f = float((x * 13 + y * 7 + p * 5) % 251) / 3.0f;
                        std::uint32_t u;
                        // PutSample stores raw bits, so the float is copied bit by bit; a cast
                        // would turn 47.33 into the integer 47.
                        std::memcpy(&u, &f, 4);
                        PutSample(src, x, y, p, u);
                    }
        }
        Paint(dst, 12);
        const Model before = Model::Of(dst);
        ScalePixels(dst, src, job.dstRect, job.srcRect, job.sample, 0, -1, 0, -1);
        const int w = job.dstRect.right - job.dstRect.left, h = job.dstRect.bottom - job.dstRect.top;
        const Model expected = Reference(src, job.srcRect, w, h, bits);
        const Model got = Part(dst, job.dstRect);
        ASSERT_EQ(got.samples, expected.samples) << job.dstRect.left << "," << job.dstRect.right;
        // Nothing outside the destination rectangle changes.
        Model after = Model::Of(dst);
        // Starting from the earlier state, the job's rectangle is overwritten with the new
        // samples. Any difference that remains must then lie outside the rectangle.
        Model outside = before;
        for (int p = 0; p < 3; ++p)
            for (int y = job.dstRect.top; y < job.dstRect.bottom; ++y)
                for (int x = job.dstRect.left; x < job.dstRect.right; ++x)
                    outside.At(x, y, p) = after.At(x, y, p);
        ASSERT_TRUE(after == outside);
    }
}

TEST_F(PixScaler, VirtualMapsWithWindowsAcrossTileSeams)
{
    Heap();
    CVirtualPixmap src(3, 700, 400, 2, 8, true, true); // 256 x 256 tiles
    CVirtualPixmap dst(3, 600, 300, 2, 8, true, true);
    // Reference works on memory maps only, so the same samples are kept in a plain map beside the
    // tiled one.
    CMemoryPixmap plain(8, 0, 0, 700, 400, 2, 4, 0);
    Paint(plain, 21);
    for (int p = 0; p < 2; ++p)
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 700; ++x)
                PutSample(src, x, y, p, GetSample(plain, x, y, p));
    // Each rectangle crosses a seam at 256 on at least one axis, and the shrink's source also
    // crosses the one at 512. The destinations overlap, so every job is checked before the next
    // one overwrites it.
    const struct {
        CRectL srcRect, dstRect;
    } jobs[] = {
        {{100, 50, 650, 390}, {200, 100, 400, 290}}, // shrink
        {{240, 240, 290, 270}, {10, 10, 590, 290}}, // grow
        {{0, 0, 300, 300}, {250, 0, 550, 300}}, // copy
    };
    for (const auto& job : jobs) {
        ScalePixels(dst, src, job.dstRect, job.srcRect, kPixSample_U8, 0, -1, 0, -1);
        const Model expected = Reference(plain, job.srcRect, job.dstRect.right - job.dstRect.left,
                                         job.dstRect.bottom - job.dstRect.top, 8);
        ASSERT_EQ(Part(dst, job.dstRect).samples, expected.samples);
    }
    ExpectSound();
}

TEST_F(PixScaler, PiecesPerCellFollowTheRatio)
{
    // The ratio is rounded up to a power of two and capped at 128: 30 to 10 gives 3 and so 4
    // pieces, 645 to 10 gives 64.5 and so 128, and 1000 to 2 would need 512 but stays at 128.
    // Copying and growing take one piece.
    const struct {
        int dst, src, pieces;
    } cases[] = {{10, 20, 2}, {10, 30, 4}, {10, 640, 64}, {10, 645, 128}, {2, 1000, 128}, {10, 10, 1}, {20, 10, 1}};
    for (const auto& c : cases) {
        CMemoryPixmap src(8, 0, 0, c.src, 1, 1, 4, 0);
        CMemoryPixmap dst(8, 0, 0, c.dst, 1, 1, 4, 0);
        CPixmapScaler scaler(dst, src, kPixSample_U8, 0, -1, 0, -1);
        EXPECT_EQ(scaler.PiecesAcross(), c.pieces) << c.src << " to " << c.dst;
        EXPECT_EQ(scaler.PiecesDown(), 1);
        EXPECT_EQ(scaler.GetCellTotal(), unsigned(c.pieces));
    }
}

struct Stops {
    int calls = 0;
    int stopAt = 0;
};

// Returns false on the call numbered stopAt and true on the others. Calls are counted from 1, so
// the default of 0 does not stop the first one.
bool StopAt(unsigned int, void* data)
{
    auto* s = static_cast<Stops*>(data);
    return ++s->calls != s->stopAt;
}

TEST_F(PixScaler, EmptyPiecesCountAsStepsAndStoppingResumes)
{
    CMemoryPixmap src(8, 0, 0, 1200, 4, 1, 4, 0);
    CMemoryPixmap dst(8, 0, 0, 300, 4, 1, 4, 0);
    Paint(src, 31);
    CPixmapScaler scaler(dst, src, kPixSample_U8, 0, -1, 0, -1);
    EXPECT_EQ(scaler.PiecesAcross(), 4);
    EXPECT_EQ(scaler.columns, 3);
    // Three cells of four pieces each make 12 steps.
    EXPECT_EQ(scaler.AllTotal(), 12u);
    Stops stops{0, 5};
    unsigned int count = 0;
    EXPECT_FALSE(scaler.ContinueAll(count, StopAt, &stops));
    EXPECT_EQ(count, 5u);
    // Cell 0 used up four of the five steps, so cell 1 has one behind it.
    EXPECT_EQ(scaler.GetState(1, 0), 1u);
    // The counter goes on from 5 instead of starting over, and a null callback means that nothing
    // interrupts the rest.
    EXPECT_TRUE(scaler.ContinueAll(count, nullptr, nullptr));
    EXPECT_EQ(count, 12u);
    EXPECT_EQ(Part(dst, CRectL(0, 0, 300, 4)).samples, Reference(src, CRectL(0, 0, 1200, 4), 300, 4, 8).samples);
    // The same bounds again restart every cell.
    scaler.SetBounds(CRectL(0, 0, 300, 4), CRectL(0, 0, 1200, 4));
    EXPECT_EQ(scaler.AllDone(), 0u);
    // With all cells reset, finishing the whole range performs the 12 steps again and returns
    // their number.
    EXPECT_EQ(scaler.FinishRange(0, 0, scaler.columns, scaler.rows), 12u);
}

TEST_F(PixScaler, InvalidJobsLeaveTheScalerEmptyAndTheDestinationAlone)
{
    CMemoryPixmap src(8, 0, 0, 20, 20, 3, 4, 0);
    CMemoryPixmap dst(8, 0, 0, 10, 10, 3, 4, 0);
    CMemoryPixmap wide(16, 0, 0, 20, 20, 3, 4, 0);
    Paint(src, 41);
    Paint(dst, 42);
    Paint(wide, 43);
    const Model before = Model::Of(dst);
    // The source rectangle ends at 25 in a map of 20. It is rejected, not clipped, since clipping
    // would change the scale.
    ScalePixels(dst, src, CRectL(0, 0, 10, 10), CRectL(5, 5, 25, 25), kPixSample_U8, 0, -1, 0, -1);
    // Left and right are both 5, so there is nothing to read.
    ScalePixels(dst, src, CRectL(0, 0, 10, 10), CRectL(5, 5, 5, 25), kPixSample_U8, 0, -1, 0, -1);
    // Source planes from 1 on number two, against three in the destination.
    ScalePixels(dst, src, CRectL(0, 0, 10, 10), CRectL(0, 0, 20, 20), kPixSample_U8, 0, -1, 1, -1);
    // The sample type must fit the depth of both maps: first 16-bit samples are asked of 8-bit
    // maps, then the source alone is 16 bits deep.
    ScalePixels(dst, src, CRectL(0, 0, 10, 10), CRectL(0, 0, 20, 20), kPixSample_U16, 0, -1, 0, -1);
    ScalePixels(dst, wide, CRectL(0, 0, 10, 10), CRectL(0, 0, 20, 20), kPixSample_U8, 0, -1, 0, -1);
    ScalePixels(dst, src, CRectL(0, 0, 10, 10), CRectL(0, 0, 20, 20), EPixSample(7), 0, -1, 0, -1);
    EXPECT_TRUE(Model::Of(dst) == before);
    // Two destination planes against one source plane leave the scaler without any steps, and
    // clearing it in that state must be harmless.
    CPixmapScaler scaler(dst, src, CRectL(0, 0, 10, 10), CRectL(0, 0, 20, 20), kPixSample_U8, 0, 2, 1, 1);
    EXPECT_TRUE(scaler.IsEmpty());
    EXPECT_EQ(scaler.AllTotal(), 0u);
    scaler.ClearPixmaps();
    EXPECT_TRUE(scaler.IsEmpty());
}

TEST_F(PixScaler, OnePlaneOfTheSourceIntoTheFirstOfTheDestination)
{
    CMemoryPixmap src(8, 0, 0, 8, 8, 4, 4, 0);
    CMemoryPixmap dst(8, 0, 0, 16, 16, 3, 4, 0);
    Paint(src, 51);
    Paint(dst, 52);
    const Model before = Model::Of(dst);
    // The destination's first plane and count come before the source's: plane 0 is written from
    // plane 3.
    ScalePixels(dst, src, kPixSample_U8, 0, 1, 3, 1);
    // Reference scales all planes of its source, so plane 3 is first copied into a map of its own.
    CMemoryPixmap last(8, 0, 0, 8, 8, 1, 4, 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            PutSample(last, x, y, 0, GetSample(src, x, y, 3));
    const Model expected = Reference(last, CRectL(0, 0, 8, 8), 16, 16, 8);
    const Model after = Model::Of(dst);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            ASSERT_EQ(GetSample(dst, x, y, 0), expected.samples[y * 16 + x]);
            ASSERT_EQ(GetSample(dst, x, y, 1), const_cast<Model&>(before).At(x, y, 1));
            ASSERT_EQ(GetSample(dst, x, y, 2), const_cast<Model&>(before).At(x, y, 2));
        }
}

} // namespace
