#pragma once
// The duplicate scene on a canvas for the marquee and transform tools: the
// marquee-mode layer over a fake platform view at zoom 2 (the 64 x 64 image
// fills a 128 x 128 pane), the tracker driver, recorded cursors and help
// line. The scene's front plane is taken out, so that the fold (floor and
// wall) is what the mouse finds in the upper right part of the image; in its
// place a card, a flat plane in a group of its own, covers x 2..30 and y
// 34..62 with fine plane units (a quarter pixel each, about). Edges are
// feathered by 0, so that duplicates follow support/DuplicateModel.h.
#include "core/editing/MarqueeModeManager.h"
#include "core/editing/SurfaceDuplicateLayer.h"
#include "core/editing/SurfaceSelection.h"
#include "core/model/MultiUndoer.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceRelations.h"
#include "core/model/TransformMatrix.h"
#include "core/tools/CanvasViewBase.h"
#include "core/tools/SurfacesModeManager.h"
#include "support/BoxBuilders.h"
#include "support/DuplicateModel.h"
#include "support/DuplicateScene.h"
#include "support/FakeFrameworkView.h"
#include "support/RecordingCursors.h"
#include "support/RecordingHelperText.h"
#include "support/TrackerDriver.h"

#include <initializer_list>
#include <list>
#include <memory>
#include <vector>

namespace support {

struct MarqueeCanvas {
    MarqueeCanvas()
    {
        using namespace Tavolin;
        scene.Planes().RemoveSurface(scene.front, true);
        scene.front = nullptr;
        cardGroup = std::make_shared<SurfaceRelations>(&scene.Planes(), &scene.document, 0.25, 0.25, true, nullptr);
        auto c = std::make_unique<Surface>(test::SpoofedBox({2, 34}, {30, 34}, {2, 62}, {30, 62}), cardGroup, nullptr,
                                           false);
        card = c.get();
        scene.Planes().AddSurface(c);
        scene.Planes().DeselectAll();

        fake.SetLayeredView(&view);
        view.ResizeDataSize(Point<int>(64, 64), false);
        view.SetZoom(2, Point<double>(32, 32));
        view.InstallLayer(std::make_unique<SurfaceDuplicateLayer>(&scene.document, &view));
        Data().SetCurTool(kToolMarquee);
        Marquee().SetFeatherWidth(0, false);
        original = Pixels();
        fake.ClearRecords();
    }

    Tavolin::DocumentData& Data() { return scene.Data(); }
    Tavolin::MarqueeModeManager& Marquee() { return scene.Marquee(); }
    Tavolin::MultiUndoer& History() { return *Data().GetMultiUndoer(); }
    Tavolin::SurfaceSelection const* Selection() { return Marquee().GetSelection(); }
    std::vector<Tavolin::ImagePixel> Pixels() { return ReadPixels(*scene.Image()->GetImage()->Get8()); }

    // How many firm pixels of the image differ from the expectation.
    int WrongPixels(ExpectedImage const& expected)
    {
        std::vector<Tavolin::ImagePixel> const actual = Pixels();
        int wrong = 0;
        for (std::size_t i = 0; i < actual.size(); ++i) {
            wrong += !expected.fragile[i] && !(actual[i] == expected.pixels[i]);
        }
        return wrong;
    }

    // A plane point (in the plane's own axes, or following reference's) in
    // data coordinates, and back.
    static Tavolin::Point<double> ToData(Tavolin::Surface* plane, Tavolin::Point<double> p,
                                         Tavolin::Surface* reference = nullptr)
    {
        Tavolin::Point<double> out;
        Tavolin::Transform(p, out, plane->SurfaceToDataXForm(reference));
        return out;
    }
    static Tavolin::Point<double> ToPlane(Tavolin::Surface* plane, Tavolin::Point<double> d,
                                          Tavolin::Surface* reference = nullptr)
    {
        Tavolin::Point<double> out;
        Tavolin::Transform(d, out, plane->DataToSurfaceXForm(reference));
        return out;
    }
    // The data point at fractions of the plane's extent.
    static Tavolin::Point<double> AtFraction(Tavolin::Surface* plane, double fx, double fy)
    {
        Tavolin::Point<double> const e = DuplicateScene::Extent(*plane);
        return ToData(plane, Tavolin::Point<double>(e.x * fx, e.y * fy));
    }

    // Installs a plain selection of the rectangle (plane units) on the plane.
    bool Select(Tavolin::Surface* plane, Tavolin::Rect<double> const& area)
    {
        std::shared_ptr<Tavolin::PseudoClipboard> none;
        Tavolin::SurfaceSelection const plain(scene.Image(), scene.Image(), plane, area, none, false, true);
        return Marquee().CreateNewSelection(plain, true);
    }

    // What the user does: the mouse arrives (a probe), then the drag.
    void Drag(Tavolin::Point<double> from, std::initializer_list<Tavolin::Point<double>> path,
              Tavolin::EKeyModifiers modifiers = Tavolin::kNoModifiers)
    {
        driver.Move(from, modifiers);
        driver.Drag(from, path, modifiers);
    }
    void Click(Tavolin::Point<double> at, Tavolin::EKeyModifiers modifiers = Tavolin::kNoModifiers)
    {
        Drag(at, {}, modifiers);
    }

    Tavolin::test::RecordingCursors cursors;
    Tavolin::test::RecordingHelperText help;
    DuplicateScene scene;
    std::shared_ptr<Tavolin::SurfaceRelations> cardGroup;
    Tavolin::Surface* card = nullptr;
    Tavolin::test::FakeFrameworkView fake{Tavolin::Point<int>(128, 128)};
    Tavolin::CanvasViewBase view{&fake};
    Tavolin::test::TrackerDriver driver{view, fake};
    std::vector<Tavolin::ImagePixel> original;
};

} // namespace support
