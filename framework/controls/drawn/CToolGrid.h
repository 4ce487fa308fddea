#pragma once
// A grid pane of fixed 29 x 25 cells for tool buttons, with an optional divider
// line on one side (4 pixels on the left or top, 3 on the right or bottom).
#include "framework/controls/native/CGridPane.h"

namespace Kalvex {

class CToolGrid;

enum : int {
    kToolFrame_Normal = 0,
    kToolFrame_LDiv = 1,
    kToolFrame_TDiv = 2,
    kToolFrame_RDiv = 3,
    kToolFrame_BDiv = 4
};

// Publishes the kToolFrame_ constants; an unset size is 30 x 26 a cell, less one,
// plus the divider.
template <>
class CPaneBuilder<CToolGrid> : public CPaneBuilder<CGridPane> {
public:
    explicit CPaneBuilder(const char* className) : CPaneBuilder<CGridPane>(className) {}
    void SetGlobals(CExpressView& ev) override;
    void Measure(CContext& context, CExpressView& ev) override;
    CView* Build(CView& parent, CExpressView& ev) override;
};

class CToolGrid : public CGridPane {
public:
    // From a layout: "cell_count" (with _x and _y) and "tool_frame".
    CToolGrid(CView& parent, CExpressView& layout);
    CToolGrid(CView& parent, const CPointL& origin, const CPointL& cellCount, CFlags<unsigned int> options,
              CFlags<unsigned int> binding, CObjID id, int toolFrame);
    ~CToolGrid() override;

    static CPaneBuilder<CToolGrid>* GetBuilder();
    // The frame band of the tool frame; none outside 1..4.
    static CRectL FrameSize(int toolFrame);

    int GetToolFrame() const { return toolFrame_; }
    void Draw(const CViewState& s) override;

private:
    int toolFrame_ = kToolFrame_Normal;
};

} // namespace Kalvex
