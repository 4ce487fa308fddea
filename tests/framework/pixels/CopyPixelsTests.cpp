/*
 * Tests copy, swap, fill and invert at two levels: the kernels that work on raw views, and the
 * fronts that take whole pixmaps with rectangles and plane ranges. Kernel tests lay views over
 * byte vectors and compare bytes, including padding and overlapping views. Front tests build
 * memory and virtual maps with MakeMap, paint them, and compare them with a Model, a plain array
 * of samples. In the random test one Op goes both to Apply, which changes the models, and to
 * RunFront, which changes the maps, and the two must then agree.
 */
#include <random>

#include "PixelModel.h"
#include "VirtualTestSupport.h"
#include "framework/pixels/CMemoryPixmap.h"
#include "framework/pixels/CopyPixels.h"

namespace {

using namespace Kalvex;
using namespace vtest;

// A view over caller bytes: one plane per row band of the buffer.
CPixels View(unsigned char* base, int planes, int width, int height, int rowBytes, int planeBytes, int bits)
{
    CPixels v;
    v.SetPlanes(0, planes);
    for (int i = 0; i < planes; ++i)
        v.SetPtr(i, base + i * planeBytes);
    v.width = width;
    v.height = height;
    v.SetRowBytes(rowBytes);
    v.SetColumnBits(bits);
    return v;
}

TEST(PixKernels, FillWritesEachPlanesValueAndNullMeansZeros)
{
    // Two planes of three 12-byte rows. Five 16-bit samples fill 10 bytes, so the last two bytes
    // of each row must keep 0xEE.
    std::vector<unsigned char> bytes(2 * 3 * 12, 0xEE);
    CPixels v16 = View(bytes.data(), 2, 5, 3, 12, 36, 16);
    const std::uint16_t values[] = {0x1234, 0xFFFF};
    FillPix_16(v16, values);
    for (int p = 0; p < 2; ++p)
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 5; ++x) {
                std::uint16_t s;
                std::memcpy(&s, &bytes[p * 36 + y * 12 + x * 2], 2);
                EXPECT_EQ(s, values[p]);
            }
            EXPECT_EQ(bytes[p * 36 + y * 12 + 10], 0xEE); // past the row's samples
        }
    CPixels v8 = View(bytes.data(), 2, 7, 3, 12, 36, 8);
    FillPix_8(v8, nullptr);
    for (int p = 0; p < 2; ++p)
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 12; ++x) {
                // The 8-bit fill zeroes bytes 0 to 6 only, so bytes 7 to 9 still hold the 16-bit
                // fill. Even offsets hold the low byte: in plane 0, byte 8 is 0x34 and byte 9 is
                // 0x12.
                const int sixteen = (values[p] >> (8 * (x % 2))) & 0xFF; // what the 16-bit fill left
                EXPECT_EQ(bytes[p * 36 + y * 12 + x], x < 7 ? 0 : (x < 10 ? sixteen : 0xEE));
            }
    std::vector<unsigned char> wide(4 * 40, 0);
    // A width of 37 is no multiple of 2, 4 or 8, so a fill that works in blocks has a remainder to
    // finish. The row has room for 40 samples, and the one after the last must stay zero.
    CPixels v32 = View(wide.data(), 1, 37, 1, 160, 0, 32);
    const std::uint32_t value = 0xA1B2C3D4;
    FillPix_32(v32, &value);
    for (int x = 0; x < 37; ++x) {
        std::uint32_t s;
        std::memcpy(&s, &wide[x * 4], 4);
        EXPECT_EQ(s, value) << x;
    }
    EXPECT_EQ(wide[37 * 4], 0);
}

TEST(PixKernels, NothingHappensForAnEmptyView)
{
    std::vector<unsigned char> bytes(64, 7), other(64, 9);
    for (int w : {0, 4}) {
        // Gives one view of no width but four rows, then one of four columns but no rows.
        const int h = w == 0 ? 4 : 0;
        CPixels a = View(bytes.data(), 1, w, h, 16, 0, 8);
        CPixels b = View(other.data(), 1, w, h, 16, 0, 8);
        CopyPix_8(a, b);
        SwapPix_8(a, b);
        FillPix_8(a, nullptr);
        InvertPix_8(a);
        InvertPix_8(a, b);
        InvertPix_32(a);
    }
    EXPECT_EQ(bytes, std::vector<unsigned char>(64, 7));
    EXPECT_EQ(other, std::vector<unsigned char>(64, 9));
}

