#pragma once
// The 15 x 15 pane in the bottom-right corner of a resizable window or scroller:
// the window resizes natively; the box keeps the arrow cursor there and announces
// the start and end of a size gesture to the message chain.
#include "framework/layout/CViewBuilder.h"
#include "framework/ui/CPane.h"

namespace Kalvex {

class CSizeBox;

// An unset width or height is 15.
template <>
class CPaneBuilder<CSizeBox> : public CPaneBuilder<CPane> {
public:
    explicit CPaneBuilder(const char* className) : CPaneBuilder<CPane>(className) {}
    void Measure(CContext& context, CExpressView& ev) override;
    CView* Build(CView& parent, CExpressView& ev) override;
};

extern const CObjID kMsg_SizeBoxBegin;
extern const CObjID kMsg_SizeBoxEnd;

class CSizeBox : public CPane {
public:
    CSizeBox(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding, CObjID id,
             bool liveResize, bool filler);
    // From a layout: the pane's settings, "size_live" and "size_filler" (both false).
    CSizeBox(CView& parent, CExpressView& layout);
    ~CSizeBox() override;
    static CPaneBuilder<CSizeBox>* GetBuilder();

    CPointL GetMinSize() const override { return CPointL(15, 15); }
    CPointL GetDefaultSize() const override { return CPointL(15, 15); }
    void SetCursor(const CMouseState& m) override;
    void Click(const CMouseClick& c) override;

    virtual void SetLiveResize(bool on) { liveResize_ = on; }
    virtual void SetFiller(bool on) { filler_ = on; }
    // In a window that is not in full screen, while the pane is active and able.
    virtual bool CanResize() const;
    bool IsLiveResize() const { return liveResize_; }
    bool IsFiller() const { return filler_; }

    static int DefaultWidth() { return 15; }
    static int DefaultHeight() { return 15; }

private:
    bool liveResize_;
    bool filler_;
};

} // namespace Kalvex
