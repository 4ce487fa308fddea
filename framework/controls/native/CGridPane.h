#pragma once
// A pane whose inside is a grid of equal cells: a frame band, then columns and rows
// of one cell size with fixed gaps. Children are placed cell by cell through the
// interior index, row by row. Draws nothing of its own.

#include "framework/layout/CViewBuilder.h"
#include "framework/ui/CPane.h"

namespace Kalvex {

class CGridPane;

// An unset width or height becomes the grid's own extent.
template <>
class CPaneBuilder<CGridPane> : public CPaneBuilder<CPane> {
public:
    explicit CPaneBuilder(const char* className) : CPaneBuilder<CPane>(className) {}
    void Measure(CContext& context, CExpressView& ev) override;
    CView* Build(CView& parent, CExpressView& ev) override;
};

class CGridPane : public CPane {
public:
    // From a layout: the pane's settings, "frame_size", "cell_count", "cell_size" and
    // "cell_spacing" (with their _x and _y forms).
    CGridPane(CView& parent, CExpressView& layout);
    CGridPane(CView& parent, CExpressView& layout, const CPointL& cellCount, const CPointL& cellSize,
              const CPointL& cellSpacing, const CRectL& frameSize);
    static CPaneBuilder<CGridPane>* GetBuilder();
    // The grid values a layout gives, with their defaults.
    static void ReadGrid(const CExpressView& ev, CPointL& count, CPointL& size, CPointL& spacing, CRectL& frame);
    // The frame is made so that the first cell's top-left corner lands on origin.
    CGridPane(CView& parent, const CPointL& origin, const CPointL& cellCount, const CPointL& cellSize,
              const CPointL& cellSpacing, const CRectL& frameSize, CFlags<unsigned int> options,
              CFlags<unsigned int> binding, CObjID id);
    // A pane of the given frame, for callers that placed it already.
    CGridPane(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding, CObjID id,
              const CPointL& cellCount, const CPointL& cellSize, const CPointL& cellSpacing, const CRectL& frameSize);
    ~CGridPane() override;

    void GetInterior(CRectL& r, unsigned int index) const override;
    // Cells beyond the count are not refused: they lie beyond the grid.
    virtual void GetCellBounds(const CPointL& cell, CRectL& r) const;
    CRectL CellBounds(const CPointL& cell) const;

    // The size a grid of these values needs, frame band included.
    static CPointL MeasureGrid(const CPointL& cellCount, const CPointL& cellSize, const CPointL& cellSpacing,
                               const CRectL& frameSize);

    const CPointL& GetCellCount() const { return count_; }
    const CPointL& GetCellSize() const { return size_; }
    const CPointL& GetCellSpacing() const { return spacing_; }
    const CRectL& GetFrameSize() const { return frame_; }

private:
    CRectL frame_;
    CPointL count_;
    CPointL size_;
    CPointL spacing_;
};

} // namespace Kalvex
