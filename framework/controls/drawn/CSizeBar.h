#pragma once
// A thin divider between two panes of a window: dragging it moves the border
// between them, minimum sizes hold hard or snap softly, and one side can be snapped
// closed and reopened by a double click, optionally eased. The neighbours are found
// by id in the window each time, never remembered.
#include "framework/foundation/CObjID.h"
#include "framework/layout/CViewBuilder.h"
#include "framework/pixels/CIconSet.h"
#include "framework/ui/CPane.h"
#include "framework/ui/CTracker.h"

namespace Kalvex {

class CExpressView;
class CSizeBar;
class CHorizontalSizeBar;
class CVerticalSizeBar;
class CSizeBarTracker;

// The three bars' builders differ only in their constants and orientation.
template <typename Bar>
class CSizeBarBuilder : public CPaneBuilder<CPane> {
public:
    explicit CSizeBarBuilder(const char* className) : CPaneBuilder<CPane>(className) {}
    void SetGlobals(CExpressView& ev) override;
    // A bar without a set size gets its orientation's, then measures as a pane.
    void Measure(CContext& context, CExpressView& ev) override;
    CView* Build(CView& parent, CExpressView& ev) override;
};

template <>
class CPaneBuilder<CSizeBar> : public CSizeBarBuilder<CSizeBar> {
    using CSizeBarBuilder::CSizeBarBuilder;
};
template <>
class CPaneBuilder<CHorizontalSizeBar> : public CSizeBarBuilder<CHorizontalSizeBar> {
    using CSizeBarBuilder::CSizeBarBuilder;
};
template <>
class CPaneBuilder<CVerticalSizeBar> : public CSizeBarBuilder<CVerticalSizeBar> {
    using CSizeBarBuilder::CSizeBarBuilder;
};

class CSizeBar : public CPane {
public:
    enum EOrientation : int { kVertical = 0, kHorizontal = 1 };
    enum ESnapDirection : int { kSnapNone = 0, kSnapTopLeft = 1, kSnapBottomRight = 2 };
    enum ELimitKind : int { kLimitNone = 0, kLimitHard = 1, kLimitSoft = 2 };

    CSizeBar(CView& parent, CExpressView& layout);
    CSizeBar(CView& parent, CExpressView& layout, const CRectL& frame, CFlags<unsigned int> options,
             CFlags<unsigned int> binding, CObjID id, CObjID leftID, CObjID rightID, EOrientation orientation,
             ESnapDirection snap, ELimitKind limit, int leftMin, int rightMin, bool animated);
    CSizeBar(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding, CObjID id,
             CObjID leftID, CObjID rightID, EOrientation orientation, ESnapDirection snap, ELimitKind limit,
             int leftMin, int rightMin, bool animated);
    ~CSizeBar() override;

    static CPaneBuilder<CSizeBar>* GetBuilder();
    static int DefaultWidth(EOrientation o) { return o == kVertical ? 7 : 11; }
    static int DefaultHeight(EOrientation o) { return o == kVertical ? 11 : 7; }

    virtual bool IsSnapClosed() const { return snap_ != kSnapNone && snapClosed_; }
    virtual void ToggleSnapOpen();
    virtual bool IsAnimated() const { return animated_; }
    virtual void SetAnimated(bool on) { animated_ = on; }
    virtual int GetLocation() const;
    virtual void SetLocation(int location);
    virtual void SetPaneRect(CPane* pane, const CRectL& rect);
    virtual CSizeBarTracker* MakeTracker();

    CPointL GetMinSize() const override;
    CPointL GetDefaultSize() const override { return GetMinSize(); }
    void Draw(const CViewState& s) override;
    void MouseEnter(const CMouseState& m) override;
    void MouseLeave() override;
    void SetCursor(const CMouseState& m) override;
    void Click(const CMouseClick& c) override;
    bool MultiClick(const CMouseClick& c, unsigned int count) override;

    EOrientation Orientation() const { return orientation_; }
    ESnapDirection SnapDirection() const { return snap_; }
    ELimitKind LimitKind() const { return limit_; }
    int LeftMinimum() const { return leftMin_; }
    int RightMinimum() const { return rightMin_; }
    int SnapSize() const { return snapSize_; }
    CObjID LeftID() const { return leftID_; }
    CObjID RightID() const { return rightID_; }
    const CPointL& IconOffset() const { return iconOffset_; }
    // The neighbours found in the window now; null for an id of 0 or one not found.
    CPane* FindLeft() const;
    CPane* FindRight() const;

private:
    CPane* Find(CObjID id) const;
    // The snap side's size: bar to the top-left neighbour's leading edge, or the
    // bottom-right neighbour's trailing edge to the bar; 0 when it cannot be measured.
    int MeasureSnap() const;
    // The bar at rect, the neighbours' facing edges against it.
    void PlaceAt(const CRectL& bar, CPane* left, CPane* right);

    EOrientation orientation_ = kVertical;
    ESnapDirection snap_ = kSnapNone;
    ELimitKind limit_ = kLimitNone;
    CObjID leftID_;
    CObjID rightID_;
    int leftMin_ = 0;
    int rightMin_ = 0;
    bool snapClosed_ = false;
    int snapSize_ = 0;
    bool animated_ = false;
    unsigned int mouseFlags_ = 0;
    CPointL iconOffset_;
    CIconSet icon_;
    CIconSet darkIcon_;
};

class CHorizontalSizeBar : public CSizeBar {
public:
    CHorizontalSizeBar(CView& parent, CExpressView& layout);
    CHorizontalSizeBar(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                       CObjID id, CObjID topID, CObjID bottomID, CSizeBar::ESnapDirection snap, int topMin,
                       int bottomMin);
    ~CHorizontalSizeBar() override;
    static CPaneBuilder<CHorizontalSizeBar>* GetBuilder();
};

class CVerticalSizeBar : public CSizeBar {
public:
    CVerticalSizeBar(CView& parent, CExpressView& layout);
    CVerticalSizeBar(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                     CObjID id, CObjID leftID, CObjID rightID, CSizeBar::ESnapDirection snap, int leftMin,
                     int rightMin);
    ~CVerticalSizeBar() override;
    static CPaneBuilder<CVerticalSizeBar>* GetBuilder();
};

class CSizeBarTracker : public CTracker {
public:
    struct Limits {
        int size[3];
        int minimum;
        int maximum;
    };

    CSizeBarTracker(CSizeBar& bar, CPane* topLeft, CPane* bottomRight, bool alongX);
    ~CSizeBarTracker() override;

    bool TrackBegin() override;
    bool TrackChange(bool moved, bool scrolled) override;
    void TrackEnd(bool cancelled) override;

    virtual void AdjustOffset(int& d);
    virtual void SetTLView(const CRectL& r);
    virtual void SetBRView(const CRectL& r);

    // The move by d from the start, as a mouse movement gives it.
    void ApplyOffset(int d);
    int Offset() const { return offset_; }

private:
    int Along(const CRectL& r) const;
    int StartSize(const CRectL& r) const;

    CSizeBar* bar_;
    CPane* topLeft_;
    CPane* bottomRight_;
    Limits tl_{};
    Limits br_{};
    CRectL barStart_;
    CRectL tlStart_;
    CRectL brStart_;
    int offset_ = 0;
    bool alongX_;
};

} // namespace Kalvex
