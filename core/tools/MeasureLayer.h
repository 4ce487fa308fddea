#pragma once
// The canvas layer of the measurements: it draws every enabled measurement
// with its length and angle labels, angle indicator and end nodes, hands out
// the measure tool in the measure mode, turns arrow keys into nudges and
// Delete into an undoable removal, makes two edge measurements on a double
// click, and repaints what the measurement messages name.
#include "core/model/Listener.h"
#include "core/model/ToolID.h"
#include "core/model/TransformMatrix.h"
#include "core/tools/Layer.h"
#include "core/tools/MeasurementMessages.h"

#include <list>

namespace Tavolin {

class Document;
class LayeredView;
class Measurement;
class MeasurementGeometry;

class MeasureLayer : public Layer,
                     public Listener<ToolID const>,
                     public Listener<AddMeasurementMessage const&>,
                     public Listener<RemoveMeasurementMessage const&>,
                     public Listener<ChangeMeasurementMessage const&>,
                     public Listener<EnableMeasurementMessage const&>,
                     public Listener<MeasurementSelectionMessage const&> {
public:
    MeasureLayer(Document* document, LayeredView* view);
    ~MeasureLayer() override;

    // toView maps a data point p to t + z p for the view's zoom z and
    // translation t; fromView maps back.
    void ComputeToFromViewMatrix(TransformMatrix& toView, TransformMatrix& fromView) const;

    void DoImageRect(Rect<double> const& area, PlatformDrawer& drawer) const override;
    void ImageMeasurment(Rect<double> const& area, PlatformDrawer& drawer, Measurement* measurement,
                         MeasurementGeometry const& geometry) const;
    bool DoDoubleClickAction(EKeyModifiers modifiers, Point<double> const& point) override;
    std::unique_ptr<Tracker> DoAcquireTracker(Point<double> const& point, bool flag) override;
    bool DoProcessKeyEvent(KeyEvent const& event) override;

    // Marks the screen area of the measurements for repainting.
    void InvalidateMeasurements(std::list<Measurement*> const& measurements);

    void ListenToMessage(AddMeasurementMessage const& message) override;
    void ListenToMessage(RemoveMeasurementMessage const& message) override;
    void ListenToMessage(ChangeMeasurementMessage const& message) override;
    void ListenToMessage(EnableMeasurementMessage const& message) override;
    void ListenToMessage(MeasurementSelectionMessage const& message) override;
    void ListenToMessage(ToolID const tool) override;

private:
    void InvalidatePoints(std::list<Point<double>> const& points);

    Document* document; // not owned
    LayeredView* view; // not owned
};

} // namespace Tavolin