TEST(PixKernels, InvertComplementsEverySampleWidth)
{
    std::vector<unsigned char> bytes(100);
    for (int i = 0; i < 100; ++i)
        bytes[i] = static_cast<unsigned char>(i * 37);
    const std::vector<unsigned char> original = bytes;
    CPixels v = View(bytes.data(), 1, 25, 1, 100, 0, 32);
    InvertPix_32(v);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(bytes[i], static_cast<unsigned char>(~original[i]));
    // Complementing bits gives the same bytes at any sample width, so inverting the same 100 bytes
    // as 50 samples of 16 bits undoes the 32-bit pass.
    CPixels v16 = View(bytes.data(), 1, 50, 1, 100, 0, 16);
    InvertPix_16(v16);
    EXPECT_EQ(bytes, original);
    std::vector<unsigned char> one{0x3C};
    CPixels s = View(one.data(), 1, 1, 1, 1, 0, 8);
    InvertPix_8(s);
    EXPECT_EQ(one[0], 0xC3);
}

// The sample-by-sample rules, applied to one buffer where two views overlap.
TEST(PixKernels, OverlappingViewsGiveTheSampleBySampleResult)
{
    std::mt19937 random(7);
    // With rows 90 bytes apart, the shifts from 33 up at width 77 make row 0 of b reach into row 1
    // of a, so the order of rows matters as well as the order of samples. The largest offset used
    // is 100 + 70 + 90 + 76 = 336, inside the 400 bytes.
    for (int shift : {-9, -3, -1, 1, 2, 5, 33, 64, 70}) {
        for (int width : {3, 40, 77}) {
            std::vector<unsigned char> bytes(400), model;
            for (auto& b : bytes)
                b = static_cast<unsigned char>(random());
            const int start = 100;
            // Swap: planes, rows and samples from the last to the first.
            model = bytes;
            // Direction shows in the result. With shift 1 and width 3, A B C D becomes D A B C
            // when swapped from the last sample, but B C D A from the first.
            for (int r = 1; r >= 0; --r)
                for (int x = width - 1; x >= 0; --x)
                    std::swap(model[start + r * 90 + x], model[start + shift + r * 90 + x]);
            CPixels a = View(bytes.data() + start, 1, width, 2, 90, 0, 8);
            CPixels b = View(bytes.data() + start + shift, 1, width, 2, 90, 0, 8);
            std::vector<unsigned char> work = bytes;
            // Only the plane pointers move to the working copy; size and row bytes stay as set.
            // bytes itself is never written, so all three operations start from the same data.
            a.SetPtr(0, work.data() + start);
            b.SetPtr(0, work.data() + start + shift);
            SwapPix_8(a, b);
            EXPECT_EQ(work, model) << "swap " << shift << " " << width;
            // Two-view invert: from the last sample to the first.
            model = bytes;
            // A sample written earlier may be read again and inverted back. With shift 1 and width
            // 3, A B C D becomes ~D D ~D D.
            for (int r = 1; r >= 0; --r)
                for (int x = width - 1; x >= 0; --x)
                    model[start + r * 90 + x] = static_cast<unsigned char>(~model[start + shift + r * 90 + x]);
            work = bytes;
            a.SetPtr(0, work.data() + start);
            b.SetPtr(0, work.data() + start + shift);
            InvertPix_8(a, b);
            EXPECT_EQ(work, model) << "invert " << shift << " " << width;
            // Copy: each row moved whole, top to bottom.
            model = bytes;
            for (int r = 0; r < 2; ++r) {
                // The temporary row makes overlap within a row harmless, while going top to bottom
                // lets row 0 read its source before row 1 writes over it.
                std::vector<unsigned char> row(model.begin() + start + shift + r * 90,
                                               model.begin() + start + shift + r * 90 + width);
                std::copy(row.begin(), row.end(), model.begin() + start + r * 90);
            }
            work = bytes;
            a.SetPtr(0, work.data() + start);
            b.SetPtr(0, work.data() + start + shift);
            CopyPix_8(a, b);
            EXPECT_EQ(work, model) << "copy " << shift << " " << width;
        }
    }
    // A copy within a plane to a lower overlapping place repeats rows.
    std::vector<unsigned char> rows{1, 2, 3, 4, 5, 6};
    CPixels dst = View(rows.data() + 2, 1, 2, 2, 2, 0, 8);
    CPixels src = View(rows.data(), 1, 2, 2, 2, 0, 8);
    // Row 0 writes 1, 2 over 3, 4; row 1 then reads those new values and writes them over 5, 6.
    CopyPix_8(dst, src);
    EXPECT_EQ(rows, (std::vector<unsigned char>{1, 2, 1, 2, 1, 2}));
}

