#pragma once
// The editing dialog's canvas: the core's canvas view with its seven layers over the
// invocation's document, kept at the right data size and zoom when the window moves
// between displays of different backing scale factors. Layouts name it
// "CanvasViewPane".
#include <memory>

#include "core/tools/CanvasViewBase.h"
#include "framework/layout/CViewBuilder.h"
#include "plugin/adapters/KalvexDialogServices.h"
#include "plugin/adapters/KalvexFrameworkView.h"

namespace Tavolin {
class CanvasViewPane;
} // namespace Tavolin

namespace Kalvex {

template <>
class CPaneBuilder<Tavolin::CanvasViewPane> : public CPaneBuilder<CPane> {
public:
    using CPaneBuilder<CPane>::CPaneBuilder;
    CView* Build(CView& parent, CExpressView& ev) override;
};

} // namespace Kalvex

namespace Tavolin {

class CanvasViewPane : public KalvexFrameworkView {
public:
    CanvasViewPane(Kalvex::CView& parent, Kalvex::CExpressView& layout);
    CanvasViewPane(Kalvex::CView& parent, const Kalvex::CRectL& frame, Kalvex::CFlags<unsigned int> options,
                   Kalvex::CFlags<unsigned int> binding, Kalvex::CObjID id);
    ~CanvasViewPane() override;
    static Kalvex::CPaneBuilder<CanvasViewPane>* GetBuilder();

    // Makes the canvas view and its layers over the shell's document, sizes the data
    // to the image and fits it.
    void InitializeView() override;
    // Rescales by the factor last applied over the window's factor now, and only when
    // they differ.
    void BackingScaleFactorChanged() override;
    // Everything held in data coordinates times old / new, the zoom times new / old.
    void BackingScaleFactorChanged(double oldFactor, double newFactor) override;
    // While a drag is under way only the keys of the temporary tools reach the core.
    bool HandleKeyboard(const Kalvex::CKeyboardMessage& message) override;
    void DisplayResized(bool redraw) override;

    // The backing scale factor the data coordinates are in now.
    double GetAppliedBackingScale() const { return appliedFactor_; }

private:
    void ConvertBoundsToLogical();

    // Cursors, progress and theme colours for the core while the canvas lives.
    std::unique_ptr<KalvexDialogServices> services_;
    std::unique_ptr<CanvasViewBase> canvas_;
    double appliedFactor_ = 1.0;
};

} // namespace Tavolin
