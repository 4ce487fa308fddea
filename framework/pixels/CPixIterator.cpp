/*
 * Walks the tiles of a pixmap that a requested rectangle touches and gives views of the part of
 * each tile inside the request. Attach, ApplyPlanes and ApplyRequest set up the pixmap, the plane
 * range and the tile grid, in that order; SetPosition then works out the segment for one tile and
 * gets its plane pointers. In a virtual pixmap those come from blocks checked out per plane, in a
 * basic one from its base address. Blocks are released using the current position and plane range,
 * so each change of state releases first.
 */
#include "framework/pixels/CPixIterator.h"

#include <algorithm>
#include <exception>

#include "framework/pixels/CBasicPixmap.h"
#include "framework/pixels/CPixmap.h"
#include "framework/pixels/CVirtualBlock.h"
#include "framework/pixels/CVirtualPixmap.h"

namespace Kalvex {

CPixIterator::CPixIterator() = default;

CPixIterator::CPixIterator(CPixmap& pixmap, int firstPlane, int planeCount)
{
    Attach(pixmap);
    ApplyPlanes(firstPlane, planeCount);
}

CPixIterator::CPixIterator(CPixmap& pixmap, const CRectL& request, int firstPlane, int planeCount)
{
    Attach(pixmap);
    ApplyPlanes(firstPlane, planeCount);
    ApplyRequest(request);
}

// The position, segment and held blocks are not copied: a checkout belongs to the iterator that
// made it, and the copy acquires its own when it is positioned.
CPixIterator::CPixIterator(const CPixIterator& other)
    : pixmap_(other.pixmap_), memory_(other.memory_), virtual_(other.virtual_), view_(other.view_),
      planeBytes_(other.planeBytes_), reqLeft_(other.reqLeft_), reqTop_(other.reqTop_), reqWidth_(other.reqWidth_),
      reqHeight_(other.reqHeight_), tileWidth_(other.tileWidth_), tileHeight_(other.tileHeight_),
      firstColumn_(other.firstColumn_), firstRow_(other.firstRow_), columns_(other.columns_), rows_(other.rows_),
      xOffset_(other.xOffset_), firstWidth_(other.firstWidth_), lastWidth_(other.lastWidth_), yOffset_(other.yOffset_),
      firstHeight_(other.firstHeight_), lastHeight_(other.lastHeight_)
{
    SizeLists(other.view_.planeCount);
}

CPixIterator& CPixIterator::operator=(const CPixIterator& other)
{
    if (this == &other)
        return *this;
    // Done while the old pixmap, grid and position still stand, since they name the tiles to check
    // in.
    ReleaseBlocks(false, false);
    try {
        SizeLists(other.view_.planeCount);
        view_ = other.view_;
    } catch (...) {
        // If sizing or copying the view fails, the iterator keeps its old pixmap but has no planes
        // and no request, so no half-assigned state remains.
        SetVacant();
        throw;
    }
    pixmap_ = other.pixmap_;
    memory_ = other.memory_;
    virtual_ = other.virtual_;
    planeBytes_ = other.planeBytes_;
    reqLeft_ = other.reqLeft_;
    reqTop_ = other.reqTop_;
    reqWidth_ = other.reqWidth_;
    reqHeight_ = other.reqHeight_;
    tileWidth_ = other.tileWidth_;
    tileHeight_ = other.tileHeight_;
    firstColumn_ = other.firstColumn_;
    firstRow_ = other.firstRow_;
    columns_ = other.columns_;
    rows_ = other.rows_;
    xOffset_ = other.xOffset_;
    firstWidth_ = other.firstWidth_;
    lastWidth_ = other.lastWidth_;
    yOffset_ = other.yOffset_;
    firstHeight_ = other.firstHeight_;
    lastHeight_ = other.lastHeight_;
    ZeroSegment();
    column_ = -1;
    row_ = 0;
    return *this;
}

CPixIterator::~CPixIterator()
{
    try {
        ReleaseBlocks(false, false);
    } catch (...) {
        // A destructor cannot report a failed check-in, so the program ends here.
        std::terminate();
    }
}

// Overwrites the entries without checking anything in, so held blocks must be released before
// this. A null in held_ means that the plane has no block checked out.
void CPixIterator::SizeLists(int count)
{
    const std::uint64_t n = count > 0 ? static_cast<std::uint64_t>(count) : 0;
    held_.SetCount(n);
    bases_.SetCount(n);
    for (std::uint64_t i = 0; i < n; ++i) {
        held_[i] = nullptr;
        bases_[i] = nullptr;
    }
}

void CPixIterator::Attach(CPixmap& pixmap)
{
    // Only the address is kept, so the pixmap must outlive its use here. When both casts give
    // null, AcquireBlocks leaves the plane pointers null.
    pixmap_ = &pixmap;
    memory_ = dynamic_cast<CBasicPixmap*>(&pixmap);
    virtual_ = dynamic_cast<CVirtualPixmap*>(&pixmap);
    planeBytes_ = pixmap.GetPlaneBytes();
    tileWidth_ = pixmap.GetTileWidth();
    tileHeight_ = pixmap.GetTileHeight();
    view_.SetColumnBits(pixmap.GetPixBits());
    view_.SetRowBytes(pixmap.GetRowBytes());
}

void CPixIterator::ApplyPlanes(int firstPlane, int planeCount)
{
    const int planes = pixmap_ ? pixmap_->GetPlanes() : 0;
    int first = 0;
    int count = 0;
    if (planes > 0) {
        // A first plane beyond the end becomes the last plane, and a negative or too large count
        // means all that remain: with 4 planes, first 2 and count 5 give planes 2 and 3.
        first = firstPlane < 0 ? 0 : std::min(firstPlane, planes - 1);
        const int remaining = planes - first;
        count = planeCount < 0 || planeCount > remaining ? remaining : planeCount;
    }
    view_.SetPlanes(first, count);
    SizeLists(count);
}

void CPixIterator::ClearGrid()
{
    reqLeft_ = reqTop_ = reqWidth_ = reqHeight_ = 0;
    firstColumn_ = firstRow_ = columns_ = rows_ = 0;
    xOffset_ = firstWidth_ = lastWidth_ = 0;
    yOffset_ = firstHeight_ = lastHeight_ = 0;
}

void CPixIterator::ZeroSegment()
{
    segLeft_ = segTop_ = segWidth_ = segHeight_ = segXOffset_ = segYOffset_ = 0;
}

// Clips the request to the pixmap. A request outside it leaves zero columns and rows, for which
// SetPosition gives false at every position. The current position is not reset here.
void CPixIterator::ApplyRequest(const CRectL& request)
{
    ClearGrid();
    if (!pixmap_)
        return;
    const CRectL bounds = pixmap_->Bounds();
    const int left = std::max(request.left, bounds.left);
    const int top = std::max(request.top, bounds.top);
    const int right = std::min(request.right, bounds.right);
    const int bottom = std::min(request.bottom, bounds.bottom);
    if (left >= right || top >= bottom)
        return;
    reqLeft_ = left;
    reqTop_ = top;
    reqWidth_ = right - left;
    reqHeight_ = bottom - top;
    firstColumn_ = pixmap_->XPixToTile(left);
    firstRow_ = pixmap_->YPixToTile(top);
    // The right edge is exclusive, so the last pixel decides the last tile.
    columns_ = pixmap_->XPixToTile(right - 1) + 1 - firstColumn_;
    rows_ = pixmap_->YPixToTile(bottom - 1) + 1 - firstRow_;
    xOffset_ = pixmap_->XPixToOffset(left);
    yOffset_ = pixmap_->YPixToOffset(top);
    if (columns_ == 1) {
        firstWidth_ = reqWidth_;
        lastWidth_ = 0;
    } else {
        // With tiles 64 wide from x = 0, a request from 50 to 200 touches 4 columns: the offset is
        // 50, the first width 64 - 50 = 14, and the last 150 - 14 - 2 * 64 = 8.
        firstWidth_ = tileWidth_ - xOffset_;
        lastWidth_ = reqWidth_ - firstWidth_ - (columns_ - 2) * tileWidth_;
    }
    if (rows_ == 1) {
        firstHeight_ = reqHeight_;
        lastHeight_ = 0;
    } else {
        firstHeight_ = tileHeight_ - yOffset_;
        lastHeight_ = reqHeight_ - firstHeight_ - (rows_ - 2) * tileHeight_;
    }
}

void CPixIterator::Set(CPixmap& pixmap, const CRectL& request, int firstPlane, int planeCount)
{
    // Releases the old pixmap's blocks before Attach replaces the pointers needed for it.
    SetVacant();
    Attach(pixmap);
    ApplyPlanes(firstPlane, planeCount);
    ApplyRequest(request);
}

// Leaves the request empty, so there are no tiles to visit until SetRequest.
void CPixIterator::SetPixmap(CPixmap& pixmap, int firstPlane, int planeCount)
{
    SetVacant();
    Attach(pixmap);
    ApplyPlanes(firstPlane, planeCount);
}

void CPixIterator::SetPlanes(int firstPlane, int planeCount)
{
    // Must precede ApplyPlanes, which changes the first plane used for check-in and clears the
    // list of held blocks. The request stays as it was.
    SetNULL();
    ApplyPlanes(firstPlane, planeCount);
}

void CPixIterator::SetRequest(const CRectL& request)
{
    // The old grid's first column and row are needed to check blocks in, so this comes before they
    // change.
    SetNULL();
    ApplyRequest(request);
}

void CPixIterator::SetRequest(int left, int top, int width, int height)
{
    SetRequest(CRectL(left, top, left + width, top + height));
}

void CPixIterator::SetNULL()
{
    ReleaseBlocks(false, false);
    ZeroSegment();
    // One column before the first tile, so that Next_LRTB begins at column 0, row 0. With several
    // rows and columns the other orders need to be placed on their own starting corner first.
    column_ = -1;
    row_ = 0;
}

void CPixIterator::SetEmpty()
{
    SetNULL();
    ClearGrid();
}

void CPixIterator::SetVacant()
{
    // The blocks are checked in here, before the lists that hold their pointers are cleared.
    SetEmpty();
    view_.SetPlanes(0, 0);
    held_.Clear();
    bases_.Clear();
}

// The deepest of the four resets: SetNULL drops the position, SetEmpty also the request, SetVacant
// also the planes, and this one the pixmap too.
void CPixIterator::SetVoid()
{
    SetVacant();
    pixmap_ = nullptr;
    memory_ = nullptr;
    virtual_ = nullptr;
    planeBytes_ = 0;
    view_.SetColumnBits(0);
    view_.SetRowBytes(0);
    tileWidth_ = tileHeight_ = 0;
}

void CPixIterator::ReleaseBlocks(bool changed, bool touch)
{
    const int count = static_cast<int>(bases_.Count());
    // Cleared for either kind of pixmap, so no data pointer is kept past the release.
    for (int i = 0; i < count; ++i)
        bases_[i] = nullptr;
    if (!virtual_)
        return;
    // Derived from the current position, so callers must not move column_, row_ or the grid before
    // this.
    const int tileColumn = firstColumn_ + column_;
    const int tileRow = firstRow_ + row_;
    for (int i = 0; i < count; ++i)
        if (held_[i])
            virtual_->CheckIn(tileColumn, tileRow, view_.firstPlane + i, held_[i], changed, touch);
}

void CPixIterator::AcquireBlocks(bool touch)
{
    const int count = static_cast<int>(bases_.Count());
    if (count == 0)
        return;
    if (memory_) {
        unsigned char* base = memory_->Base();
        // The cast widens the product before it is formed: plane 3 of 1,000,000,000 bytes each
        // starts beyond the range of a 32-bit int.
        for (int i = 0; i < count; ++i)
            bases_[i] = base + static_cast<std::ptrdiff_t>(view_.firstPlane + i) * planeBytes_;
    } else if (virtual_) {
        const int tileColumn = firstColumn_ + column_;
        const int tileRow = firstRow_ + row_;
        for (int i = 0; i < count; ++i) {
            const int plane = view_.firstPlane + i;
            // A plane already held is only touched, never checked out twice. If a checkout throws,
            // earlier planes stay in held_ for SetPosition to release.
            if (!held_[i]) {
                virtual_->CheckOut(tileColumn, tileRow, plane, held_[i], touch);
            } else if (touch) {
                virtual_->TouchTile(tileColumn, tileRow, plane);
            }
            bases_[i] = held_[i]->GetData();
        }
    }
}

bool CPixIterator::SetPosition(int column, int row, bool touch)
{
    // Clamped to one step outside the grid on either side, which lets a finished walk rest just
    // past its last tile.
    const int c = column < -1 ? -1 : std::min(column, columns_);
    const int r = row < -1 ? -1 : std::min(row, rows_);
    // Staying put keeps the blocks and the segment; only a requested touch is passed on.
    if (c == column_ && r == row_) {
        if (c < 0 || r < 0 || c >= columns_ || r >= rows_)
            return false;
        if (touch && virtual_) {
            for (int i = 0; i < view_.planeCount; ++i)
                virtual_->TouchTile(firstColumn_ + c, firstRow_ + r, view_.firstPlane + i);
        }
        return true;
    }
    // Checks in the old tile while column_ and row_ still name it. Each release here passes false
    // for changed, so writes are reported through Changed before moving on.
    ReleaseBlocks(false, false);
    column_ = c;
    row_ = r;
    if (c < 0 || r < 0 || c >= columns_ || r >= rows_) {
        ZeroSegment();
        return false;
    }
    // The first column is tested before the last because a single column is both, and its
    // lastWidth_ is 0. In the example of a request from 50 to 200, column 2 starts at 50 + 14 + 64
    // = 128 and is 64 wide.
    if (c == 0) {
        segLeft_ = reqLeft_;
        segWidth_ = firstWidth_;
        segXOffset_ = xOffset_;
    } else if (c == columns_ - 1) {
        segLeft_ = reqLeft_ + firstWidth_ + (columns_ - 2) * tileWidth_;
        segWidth_ = lastWidth_;
        segXOffset_ = 0;
    } else {
        segLeft_ = reqLeft_ + firstWidth_ + (c - 1) * tileWidth_;
        segWidth_ = tileWidth_;
        segXOffset_ = 0;
    }
    if (r == 0) {
        segTop_ = reqTop_;
        segHeight_ = firstHeight_;
        segYOffset_ = yOffset_;
    } else if (r == rows_ - 1) {
        segTop_ = reqTop_ + firstHeight_ + (rows_ - 2) * tileHeight_;
        segHeight_ = lastHeight_;
        segYOffset_ = 0;
    } else {
        segTop_ = reqTop_ + firstHeight_ + (r - 1) * tileHeight_;
        segHeight_ = tileHeight_;
        segYOffset_ = 0;
    }
    try {
        AcquireBlocks(touch);
    } catch (...) {
        // Planes acquired before the failure are given back and the position is reset. Otherwise a
        // second call for the same tile would take the early exit above and report success without
        // pixels.
        ReleaseBlocks(false, false);
        ZeroSegment();
        column_ = -1;
        row_ = 0;
        throw;
    }
    return true;
}

// Past the last tile it rests on column columns_ of the last row, where further calls change
// nothing. Next_RLBT, the exact reverse, steps from there back onto the last tile.
bool CPixIterator::Next_LRTB(bool touch)
{
    const int c = column_, r = row_;
    if (c + 1 < columns_)
        return Step(c + 1, r, touch);
    if (r + 1 < rows_)
        return Step(0, r + 1, touch);
    return Step(columns_, rows_ - 1, touch);
}

// Goes up the rows and ends at column columns_ of row 0, from which Next_RLTB walks the same tiles
// back.
bool CPixIterator::Next_LRBT(bool touch)
{
    const int c = column_, r = row_;
    if (c + 1 < columns_)
        return Step(c + 1, r, touch);
    if (r >= 1)
        return Step(0, r - 1, touch);
    return Step(columns_, 0, touch);
}

bool CPixIterator::Next_RLTB(bool touch)
{
    const int c = column_, r = row_;
    if (c >= 1)
        return Step(c - 1, r, touch);
    if (r + 1 < rows_)
        return Step(columns_ - 1, r + 1, touch);
    return Step(-1, rows_ - 1, touch);
}

// Ends at column -1, row 0, the same position SetNULL sets, so Next_LRTB can follow at once.
bool CPixIterator::Next_RLBT(bool touch)
{
    const int c = column_, r = row_;
    if (c >= 1)
        return Step(c - 1, r, touch);
    if (r >= 1)
        return Step(columns_ - 1, r - 1, touch);
    return Step(-1, 0, touch);
}

// The column orders rest outside the rows instead: this one ends at row rows_ of the last column,
// from which Next_BTRL returns.
bool CPixIterator::Next_TBLR(bool touch)
{
    const int c = column_, r = row_;
    if (r + 1 < rows_)
        return Step(c, r + 1, touch);
    if (c + 1 < columns_)
        return Step(c + 1, 0, touch);
    return Step(columns_ - 1, rows_, touch);
}

bool CPixIterator::Next_TBRL(bool touch)
{
    const int c = column_, r = row_;
    if (r + 1 < rows_)
        return Step(c, r + 1, touch);
    if (c >= 1)
        return Step(c - 1, 0, touch);
    return Step(0, rows_, touch);
}

bool CPixIterator::Next_BTLR(bool touch)
{
    const int c = column_, r = row_;
    if (r >= 1)
        return Step(c, r - 1, touch);
    if (c + 1 < columns_)
        return Step(c + 1, rows_ - 1, touch);
    // Row -1 is the resting place of the upward orders; Next_TBRL goes from it to row 0 of the
    // same column.
    return Step(columns_ - 1, -1, touch);
}

bool CPixIterator::Next_BTRL(bool touch)
{
    const int c = column_, r = row_;
    if (r >= 1)
        return Step(c, r - 1, touch);
    if (c >= 1)
        return Step(c - 1, rows_ - 1, touch);
    return Step(0, -1, touch);
}

// Rewrites the iterator's own view and returns it, so the next call replaces the result. Moving to
// another tile does not update it; call this again after each step.
CPixels& CPixIterator::CalcPixels(int dx, int dy, int width, int height)
{
    MakePixels(view_, dx, dy, width, height);
    return view_;
}

// The offsets dx and dy count from the segment's top left corner. A width or height of 0 or less
// means the rest of the segment, while a positive one is taken as given and must fit inside it.
void CPixIterator::MakePixels(CPixels& out, int dx, int dy, int width, int height) const
{
    if (&out != &view_)
        out = view_;
    // Counted in bits because samples may be narrower than a byte: pixel 13 at 1 bit each lies in
    // byte 1 with bitOffset 5.
    const long long bitPosition = static_cast<long long>(segXOffset_ + dx) * view_.columnBits;
    const long long rowOffset = static_cast<long long>(segYOffset_ + dy) * view_.rowBytes;
    out.bitOffset = static_cast<int>(bitPosition & 7);
    out.left = segLeft_ + dx;
    out.top = segTop_ + dy;
    out.width = width > 0 ? width : segWidth_ - dx;
    out.height = height > 0 ? height : segHeight_ - dy;
    const int count = static_cast<int>(bases_.Count());
    // A plane without a base stays null, so no offset is added to a null pointer.
    for (int i = 0; i < count && i < out.planeCount; ++i)
        out.planes[i] = bases_[i] ? bases_[i] + rowOffset + bitPosition / 8 : nullptr;
}

void CPixIterator::Touch() const
{
    // Only tiles of a virtual pixmap are tracked, so for other pixmaps this does nothing.
    if (!virtual_ || IsNULL())
        return;
    for (int i = 0; i < view_.planeCount; ++i)
        virtual_->TouchTile(firstColumn_ + column_, firstRow_ + row_, view_.firstPlane + i);
}

// The plane counts from the first plane of the view, not of the pixmap; one out of range is
// ignored.
void CPixIterator::Touch(int plane) const
{
    if (!virtual_ || IsNULL() || plane < 0 || plane >= view_.planeCount)
        return;
    virtual_->TouchTile(firstColumn_ + column_, firstRow_ + row_, view_.firstPlane + plane);
}

// Acts on the current tile, so it has to be called after writing and before the iterator moves.
void CPixIterator::Changed() const
{
    if (!virtual_ || IsNULL())
        return;
    for (int i = 0; i < view_.planeCount; ++i)
        virtual_->ChangedTile(firstColumn_ + column_, firstRow_ + row_, view_.firstPlane + i);
}

void CPixIterator::Changed(int plane) const
{
    if (!virtual_ || IsNULL() || plane < 0 || plane >= view_.planeCount)
        return;
    virtual_->ChangedTile(firstColumn_ + column_, firstRow_ + row_, view_.firstPlane + plane);
}

// True when both walks have the same number of tiles with equal segment sizes, so two iterators
// can be stepped together. The requests may lie at different places.
bool CPixIterator::AlignsWith(const CPixIterator& other) const
{
    if (columns_ != other.columns_ || rows_ != other.rows_)
        return false;
    if (firstWidth_ != other.firstWidth_ || firstHeight_ != other.firstHeight_)
        return false;
    if (lastWidth_ != other.lastWidth_ || lastHeight_ != other.lastHeight_)
        return false;
    // Only middle columns show the full tile width, and there are none below three columns.
    if (columns_ >= 3 && tileWidth_ != other.tileWidth_)
        return false;
    if (rows_ >= 3 && tileHeight_ != other.tileHeight_)
        return false;
    return true;
}

} // namespace Kalvex
