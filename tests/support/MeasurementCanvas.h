#pragma once
// A canvas with the measure layer over a fake platform view, for tests of the
// measure layer and the measure tool: the view shows a 1000 x 800 image, the
// driver plays presses, moves and releases, and cursors and help texts are
// recorded.
#include "core/model/Document.h"
#include "core/tools/CanvasViewBase.h"
#include "core/tools/KeyEvent.h"
#include "core/tools/MeasureLayer.h"
#include "support/FakeFrameworkView.h"
#include "support/RecordingCursors.h"
#include "support/RecordingHelperText.h"
#include "support/TrackerDriver.h"

#include <memory>

namespace Tavolin::test {

struct MeasurementCanvas {
    explicit MeasurementCanvas(Document& doc) : document(doc)
    {
        fake.SetLayeredView(&view);
        auto owned = std::make_unique<MeasureLayer>(&document, &view);
        layer = owned.get();
        view.InstallLayer(std::move(owned));
        view.ResizeDataSize(Point<int>(1000, 800), false);
        Show(1);
    }

    // The zoom, with the image's top-left corner at the view port's; the
    // records start afresh.
    void Show(double zoom)
    {
        view.SetZoom(zoom, Point<double>(500, 400));
        fake.ViewPortDataPos(Point<double>(0, 0), true);
        fake.ClearRecords();
        fake.Log().Clear();
    }

    // A native draw of the whole image.
    void Draw()
    {
        fake.Log().Clear();
        view.ProcessImageRect(Rect<double>(0, 0, 1000, 800));
    }

    bool Key(std::int32_t code, EKeyModifiers modifiers, KeyEvent::Kind kind)
    {
        KeyEvent event;
        event.code = code;
        event.modifiers = modifiers;
        event.kind = kind;
        return view.ProcessKeyEvent(event);
    }

    // A key pressed, repeated and released.
    void Stroke(std::int32_t code, EKeyModifiers modifiers, int repeats)
    {
        Key(code, modifiers, KeyEvent::kKeyDown);
        for (int i = 0; i < repeats; ++i) {
            Key(code, modifiers, KeyEvent::kKeyRepeat);
        }
        Key(code, modifiers, KeyEvent::kKeyUp);
    }

    Point<double> ToLocal(Point<double> p) const
    {
        view.DataToLocal(p);
        return p;
    }

    Document& document;
    FakeFrameworkView fake{Point<int>(800, 600)};
    CanvasViewBase view{&fake};
    MeasureLayer* layer = nullptr;
    TrackerDriver driver{view, fake};
    RecordingCursors cursors;
    RecordingHelperText help;
};

} // namespace Tavolin::test
