/*
 * Scales a rectangle of one pixel map into a rectangle of another, each axis on its own being
 * copied, shrunk or grown. SetBounds picks a mode per axis and builds the hint tables; SourceRect
 * uses them to find the source pixels a destination part needs, and ScaleOf opens windows on both
 * parts and runs the kernel for the mode pair. CPixmapScaler splits the job into cells and pieces,
 * one piece a step, so it can be driven with progress. Bounds must be set before any scaling,
 * because modes, hints and piece counts all come from them.
 */
#include "framework/pixels/CPixScaler.h"

#include <algorithm>
#include <type_traits>

#include "framework/foundation/CBlock.h"
#include "framework/pixels/CPixIterator.h"
#include "framework/pixels/CPixWindow.h"
#include "framework/pixels/ScaleKernels.h"

namespace Kalvex {

namespace {

// A power of two, so that the piece counts from Pieces, at most 128, divide it without remainder.
constexpr int kCellSize = 128;

bool Empty(const CRectL& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

bool Inside(const CRectL& r, const CRectL& b)
{
    return r.left >= b.left && r.top >= b.top && r.right <= b.right && r.bottom <= b.bottom;
}

// Rectangles that don't meet give crossed edges, which Empty recognises.
CRectL Intersect(const CRectL& a, const CRectL& b)
{
    return CRectL(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                  std::min(a.bottom, b.bottom));
}

// The number of planes a selection comes to, settled as the iterators settle it.
int SettledPlanes(CPixmap& pixmap, int firstPlane, int planeCount)
{
    CPixIterator it(pixmap, firstPlane, planeCount);
    return it.GetPlaneCount();
}

// How many pieces a cell side is cut into, so that a piece reads a bounded stretch of source. It
// is the first power of two not below the shrink ratio, capped at 128. Going from 500 to 100 the
// ratio is 5, so n runs 2, 4, 8; a piece is then 16 pixels wide and covers about 80 source pixels
// instead of the 640 of a whole cell. The destination size must not be 0.
int Pieces(int dst, int src)
{
    const double r = static_cast<double>(src) / dst;
    if (r <= 1)
        return 1;
    int n = 2;
    while (n <= 64 && r > n)
        n *= 2;
    return n;
}

int SampleBits(EPixSample s)
{
    switch (s) {
    case kPixSample_U8:
        return 8;
    case kPixSample_U16:
        return 16;
    case kPixSample_F32:
        return 32;
    default:
        // No known width; CPixmapScaler::SetBounds refuses the job on 0.
        return 0;
    }
}

} // namespace

CPixScaler::CPixScaler(EPixSample sample) : sampleType(sample) {}

CPixScaler::~CPixScaler() = default;

void CPixScaler::DoSetEmpty()
{
    CPixState::DoSetEmpty();
    dstBounds = CRectL();
    srcBounds = CRectL();
    xHints.Clear();
    yHints.Clear();
    xScale = yScale = 1.0f;
    xMode = yMode = 0;
}

void CPixScaler::SetBounds(const CRectL& dst, const CRectL& src)
{
    // Unchanged bounds keep the hint tables already built.
    if (dst == dstBounds && src == srcBounds)
        return;
    if (Empty(dst) || Empty(src)) {
        DoSetEmpty();
        return;
    }
    // Stored before the hints exist, so the handler below must clear them again. Otherwise a retry
    // with the same bounds would take the early return above and scale with missing hints.
    dstBounds = dst;
    srcBounds = src;
    try {
        const int dw = dst.right - dst.left, sw = src.right - src.left;
        const int dh = dst.bottom - dst.top, sh = src.bottom - src.top;
        // Mode 1 shrinks, 2 grows and 0 copies: 100 source columns into 50 give 1, into 200 give
        // 2. A table or scale left from earlier bounds may stay behind in another mode, so readers
        // must check the mode first.
        if (dw < sw) {
            xScale = FCalcAveScaleHints(xHints, dw, sw, src.left);
            xMode = 1;
        } else if (dw > sw) {
            FCalcIntScaleHints(xHints, dw, sw, src.left);
            xMode = 2;
        } else {
            xMode = 0;
        }
        if (dh < sh) {
            yScale = FCalcAveScaleHints(yHints, dh, sh, src.top);
            yMode = 1;
        } else if (dh > sh) {
            FCalcIntScaleHints(yHints, dh, sh, src.top);
            yMode = 2;
        } else {
            yMode = 0;
        }
    } catch (...) {
        DoSetEmpty();
        throw;
    }
}

// Finds the source rectangle that a destination part reads. The part must be non-empty and lie
// inside dstBounds, since its first and last pixels index the hint tables.
void CPixScaler::SourceRect(const CRectL& d, CRectL& s)
{
    if (xMode == 1 || xMode == 2) {
        s.left = xHints[d.left - dstBounds.left].i0;
        // i1 is the last source column used, itself included, while right is exclusive, hence the
        // 1 added.
        s.right = xHints[d.right - 1 - dstBounds.left].i1 + 1;
    } else {
        // A copied axis is only shifted: with dstBounds.left 10 and srcBounds.left 110, columns 20
        // to 30 come from 120 to 130.
        s.left = d.left + (srcBounds.left - dstBounds.left);
        s.right = d.right + (srcBounds.left - dstBounds.left);
    }
    if (yMode == 1 || yMode == 2) {
        s.top = yHints[d.top - dstBounds.top].i0;
        s.bottom = yHints[d.bottom - 1 - dstBounds.top].i1 + 1;
    } else {
        s.top = d.top + (srcBounds.top - dstBounds.top);
        s.bottom = d.bottom + (srcBounds.top - dstBounds.top);
    }
}

void CPixScaler::Scale(CPixmap& dst, const CPixmap& src, const CRectL& dstPart, const CRectL& srcPart, int df, int dc,
                       int sf, int sc)
{
    switch (sampleType) {
    case kPixSample_U8:
        Scale_U8(dst, src, dstPart, srcPart, df, dc, sf, sc);
        break;
    case kPixSample_U16:
        Scale_U16(dst, src, dstPart, srcPart, df, dc, sf, sc);
        break;
    case kPixSample_F32:
        Scale_F32(dst, src, dstPart, srcPart, df, dc, sf, sc);
        break;
    default:
        break;
    }
}

void CPixScaler::Scale_U8(CPixmap& dst, const CPixmap& src, const CRectL& dstPart, const CRectL& srcPart, int df,
                          int dc, int sf, int sc)
{
    ScaleOf<unsigned char>(dst, src, dstPart, srcPart, df, dc, sf, sc);
}

void CPixScaler::Scale_U16(CPixmap& dst, const CPixmap& src, const CRectL& dstPart, const CRectL& srcPart, int df,
                           int dc, int sf, int sc)
{
    ScaleOf<unsigned short>(dst, src, dstPart, srcPart, df, dc, sf, sc);
}

void CPixScaler::Scale_F32(CPixmap& dst, const CPixmap& src, const CRectL& dstPart, const CRectL& srcPart, int df,
                           int dc, int sf, int sc)
{
    ScaleOf<float>(dst, src, dstPart, srcPart, df, dc, sf, sc);
}

// Picks one of nine kernels by the mode pair; the argument S is pasted on as the sample suffix. It
// relies on the local names of ScaleOf. Averaging rows needs acc, growing rows after a change of
// width needs both rowA and rowB, and plain copying needs no scratch.
#define KALVEX_SCALE_DISPATCH(S)                                                                                       \
    if (yMode == 0 && xMode == 0)                                                                                      \
        Scale_YCopy_XCopy_##S(d, s);                                                                                   \
    else if (yMode == 0 && xMode == 1)                                                                                 \
        Scale_YCopy_XShrink_##S(d, s, xh, xs);                                                                         \
    else if (yMode == 0 && xMode == 2)                                                                                 \
        Scale_YCopy_XGrow_##S(d, s, xh);                                                                               \
    else if (yMode == 1 && xMode == 0)                                                                                 \
        Scale_YShrink_XCopy_##S(d, s, acc, yh, ys);                                                                    \
    else if (yMode == 1 && xMode == 1)                                                                                 \
        Scale_YShrink_XShrink_##S(d, s, rowA, acc, xh, yh, xs, ys);                                                    \
    else if (yMode == 1 && xMode == 2)                                                                                 \
        Scale_YShrink_XGrow_##S(d, s, rowA, acc, xh, yh, ys);                                                          \
    else if (yMode == 2 && xMode == 0)                                                                                 \
        Scale_YGrow_XCopy_##S(d, s, yh);                                                                               \
    else if (yMode == 2 && xMode == 1)                                                                                 \
        Scale_YGrow_XShrink_##S(d, s, rowA, rowB, xh, yh, xs);                                                         \
    else if (yMode == 2 && xMode == 2)                                                                                 \
        Scale_YGrow_XGrow_##S(d, s, rowA, rowB, xh, yh);

template <typename T>
void CPixScaler::ScaleOf(CPixmap& dst, const CPixmap& src, const CRectL& dstPart, const CRectL& srcPart, int df, int dc,
                         int sf, int sc)
{
    // The windows cover just this part, so the kernels work from its corner and not from that of
    // the map.
    CPixWindow dstWin(dst, dstPart, df, dc, kEdgeFillConstant, false);
    CPixWindow srcWin(const_cast<CPixmap&>(src), srcPart, sf, sc, kEdgeFillConstant, false);
    const int W = dstPart.right - dstPart.left;
    // One block holds W doubles followed by two rows of W samples. For W = 128 that is 1280 bytes
    // with 8-bit samples and 2048 with floats. The doubles come first, which leaves the sample
    // rows at a multiple of 8 bytes, aligned for each sample type. The size is computed in 64 bits
    // so the product can't overflow an int.
    CMemoryBlock scratch(static_cast<std::uint64_t>(W) * (8 + 2 * sizeof(T)));
    double* acc = reinterpret_cast<double*>(scratch.GetData());
    T* rowA = reinterpret_cast<T*>(scratch.GetData() + static_cast<std::size_t>(W) * 8);
    T* rowB = rowA + W;
    // Moved on to the part's first column, as the tables start at dstBounds: with bounds from 10
    // and a part from 74, the kernel's column 0 uses hint 64. A copied axis gets null because its
    // table may be empty or out of date.
    const FScaleHint* xh = xMode == 0 ? nullptr : xHints.Data() + (dstPart.left - dstBounds.left);
    const FScaleHint* yh = yMode == 0 ? nullptr : yHints.Data() + (dstPart.top - dstBounds.top);
    const double xs = xScale, ys = yScale;
    CPixels& d = dstWin.Pixels();
    const CPixels& s = srcWin.Pixels();
    // Decided at compile time, so each instantiation only has to compile the kernels of its own
    // sample type.
    if constexpr (std::is_same_v<T, unsigned char>) {
        KALVEX_SCALE_DISPATCH(8)
    } else if constexpr (std::is_same_v<T, unsigned short>) {
        KALVEX_SCALE_DISPATCH(16)
    } else {
        KALVEX_SCALE_DISPATCH(F32)
    }
    dstWin.Changed();
    // Written back here, where a failure can pass to the caller, not in the destructor.
    dstWin.Flush();
}

#undef KALVEX_SCALE_DISPATCH

CPixmapScaler::CPixmapScaler(EPixSample sample) : CPixScaler(sample) {}

CPixmapScaler::CPixmapScaler(CPixmap& dst, CPixmap& src, EPixSample sample, int df, int dc, int sf, int sc)
    : CPixScaler(sample), dstPixmap(&dst), srcPixmap(&src), dstFirstPlane(df), dstPlaneCount(dc), srcFirstPlane(sf),
      srcPlaneCount(sc)
{
    // Runs after the initialisers because it reads the maps and plane selections. The qualified
    // name makes plain that no further override is called during construction.
    CPixmapScaler::SetBounds(dst.Bounds(), src.Bounds());
}

CPixmapScaler::CPixmapScaler(CPixmap& dst, CPixmap& src, const CRectL& dstRect, const CRectL& srcRect,
                             EPixSample sample, int df, int dc, int sf, int sc)
    : CPixScaler(sample), dstPixmap(&dst), srcPixmap(&src), dstFirstPlane(df), dstPlaneCount(dc), srcFirstPlane(sf),
      srcPlaneCount(sc)
{
    CPixmapScaler::SetBounds(dstRect, srcRect);
}

CPixmapScaler::~CPixmapScaler() = default;

void CPixmapScaler::DoSetEmpty()
{
    // With cellTotal at 0 ComputeCell returns before it divides by piecesAcross, so the two must
    // be cleared together.
    piecesAcross = piecesDown = 0;
    cellTotal = 0;
    CPixScaler::DoSetEmpty();
}

void CPixmapScaler::ClearPixmaps()
{
    // Without maps, a later SetBounds leaves the scaler empty until SetPixmaps is called.
    dstPixmap = srcPixmap = nullptr;
    dstFirstPlane = srcFirstPlane = 0;
    dstPlaneCount = srcPlaneCount = -1;
    DoSetEmpty();
}

void CPixmapScaler::SetPixmaps(CPixmap& dst, CPixmap& src, int df, int dc, int sf, int sc)
{
    SetPixmaps(dst, src, dst.Bounds(), src.Bounds(), df, dc, sf, sc);
}

void CPixmapScaler::SetPixmaps(CPixmap& dst, CPixmap& src, const CRectL& dstRect, const CRectL& srcRect, int df, int dc,
                               int sf, int sc)
{
    dstPixmap = &dst;
    srcPixmap = &src;
    dstFirstPlane = df;
    dstPlaneCount = dc;
    srcFirstPlane = sf;
    srcPlaneCount = sc;
    // Comes last, since the checks in SetBounds are made against the maps and planes just stored.
    SetBounds(dstRect, srcRect);
}

// Prepares the job, or leaves it empty if it can't be done. A refusal is not reported: cellTotal
// stays 0, so driving the scaler does no steps.
void CPixmapScaler::SetBounds(const CRectL& dstRect, const CRectL& srcRect)
{
    if (!dstPixmap || !srcPixmap) {
        DoSetEmpty();
        return;
    }
    // Selections of different plane counts would have the kernels read planes the
    // source window lacks, and a sample type of another width than either map rows
    // longer than the windows hold: both are refused as invalid jobs.
    const int bits = SampleBits(sampleType);
    if (!Inside(dstRect, dstPixmap->Bounds()) || !Inside(srcRect, srcPixmap->Bounds())
        || SettledPlanes(*dstPixmap, dstFirstPlane, dstPlaneCount)
            != SettledPlanes(*srcPixmap, srcFirstPlane, srcPlaneCount)
        || bits == 0 || dstPixmap->GetPixBits() != bits || srcPixmap->GetPixBits() != bits) {
        DoSetEmpty();
        return;
    }
    CPixScaler::SetBounds(dstRect, srcRect);
    // Empty rectangles can pass the checks above; the base call has then cleared the bounds and
    // there is no grid to set.
    if (Empty(dstBounds) || Empty(srcBounds))
        return;
    try {
        SetGrid(dstBounds, kCellSize, kCellSize);
    } catch (...) {
        // Bounds and hints are already in place here, so a failed grid must take them down too
        // before the error goes on.
        DoSetEmpty();
        throw;
    }
    // Only a shrinking axis is cut, as only there does a cell read more source than its own size.
    // Shrinking 500 columns to 100 at equal height gives 8 across, 1 down and 8 steps a cell.
    piecesAcross = xMode == 1 ? Pieces(dstBounds.right - dstBounds.left, srcBounds.right - srcBounds.left) : 1;
    piecesDown = yMode == 1 ? Pieces(dstBounds.bottom - dstBounds.top, srcBounds.bottom - srcBounds.top) : 1;
    cellTotal = static_cast<unsigned int>(piecesAcross * piecesDown);
}

// One step scales one piece of the cell, and the state is the index of the next piece, counted row
// by row.
bool CPixmapScaler::ComputeCell(int c, int r, unsigned int& count, bool, PixProgressProc progress, void* data)
{
    const unsigned int s = GetState(c, r);
    if (s >= cellTotal)
        return true;
    const CRectL cell = CellRect(c, r);
    // With 8 pieces across and 4 down, state 13 is column 5, row 1. Pieces are 16 by 32, so this
    // one starts 80 right of and 32 below the cell's corner.
    const int column = static_cast<int>(s % static_cast<unsigned int>(piecesAcross));
    const int row = static_cast<int>(s / static_cast<unsigned int>(piecesAcross));
    const int pw = kCellSize / piecesAcross;
    const int ph = kCellSize / piecesDown;
    const int left = cell.left + column * pw;
    const int top = cell.top + row * ph;
    // Pieces are laid out for a full cell, so at the edge some reach past the bounds. Clipping
    // keeps SourceRect inside its hint tables; a piece with nothing left is skipped but still
    // counts as a step, which keeps the total equal for all cells.
    const CRectL piece = Intersect(CRectL(left, top, left + pw, top + ph), dstBounds);
    if (!Empty(piece)) {
        CRectL srcPiece;
        SourceRect(piece, srcPiece);
        Scale(*dstPixmap, *srcPixmap, piece, srcPiece, dstFirstPlane, dstPlaneCount, srcFirstPlane, srcPlaneCount);
    }
    // Advanced only after scaling, so if Scale throws, the same piece is tried again on the next
    // call.
    SetState(c, r, s + 1);
    ++count;
    return DoProgress(1, progress, data);
}

// Does the whole job in one call, without progress or stopping. A job refused by SetBounds returns
// quietly with nothing written. The cast is there because the constructor takes a non-const
// source; ComputeCell passes it on to Scale as const.
void ScalePixels(CPixmap& dst, const CPixmap& src, EPixSample sample, int df, int dc, int sf, int sc)
{
    CPixmapScaler scaler(dst, const_cast<CPixmap&>(src), sample, df, dc, sf, sc);
    scaler.FinishRange(0, 0, scaler.columns, scaler.rows);
}

void ScalePixels(CPixmap& dst, const CPixmap& src, const CRectL& dstRect, const CRectL& srcRect, EPixSample sample,
                 int df, int dc, int sf, int sc)
{
    CPixmapScaler scaler(dst, const_cast<CPixmap&>(src), dstRect, srcRect, sample, df, dc, sf, sc);
    scaler.FinishRange(0, 0, scaler.columns, scaler.rows);
}

} // namespace Kalvex