// A map of one of the kinds the fronts meet.
struct MapKind {
    const char* name;
    int tileClass; // -1: memory
    bool interleaved;
};
const MapKind kKinds[] = {
    {"memory", -1, false}, {"virtual 64", 128, true}, {"virtual small", 0, false}, {"virtual 128", 129, false}};

std::unique_ptr<CPixmap> MakeMap(const MapKind& kind, int bits, int left, int top, int w, int h, int planes)
{
    if (kind.tileClass < 0)
        return std::make_unique<CMemoryPixmap>(bits, left, top, w, h, planes, 4, 0);
    // The exponent is the base-2 logarithm of the sample size, so 8, 16 and 32 become 3, 4 and 5.
    // Any other size would also become 5, so callers ask for virtual maps only in these three.
    const unsigned char exponent = bits == 8 ? 3 : bits == 16 ? 4 : 5;
    auto map = std::make_unique<CVirtualPixmap>(exponent, w, h, planes, static_cast<unsigned char>(kind.tileClass),
                                                kind.interleaved, true);
    // The virtual constructor takes no origin, so it is set afterwards; the memory map gets its
    // origin when built.
    map->SetOriginXY(left, top);
    return map;
}

// One random call. ra, fa and ca give the rectangle, first plane and plane count in map a; rb, fb
// and cb do so for b. Fill and invert use only the a side. The values may lie outside the map,
// which is part of the test.
struct Op {
    int kind; // 0 copy, 1 swap, 2 fill, 3 invert
    CRectL ra, rb;
    int fa, ca, fb, cb;
};

// What the operation does, sample by sample, to the two models.
void Apply(const Op& op, Model& a, Model& b, const std::vector<std::uint32_t>& values)
{
    int fa, ca, fb, cb;
    SettlePlanes(a.planes, op.fa, op.ca, fa, ca);
    SettlePlanes(b.planes, op.fb, op.cb, fb, cb);
    const CRectL ka = Clip(op.ra, CRectL(a.left, a.top, a.left + a.width, a.top + a.height));
    if (IsEmpty(ka))
        return;
    if (op.kind >= 2) {
        for (int p = 0; p < ca; ++p)
            for (int y = ka.top; y < ka.bottom; ++y)
                for (int x = ka.left; x < ka.right; ++x) {
                    // values is indexed from the first plane filled, not by plane number: with fa
                    // = 2, plane 2 gets values[0]. The mask cuts the 32-bit value to the sample
                    // width, and keeps ~s from setting bits above it.
                    std::uint32_t& s = a.At(x, y, fa + p);
                    s = op.kind == 2 ? values[p] & a.mask : ~s & a.mask;
                }
        return;
    }
    const CRectL kb = Clip(op.rb, CRectL(b.left, b.top, b.left + b.width, b.top + b.height));
    // Sizes are compared after clipping. If a 30-wide rectangle loses 10 columns at the edge of a
    // while its partner keeps all 30, nothing is changed.
    if (IsEmpty(kb) || kb.right - kb.left != ka.right - ka.left || kb.bottom - kb.top != ka.bottom - ka.top)
        return;
    // Unequal plane counts are no refusal: the extra planes of the longer range are left as they
    // were.
    for (int p = 0; p < std::min(ca, cb); ++p)
        for (int y = 0; y < ka.bottom - ka.top; ++y)
            for (int x = 0; x < ka.right - ka.left; ++x) {
                std::uint32_t& sa = a.At(ka.left + x, ka.top + y, fa + p);
                std::uint32_t& sb = b.At(kb.left + x, kb.top + y, fb + p);
                if (op.kind == 0) {
                    sa = sb;
                } else {
                    std::swap(sa, sb);
                }
            }
}

