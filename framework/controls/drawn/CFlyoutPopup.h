#pragma once
// The menu popup drawn as the small flyout triangle; without a menu it shows the
// disabled triangle.
#include "framework/controls/drawn/CMenuPopup.h"
#include "framework/controls/drawn/SliderGeometry.h"

namespace Kalvex {

class CFlyoutPopup;

template <>
class CPaneBuilder<CFlyoutPopup> : public CPaneBuilder<CMenuPopup> {
public:
    explicit CPaneBuilder(const char* className) : CPaneBuilder<CMenuPopup>(className) {}
    // Open sizes from the flyout defaults of "control_size".
    void Measure(CContext& context, CExpressView& ev) override;
    CView* Build(CView& parent, CExpressView& ev) override;
};

class CFlyoutPopup : public CMenuPopup {
public:
    CFlyoutPopup(CView& parent, CExpressView& layout);
    CFlyoutPopup(CView& parent, CExpressView& layout, const CRectL& frame, CFlags<unsigned int> options,
                 CFlags<unsigned int> binding, CObjID id, CMenu* menu);
    CFlyoutPopup(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                 CObjID id, CMenu* menu, EControlSize size);
    ~CFlyoutPopup() override;

    static CPaneBuilder<CFlyoutPopup>* GetBuilder();
    static int DefaultWidth(EControlSize size);
    static int DefaultHeight(EControlSize size);

    CPointL GetMinSize() const override;
    CPointL GetDefaultSize() const override { return GetMinSize(); }
    void Draw(const CViewState& s) override;

    EControlSize GetControlSize() const { return size_; }

private:
    EControlSize size_;
};

} // namespace Kalvex
