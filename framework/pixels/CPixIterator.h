#pragma once
// Walks one rectangle (the request) of one pixel map, plane range fixed, tile by
// tile. Each position is a segment: the part of the request inside one tile. At a
// position the iterator holds the tiles of all its planes checked out (virtual
// maps) and fills its view with plane pointers for the segment or a part of it.
// Every change of map, planes, request or position checks the held tiles in first.
#include "framework/foundation/CArray.h"
#include "framework/foundation/CBlock.h"
#include "framework/foundation/CRect.h"
#include "framework/pixels/CPixels.h"

namespace Kalvex {

class CBasicPixmap;
class CPixGrid;
class CPixmap;
class CVirtualBlock;
class CVirtualPixmap;

class CPixIterator {
public:
    CPixIterator();
    CPixIterator(CPixmap& pixmap, int firstPlane, int planeCount);
    CPixIterator(CPixmap& pixmap, const CRectL& request, int firstPlane, int planeCount);
    // The map, planes, request and grid; unpositioned, holding nothing.
    CPixIterator(const CPixIterator& other);
    CPixIterator& operator=(const CPixIterator& other);
    ~CPixIterator();

    void Set(CPixmap& pixmap, const CRectL& request, int firstPlane, int planeCount);
    void SetPixmap(CPixmap& pixmap, int firstPlane, int planeCount);
    void SetPlanes(int firstPlane, int planeCount);
    void SetRequest(const CRectL& request);
    void SetRequest(int left, int top, int width, int height);
    // Releases and unpositions; the request and grid stay.
    void SetNULL();
    // Releases; request, grid, segment and position cleared.
    void SetEmpty();
    // Empty, with no planes.
    void SetVacant();
    // Vacant and detached from its map.
    void SetVoid();

    void ReleaseBlocks(bool changed, bool touch);
    void AcquireBlocks(bool touch);
    // Moves to (column, row) relative to the first tile; answers whether that is a
    // segment. A check-out failure leaves the iterator unpositioned holding nothing.
    bool SetPosition(int column, int row, bool touch);
    bool Next_LRTB(bool touch);
    bool Next_LRBT(bool touch);
    bool Next_RLTB(bool touch);
    bool Next_RLBT(bool touch);
    bool Next_TBLR(bool touch);
    bool Next_TBRL(bool touch);
    bool Next_BTLR(bool touch);
    bool Next_BTRL(bool touch);

    // The view of the rectangle at (dx, dy) inside the current segment; a width or
    // height of 0 or less reaches the segment's edge.
    CPixels& CalcPixels(int dx, int dy, int width, int height);
    void MakePixels(CPixels& out, int dx, int dy, int width, int height) const;
    const CPixels& GetPixels() const { return view_; }
    CPixels& GetPixels() { return view_; }

    // For a virtual map at a segment: touch or mark changed the held tiles (every
    // plane, or one plane of the view). Nothing otherwise.
    void Touch() const;
    void Touch(int plane) const;
    void Changed() const;
    void Changed(int plane) const;

    bool IsNULL() const { return column_ < 0 || row_ < 0 || column_ >= columns_ || row_ >= rows_; }
    bool NotNULL() const { return !IsNULL(); }
    bool IsEmpty() const { return columns_ < 1 || rows_ < 1; }
    bool NotEmpty() const { return !IsEmpty(); }
    bool SinglePass() const { return columns_ == 1 && rows_ == 1; }
    bool MultiplePass() const { return columns_ > 1 || rows_ > 1; }
    bool AlignsWith(const CPixIterator& other) const;
    // Whether its tile grid and the cell grid cut the same sizes (positions aside).
    bool AlignsWith(const CPixGrid& grid) const;

    CRectL ReqBounds() const { return CRectL(reqLeft_, reqTop_, reqLeft_ + reqWidth_, reqTop_ + reqHeight_); }
    void GetReqBounds(CRectL& r) const { r = ReqBounds(); }
    CRectL SegBounds() const { return CRectL(segLeft_, segTop_, segLeft_ + segWidth_, segTop_ + segHeight_); }
    void GetSegBounds(CRectL& r) const { r = SegBounds(); }

    CPixmap* GetPixmap() const { return pixmap_; }
    int GetColumns() const { return columns_; }
    int GetRows() const { return rows_; }
    int GetColumn() const { return column_; }
    int GetRow() const { return row_; }
    int GetFirstTileColumn() const { return firstColumn_; }
    int GetFirstTileRow() const { return firstRow_; }
    int GetFirstWidth() const { return firstWidth_; }
    int GetLastWidth() const { return lastWidth_; }
    int GetFirstHeight() const { return firstHeight_; }
    int GetLastHeight() const { return lastHeight_; }
    int GetXOffset() const { return xOffset_; }
    int GetYOffset() const { return yOffset_; }
    int GetSegXOffset() const { return segXOffset_; }
    int GetSegYOffset() const { return segYOffset_; }
    int GetTileWidth() const { return tileWidth_; }
    int GetTileHeight() const { return tileHeight_; }
    int GetPlaneCount() const { return view_.planeCount; }
    // The block held for a plane of the view, null when none.
    CVirtualBlock* GetHeldBlock(int plane) const { return held_.Count() ? held_[plane] : nullptr; }

private:
    using BlockList = CArray<CVirtualBlock*, CObjectBlock>;
    using BaseList = CArray<unsigned char*, CObjectBlock>;

    void Attach(CPixmap& pixmap);
    void ApplyPlanes(int firstPlane, int planeCount);
    void ApplyRequest(const CRectL& request);
    void ClearGrid();
    void ZeroSegment();
    void SizeLists(int count);
    bool Step(int column, int row, bool touch) { return SetPosition(column, row, touch); }

    CPixmap* pixmap_ = nullptr;
    CBasicPixmap* memory_ = nullptr;
    CVirtualPixmap* virtual_ = nullptr;
    BlockList held_;
    BaseList bases_;
    CPixels view_;
    int planeBytes_ = 0;
    int reqLeft_ = 0, reqTop_ = 0, reqWidth_ = 0, reqHeight_ = 0;
    int segLeft_ = 0, segTop_ = 0, segWidth_ = 0, segHeight_ = 0, segXOffset_ = 0, segYOffset_ = 0;
    int tileWidth_ = 0, tileHeight_ = 0;
    int firstColumn_ = 0, firstRow_ = 0;
    int columns_ = 0, rows_ = 0;
    int column_ = -1, row_ = 0;
    int xOffset_ = 0, firstWidth_ = 0, lastWidth_ = 0;
    int yOffset_ = 0, firstHeight_ = 0, lastHeight_ = 0;
};

} // namespace Kalvex