// Issues the same Op through the real calls. FillPlanes reads one sample-sized value per plane, so
// the 32-bit values are first packed tightly: at 16 bits, value 1 lands at byte 2. Copying the
// leading bytes keeps the low part of each value on a little-endian machine, matching the mask in
// Apply.
void RunFront(const Op& op, CPixmap& a, CPixmap& b, const std::vector<std::uint32_t>& values)
{
    std::vector<unsigned char> packed(values.size() * 4);
    const int bytes = a.GetPixBits() / 8;
    for (std::size_t i = 0; i < values.size(); ++i)
        std::memcpy(&packed[i * bytes], &values[i], bytes);
    switch (op.kind) {
    case 0:
        CopyPixels(a, b, op.ra, op.rb, op.fa, op.ca, op.fb, op.cb);
        break;
    case 1:
        SwapPixels(a, b, op.ra, op.rb, op.fa, op.ca, op.fb, op.cb);
        break;
    case 2:
        FillPlanes(a, op.ra, packed.data(), op.fa, op.ca);
        break;
    default:
        InvertPixels(a, op.ra, op.fa, op.ca);
        break;
    }
}

using PixelFronts = HeapTest;

// Random maps of every kind, origins, rectangles partly outside and of mismatched
// sizes, and plane ranges: each front on memory and virtual maps against the model.
TEST_F(PixelFronts, AgreeWithTheSampleModelOnMemoryAndVirtualMaps)
{
    CVirtualHeap& heap = Heap();
    heap.SetVirtualMaximum(256 * 1024); // tiles go out to the swap file and back
    std::mt19937 random(99);
    // Both ends are included, so pick(0, 3) can reach all four entries of kKinds.
    const auto pick = [&](int lo, int hi) {
        return lo + static_cast<int>(random() % static_cast<unsigned>(hi - lo + 1));
    };
    int changedSomething = 0;
    for (int round = 0; round < 160; ++round) {
        const int bits = 8 << pick(0, 2);
        const MapKind& ka = kKinds[pick(0, 3)];
        const MapKind& kb = kKinds[pick(0, 3)];
        const int w = pick(1, 150), h = pick(1, 120);
        const int planesA = pick(1, 4), planesB = pick(1, 4);
        auto a = MakeMap(ka, bits, pick(-40, 40), pick(-40, 40), w, h, planesA);
        auto b = MakeMap(kb, bits, pick(-40, 40), pick(-40, 40), pick(1, 150), pick(1, 120), planesB);
        // The seeds differ between a and b and from round to round, so the two maps are not
        // painted from the same seed.
        Paint(*a, round * 2 + 1);
        Paint(*b, round * 2 + 2);
        Op op;
        op.kind = pick(0, 3);
        const int rw = pick(1, 160), rh = pick(1, 130);
        const CRectL ba = a->Bounds(), bb = b->Bounds();
        // The corner may lie up to 20 samples outside the top left, or exactly on the far edge,
        // where clipping leaves nothing.
        op.ra = CRectL(ba.left + pick(-20, w), ba.top + pick(-20, h), 0, 0);
        op.ra.right = op.ra.left + rw;
        op.ra.bottom = op.ra.top + rh;
        // Mostly a source rectangle of the same size inside its map, sometimes not.
        const int bw = std::max(1, bb.right - bb.left - rw), bh = std::max(1, bb.bottom - bb.top - rh);
        op.rb = CRectL(bb.left + pick(0, bw - 1), bb.top + pick(0, bh - 1), 0, 0);
        // About one time in ten rb is a column wider than ra, which leads to a refusal unless
        // clipping evens the sizes out or the next step widens ra too.
        op.rb.right = op.rb.left + rw + (pick(0, 9) == 0 ? 1 : 0);
        op.rb.bottom = op.rb.top + rh;
        // In a quarter of the rounds ra takes the width of rb, so widths match again even when rb
        // got the extra column.
        if (pick(0, 3) == 0)
            op.ra = CRectL(op.ra.left, op.ra.top, op.ra.left + op.rb.right - op.rb.left, op.ra.top + rh);
        op.fa = pick(-1, 4);
        op.ca = pick(-1, 4);
        op.fb = pick(-1, 4);
        op.cb = pick(-1, 4);
        std::vector<std::uint32_t> values(4);
        for (auto& v : values)
            v = static_cast<std::uint32_t>(random());
        // The models have to be read before RunFront changes the maps. before is kept only to
        // count the rounds in which a really changed.
        Model ma = Model::Of(*a), mb = Model::Of(*b);
        const Model before = ma;
        Apply(op, ma, mb, values);
        if (!(ma == before))
            ++changedSomething;
        RunFront(op, *a, *b, values);
        ASSERT_TRUE(Model::Of(*a) == ma) << "round " << round << " op " << op.kind << " " << ka.name << " / " << kb.name
                                         << " bits " << bits;
        // b is compared in every round, though only a swap may change it; this shows that copy
        // leaves its source alone.
        ASSERT_TRUE(Model::Of(*b) == mb) << "round " << round << " op " << op.kind << " " << ka.name << " / "
                                         << kb.name;
        ASSERT_EQ(heap.CheckLists(), "");
    }
    EXPECT_GT(changedSomething, 60); // the table reached the pixels, not only the refusals
}

