/*
 * Sorts iterators into lists by how their tiles line up, then walks them so that a callback sees
 * one piece of all operands at a time. Append picks the list and with it the role in the walk;
 * Scan rewinds the iterators, hands over to ScanPieces and releases the tiles whether that returns
 * or throws. The lists owned_ and copies_ hold the objects, while the other four only point to
 * them. The first operand to join fixes the size the later ones must have.
 */
#include "framework/pixels/CPixScanner.h"

#include <exception>
#include <memory>

namespace Kalvex {

CScannerPixop::~CScannerPixop() = default;

CPixScanner::CPixScanner() = default;

CPixScanner::CPixScanner(CPixmap& pixmap, const CRectL& request, int firstPlane, int planeCount)
{
    // The destructor does not run for an object whose constructor throws, and the lists hold plain
    // pointers, so iterators already appended are deleted here.
    try {
        Append(pixmap, request, firstPlane, planeCount);
    } catch (...) {
        Dispose();
        throw;
    }
}

CPixScanner::CPixScanner(CPixmap& a, CPixmap& b, const CRectL& requestA, const CRectL& requestB, int firstPlaneA,
                         int planeCountA, int firstPlaneB, int planeCountB)
{
    try {
        Append(a, requestA, firstPlaneA, planeCountA);
        Append(b, requestB, firstPlaneB, planeCountB);
    } catch (...) {
        Dispose();
        throw;
    }
}

CPixScanner::~CPixScanner()
{
    try {
        Dispose();
    } catch (...) {
        std::terminate();
    }
}

void CPixScanner::Dispose()
{
    // The four borrowing lists are emptied before the objects they point to are deleted.
    operands_.Clear();
    singlePass_.Clear();
    mainGrid_.Clear();
    secondGrid_.Clear();
    for (std::uint64_t i = owned_.Count(); i > 0; --i)
        delete owned_[i - 1];
    for (std::uint64_t i = copies_.Count(); i > 0; --i)
        delete copies_[i - 1];
    owned_.Clear();
    copies_.Clear();
}

void CPixScanner::Append(CPixmap& pixmap, const CRectL& request, int firstPlane, int planeCount)
{
    auto made = std::make_unique<CPixIterator>(pixmap, request, firstPlane, planeCount);
    if (made->IsEmpty())
        return;
    if (owned_.Count() > 0) {
        // ReqBounds is compared, not the rectangle passed in. Equal sizes are what lets ScanPieces
        // apply one offset to operands lying at different places.
        const CRectL first = owned_[0]->ReqBounds();
        const CRectL mine = made->ReqBounds();
        if (mine.right - mine.left != first.right - first.left || mine.bottom - mine.top != first.bottom - first.top)
            return;
    }
    CPixIterator* it = made.get();
    if (it->SinglePass()) {
        // The list takes the pointer before made gives it up, so the iterator is still deleted if
        // this Append throws.
        owned_.Append(it);
        made.release();
        singlePass_.Append(it);
        operands_.Append(it);
        return;
    }
    if (mainGrid_.Count() == 0 || it->AlignsWith(*mainGrid_[0])) {
        owned_.Append(it);
        made.release();
        mainGrid_.Append(it);
        operands_.Append(it);
        return;
    }
    if (secondGrid_.Count() > 0 && !it->AlignsWith(*secondGrid_[0]))
        return;
    owned_.Append(it);
    made.release();
    secondGrid_.Append(it);
    // The original keeps the full request as the reference for offsets; the copy is moved about
    // and is what the callback reads as the operand. Both lists grow together, so copies_[i]
    // belongs to secondGrid_[i].
    auto copy = std::make_unique<CPixIterator>(*it);
    copies_.Append(copy.get());
    CPixIterator* working = copy.release();
    operands_.Append(working);
}

// An empty list answers true, so a scan without single-pass operands still gets past the first
// test in ScanPieces.
bool CPixScanner::StepAll(List& list)
{
    for (std::uint64_t i = 0; i < list.Count(); ++i)
        if (!list[i]->Next_LRTB(true))
            return false;
    return true;
}

void CPixScanner::Scan(Callback callback, void* data)
{
    if (owned_.Count() == 0)
        return;
    // Column -1 lies before the first segment, because ScanPieces steps an iterator before it
    // reads it.
    for (std::uint64_t i = 0; i < owned_.Count(); ++i)
        owned_[i]->SetPosition(-1, 0, false);
    for (std::uint64_t i = 0; i < copies_.Count(); ++i)
        copies_[i]->SetEmpty();
    try {
        ScanPieces(callback, data);
    } catch (...) {
        for (std::uint64_t i = 0; i < owned_.Count(); ++i)
            owned_[i]->SetNULL();
        for (std::uint64_t i = 0; i < copies_.Count(); ++i)
            copies_[i]->SetEmpty();
        throw;
    }
    // The owned iterators need their requests for another Scan, which does not set them again; the
    // copies get a new request in each main-grid segment.
    for (std::uint64_t i = 0; i < owned_.Count(); ++i)
        owned_[i]->SetNULL();
    for (std::uint64_t i = 0; i < copies_.Count(); ++i)
        copies_[i]->SetEmpty();
}

void CPixScanner::ScanPieces(Callback callback, void* data)
{
    if (!StepAll(singlePass_))
        return;
    if (mainGrid_.Count() == 0) {
        for (std::uint64_t i = 0; i < singlePass_.Count(); ++i)
            singlePass_[i]->CalcPixels(0, 0, 0, 0);
        callback(*this, data);
        return;
    }
    CPixIterator& lead = *mainGrid_[0];
    while (StepAll(mainGrid_)) {
        // Aligned iterators step together, so the first one's segment speaks for the whole grid.
        // With a request starting at x = 90 and a segment 100..228, dx is 10 and width 128.
        const CRectL segment = lead.SegBounds();
        const CRectL request = lead.ReqBounds();
        const int dx = segment.left - request.left;
        const int dy = segment.top - request.top;
        const int width = segment.right - segment.left;
        const int height = segment.bottom - segment.top;
        if (secondGrid_.Count() == 0) {
            for (std::uint64_t i = 0; i < singlePass_.Count(); ++i)
                singlePass_[i]->CalcPixels(dx, dy, width, height);
            for (std::uint64_t i = 0; i < mainGrid_.Count(); ++i)
                mainGrid_[i]->CalcPixels(0, 0, 0, 0);
            if (!callback(*this, data))
                return;
            continue;
        }
        for (std::uint64_t i = 0; i < copies_.Count(); ++i) {
            // With dx = 10 and width 128, a second-grid request starting at 300 gives its copy the
            // request 310..438.
            const CRectL own = secondGrid_[i]->ReqBounds();
            copies_[i]->SetRequest(own.left + dx, own.top + dy, width, height);
        }
        CPixIterator& first = *copies_[0];
        while (StepAll(copies_)) {
            const CRectL sub = first.SegBounds();
            const CRectL subRequest = first.ReqBounds();
            const int ex = sub.left - subRequest.left;
            const int ey = sub.top - subRequest.top;
            const int w = sub.right - sub.left;
            const int h = sub.bottom - sub.top;
            // If that copy's first segment ends at 320, the second piece has ex = 10. Main-grid
            // operands count from their current segment and take ex; single-pass operands count
            // from their request and take dx + ex = 20.
            for (std::uint64_t i = 0; i < singlePass_.Count(); ++i)
                singlePass_[i]->CalcPixels(dx + ex, dy + ey, w, h);
            for (std::uint64_t i = 0; i < mainGrid_.Count(); ++i)
                mainGrid_[i]->CalcPixels(ex, ey, w, h);
            for (std::uint64_t i = 0; i < copies_.Count(); ++i)
                copies_[i]->CalcPixels(0, 0, 0, 0);
            if (!callback(*this, data))
                return;
        }
    }
}

void CPixScanner::Scan(CScannerPixop& op)
{
    Scan(OpFunction, &op);
}

bool CPixScanner::OpFunction(const CPixScanner& scanner, void* data)
{
    return static_cast<CScannerPixop*>(data)->ScanSegment(scanner);
}

} // namespace Kalvex
