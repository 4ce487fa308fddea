/*
 * Checks how the filter hands a pixmap's pixels to the host through the record's out rectangle and
 * advance-state routine. The fixture replaces that routine with Advance, which notes each request,
 * supplies a buffer and answers from a list of results. SetOutData asks for the clipped rectangle,
 * copies planar samples into interleaved rows, and advances once more with an empty rectangle. The
 * tests read the noted requests, the buffer and the record afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "PluginFixture.h"
#include "framework/foundation/CAbort.h"
#include "framework/foundation/CSystemError.h"
#include "framework/foundation/KalvexStartup.h"
#include "framework/pixels/CMemoryPixmap.h"
#include "framework/pixels/CVirtualBlock.h"

using namespace PluginTest;
using Kalvex::CRectL;

namespace {

// The advance-state proc of the test: what the record asked each time, and the out
// buffer it hands over (interleaved, rows of the record's out row bytes).
struct Advances {
    struct Seen {
        HostRect out;
        int lo, hi;
    };
    std::vector<Seen> seen;
    std::vector<std::int16_t> results; // by call; 0 past the end
    std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(4096, 0xEE);
    std::int32_t rowBytes = 64;
    FilterRecord* record = nullptr;
};
// The record takes a plain function pointer, so Advance finds its state here. SetUp points it at
// the fixture's own member and TearDown clears it, so it does not outlive the test.
Advances* gAdvances = nullptr;

std::int16_t Advance()
{
    Advances& a = *gAdvances;
    FilterRecord& r = *a.record;
    // The request is noted before the out fields are written, so seen holds what the filter asked
    // for even when the call then answers an error.
    a.seen.push_back({r.outRect, r.outLoPlane, r.outHiPlane});
    const bool asked = r.outRect.right > r.outRect.left;
    r.outData = asked ? a.buffer.data() : nullptr;
    r.outRowBytes = a.rowBytes;
    // The index of this call, counted since seen was last cleared. With results = {-128} the first
    // call answers -128 and the second 0.
    const std::size_t n = a.seen.size() - 1;
    return n < a.results.size() ? a.results[n] : 0;
}

class OutData : public PluginFixture {
protected:
    void SetUp() override
    {
        PluginFixture::SetUp();
        filter = std::make_unique<TestFilter>();
        // The dispatch gives the filter its record; SetOutData is later called on the object
        // directly and works through that record.
        EXPECT_EQ(filter->DispatchParameters(&Record(), &Session().DataSlot()), 0);
        advances.record = &Record();
        gAdvances = &advances;
        Record().advanceState = &Advance;
    }
    void TearDown() override
    {
        gAdvances = nullptr;
        filter.reset();
        Kalvex::KalvexDispose();
        Kalvex::CVirtualBlock::SetAllocator(nullptr);
        PluginFixture::TearDown();
    }
    // A 3-plane 8-bit pixmap whose sample is plane * 100 + y * 10 + x.
    std::unique_ptr<Kalvex::CMemoryPixmap> Pixmap(CRectL bounds, int planes = 3)
    {
        // Samples are stored plane after plane, so plane k starts k * height * row bytes into the
        // data. For the image's own 4 x 3 area the largest sample is 200 + 20 + 3 = 223, which
        // fits a byte.
        auto p = std::make_unique<Kalvex::CMemoryPixmap>(bounds, 8, planes, 1, 0);
        for (int k = 0; k < planes; ++k)
            for (int y = bounds.top; y < bounds.bottom; ++y)
                for (int x = bounds.left; x < bounds.right; ++x)
                    p->Base()[std::size_t(k) * p->GetHeight() * p->GetRowBytes()
                              + std::size_t(y - bounds.top) * p->GetRowBytes() + std::size_t(x - bounds.left)] =
                        static_cast<unsigned char>(k * 100 + y * 10 + x);
        return p;
    }

    std::unique_ptr<TestFilter> filter;
    Advances advances;
};

TEST_F(OutData, CopiesThePlanesInterleavedOverTheClippedRectangleAndLeavesNoRequest)
{
    // The image is 4 x 3; the pixmap reaches past its right edge.
    auto pixmap = Pixmap(CRectL(2, 1, 6, 3));
    // The right edge 6 is clipped to the image's width 4, so two columns and two rows are copied.
    // Sample (2, 1) of plane 0 is 10 + 2 = 12, and the third pixel of a row keeps the buffer's
    // filling.
    filter->SetOutData(*pixmap, 0);
    ASSERT_EQ(advances.seen.size(), 2u);
    EXPECT_EQ(advances.seen[0].out.left, 2);
    EXPECT_EQ(advances.seen[0].out.right, 4);
    EXPECT_EQ(advances.seen[0].out.top, 1);
    EXPECT_EQ(advances.seen[0].out.bottom, 3);
    EXPECT_EQ(advances.seen[0].hi, 2);
    EXPECT_EQ(advances.seen[1].out.right, 0);
    // Row 1 of the out data is image row 2: pixel (3, 2), plane 1 is 100 + 20 + 3.
    EXPECT_EQ(advances.buffer[64 + 1 * 3 + 1], 123);
    EXPECT_EQ(advances.buffer[0], 12); // (2, 1) plane 0
    EXPECT_EQ(advances.buffer[2 * 3], 0xEE); // nothing past the image's edge
    EXPECT_EQ(Record().outRect.right, 0);
}

TEST_F(OutData, OutsideTheImageAsksNothingButAdvancesOnce)
{
    auto pixmap = Pixmap(CRectL(10, 10, 12, 12));
    filter->SetOutData(*pixmap, 0);
    ASSERT_EQ(advances.seen.size(), 1u);
    EXPECT_EQ(advances.seen[0].out.right, 0);
}

TEST_F(OutData, ACancelIsAnAbortAfterTheRequestsAreCleared)
{
    auto pixmap = Pixmap(CRectL(0, 0, 4, 3));
    // Only the first call fails. The second is the one that clears the request, and it must still
    // happen before the exception leaves SetOutData.
    advances.results = {-128};
    EXPECT_THROW(filter->SetOutData(*pixmap, 0), Kalvex::CAbort);
    ASSERT_EQ(advances.seen.size(), 2u);
    EXPECT_EQ(advances.seen[1].out.right, 0);
    // Clearing the list restarts the call count, so that -36 is again the answer to the first
    // call. This code becomes a system error, not an abort.
    advances.seen.clear();
    advances.results = {-36};
    EXPECT_THROW(filter->SetOutData(*pixmap, 0), Kalvex::CSystemError);
    EXPECT_EQ(Record().outRect.right, 0);
}

TEST_F(OutData, RefusesPixmapsAndRowsThatDoNotFit)
{
    auto few = Pixmap(CRectL(0, 0, 4, 3), 2);
    EXPECT_THROW(filter->SetOutData(*few, 3), Kalvex::CSystemError);
    Kalvex::CMemoryPixmap deep(CRectL(0, 0, 4, 3), 16, 3, 1, 0);
    EXPECT_THROW(filter->SetOutData(deep, 0), Kalvex::CSystemError);
    auto pixmap = Pixmap(CRectL(0, 0, 4, 3));
    // Four pixels of three interleaved planes take 12 bytes, so 11 is the nearest row size that
    // must be refused. The untouched first byte shows that the check comes before the copy.
    advances.rowBytes = 11; // a row needs 12
    EXPECT_THROW(filter->SetOutData(*pixmap, 0), Kalvex::CSystemError);
    EXPECT_EQ(advances.buffer[0], 0xEE);
    EXPECT_EQ(Record().outRect.right, 0);
}

} // namespace