TEST_F(PixelFronts, CopyFromThreePlanesIntoTheLastThreeOfFour)
{
    Heap();
    CMemoryPixmap src(8, 70, 70, 3, 4, 0);
    CVirtualPixmap dst(3, 70, 70, 4, 128, true, true);
    Paint(src, 5);
    Paint(dst, 6);
    // Starting from the painted destination keeps plane 0 in the expectation, so the copy must not
    // touch it.
    Model expected = Model::Of(dst);
    for (int p = 0; p < 3; ++p)
        for (int y = 0; y < 70; ++y)
            for (int x = 0; x < 70; ++x)
                expected.At(x, y, p + 1) = GetSample(src, x, y, p);
    // Destination planes start at 1 and source planes at 0; a count of -1 takes the planes that
    // remain, three on each side.
    CopyPixels(dst, src, 1, -1, 0, -1);
    EXPECT_TRUE(Model::Of(dst) == expected);
}

TEST_F(PixelFronts, SwapAndInvertTwiceRestore)
{
    Heap();
    for (const MapKind& kind : kKinds) {
        auto a = MakeMap(kind, 16, 3, 4, 100, 90, 2);
        auto b = MakeMap(kind, 16, -3, 0, 100, 90, 2);
        Paint(*a, 1);
        Paint(*b, 2);
        const Model ma = Model::Of(*a), mb = Model::Of(*b);
        SwapPixels(*a, *b);
        // Only the samples are compared, because the maps have different origins, (3, 4) and (-3,
        // 0). Without rectangles the swap pairs samples by their place in the map, not by
        // coordinate.
        EXPECT_TRUE(Model::Of(*a).samples == mb.samples) << kind.name;
        EXPECT_TRUE(Model::Of(*b).samples == ma.samples) << kind.name;
        SwapPixels(*a, *b);
        InvertPixels(*a);
        // Makes sure the first inversion had an effect; without this, an invert that did nothing
        // would pass the restore check.
        EXPECT_FALSE(Model::Of(*a) == ma);
        InvertPixels(*a);
        EXPECT_TRUE(Model::Of(*a) == ma) << kind.name;
        EXPECT_TRUE(Model::Of(*b) == mb) << kind.name;
    }
}

TEST_F(PixelFronts, FillPlanesOfASixteenBitMap)
{
    Heap();
    CVirtualPixmap map(4, 90, 40, 2, 0, false, true);
    const std::uint16_t values[] = {0x1234, 0xFFFF};
    FillPlanes(map, values, 0, -1);
    for (int p = 0; p < 2; ++p)
        for (int y = 0; y < 40; y += 7)
            for (int x = 0; x < 90; x += 3)
                ASSERT_EQ(GetSample(map, x, y, p), values[p]);
}

TEST_F(PixelFronts, OtherSampleSizesChangeNothing)
{
    Heap();
    for (int bits : {1, 2, 4, 24, 64}) {
        CMemoryPixmap a(bits, 20, 10, 2, 4, 0), b(bits, 20, 10, 2, 4, 0);
        const std::size_t size = 2 * 10 * a.GetRowBytes();
        // 0x5A and 0xA5 are complements, so copy, swap and invert would each alter a, and a fill
        // would leave zeros. The 64-bit values give the fill a full sample per plane even at the
        // widest size.
        std::memset(a.Base(), 0x5A, size);
        std::memset(b.Base(), 0xA5, size);
        const std::uint64_t values[2] = {0, 0};
        CopyPixels(a, b, 0, -1, 0, -1);
        SwapPixels(a, b);
        FillPlanes(a, values, 0, -1);
        InvertPixels(a);
        for (std::size_t i = 0; i < size; ++i)
            ASSERT_EQ(a.Base()[i], 0x5A) << bits;
    }
    CVirtualPixmap bitsMap(0, 300, 20, 1, 4, true, true);
    CVirtualBlock* block = nullptr;
    bitsMap.CheckOut(0, 0, 0, block, false);
    // The block is used only between CheckOut and CheckIn, and is checked in before InvertPixels
    // runs, then fetched again for reading.
    block->GetData()[0] = 0x81;
    bitsMap.CheckIn(0, 0, 0, block, true, false);
    InvertPixels(bitsMap);
    bitsMap.CheckOut(0, 0, 0, block, false);
    EXPECT_EQ(block->GetData()[0], 0x81);
    bitsMap.CheckIn(0, 0, 0, block, false, false);
}

TEST_F(PixelFronts, ClearZeroesVirtualAndMemoryMapsAndLeavesOddWidthsAlone)
{
    Heap();
    for (const MapKind& kind : kKinds) {
        for (int bits : {8, 16, 32}) {
            auto map = MakeMap(kind, bits, 5, -5, 77, 66, 3);
            Paint(*map, 3);
            map->Clear();
            const Model m = Model::Of(*map);
            EXPECT_EQ(std::count(m.samples.begin(), m.samples.end(), 0u), static_cast<long>(m.samples.size()))
                << kind.name << " " << bits;
        }
    }
    // Clear leaves 24-bit samples alone but does zero 64-bit ones, a size at which FillPlanes
    // changes nothing. The last byte of the second plane shows that the clearing reached the end.
    CMemoryPixmap odd(24, 10, 10, 1, 4, 0);
    std::memset(odd.Base(), 0x77, 10 * odd.GetRowBytes());
    odd.Clear();
    EXPECT_EQ(odd.Base()[0], 0x77);
    EXPECT_EQ(odd.Base()[10 * odd.GetRowBytes() - 1], 0x77);
    CMemoryPixmap wide(64, 10, 10, 2, 4, 0);
    std::memset(wide.Base(), 0x77, 2 * 10 * wide.GetRowBytes());
    wide.Clear();
    EXPECT_EQ(wide.Base()[2 * 10 * wide.GetRowBytes() - 1], 0);
}

TEST_F(PixelFronts, WrittenVirtualTilesAreMarkedChangedAndSurviveUnloading)
{
    CVirtualHeap& heap = Heap();
    CVirtualPixmap a(3, 200, 100, 1, 128, true, true);
    CMemoryPixmap src(8, 200, 100, 1, 4, 0);
    Paint(src, 11);
    CopyPixels(a, src, 0, -1, 0, -1);
    // Eight tiles, four across and two down, cover the 200 by 100 map, and each must carry the
    // flag, or its new pixels could be lost when it is unloaded.
    for (int tx = 0; tx < 4; ++tx)
        for (int ty = 0; ty < 2; ++ty)
            EXPECT_TRUE(a.GetTile(tx, ty, 0)->Has(CVirtualTile::kChanged));
    // Dropping the limit to zero pushes the tiles out and raising it lets them return, so the
    // comparison reads pixels that made the round trip.
    heap.SetVirtualMaximum(0);
    heap.SetVirtualMaximum(1 << 20);
    EXPECT_TRUE(Model::Of(a).samples == Model::Of(src).samples);
    // A source is only read: its tiles stay clean.
    CMemoryPixmap back(8, 200, 100, 1, 4, 0);
    // Unloading again before the copy matters: the flags set by the first copy must be gone, so
    // that a set flag could only come from reading a as a source.
    heap.SetVirtualMaximum(0);
    heap.SetVirtualMaximum(1 << 20);
    CopyPixels(back, a, 0, -1, 0, -1);
    for (int tx = 0; tx < 4; ++tx)
        EXPECT_FALSE(a.GetTile(tx, 0, 0)->Has(CVirtualTile::kChanged));
    EXPECT_TRUE(Model::Of(back).samples == Model::Of(src).samples);
}

} // namespace
