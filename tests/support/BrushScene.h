#pragma once
// The selection scene on a canvas, for tests of the brushes: the clone-brush
// layer installed over a fake platform view at zoom 1, a tracker driver, a
// clock that moves only when told, recorded cursors, and pixel helpers for the
// working image (8 or 16 bits, as the test installs it). The clone stamp is
// the current tool. Besides the selection scene's planes a third group holds
// one square plane, 400 x 400 at (100, 100), parallel to the image.
#include "core/editing/CloneBrushLayer.h"
#include "core/editing/CloneBrushModeManager.h"
#include "core/editing/PaintBrushModeManager.h"
#include "core/editing/SurfaceSelection.h"
#include "core/images/ImageReference.h"
#include "core/images/SourceImage.h"
#include "core/images/TiledImage.h"
#include "core/model/MultiUndoer.h"
#include "core/model/TransformMatrix.h"
#include "core/tools/CanvasViewBase.h"
#include "support/BoxBuilders.h"
#include "support/FakeFrameworkView.h"
#include "support/RecordingCursors.h"
#include "support/SelectionScene.h"
#include "support/SettableClock.h"
#include "support/TrackerDriver.h"

#include <functional>
#include <memory>
#include <vector>

namespace support {

struct BrushScene {
    BrushScene()
    {
        using namespace Tavolin;
        fake.SetLayeredView(&view);
        view.ResizeDataSize(Point<int>(2000, 600), false);
        view.SetZoom(1, Point<double>(1000, 300));
        flatSquare = std::make_shared<SurfaceRelations>(&scene.Planes(), &scene.document, 30, 30, true, nullptr);
        auto sq = std::make_unique<Surface>(test::SpoofedBox({100, 100}, {500, 100}, {100, 500}, {500, 500}),
                                            flatSquare, nullptr, false);
        square = sq.get();
        scene.Planes().AddSurface(sq);
        auto l = std::make_unique<CloneBrushLayer>(&scene.document, &view);
        layer = l.get();
        view.InstallLayer(std::move(l));
        scene.Data().SetCurTool(kToolCloneStamp);
        fake.ClearRecords();
    }

    Tavolin::DocumentData& Data() { return scene.Data(); }
    Tavolin::CloneBrushModeManager& Clone() { return *Data().GetCloneBrushModeManager(); }
    Tavolin::PaintBrushModeManager& Paint() { return *Data().GetPaintBrushModeManager(); }
    Tavolin::MultiUndoer& Undoer() { return *Data().GetMultiUndoer(); }
    Tavolin::ImageReference<Tavolin::TiledImage>& Image() { return *scene.Image()->GetImage(); }

    // Replaces the working image by one of the other depth (or the same),
    // every tile present and every pixel p.
    void InstallImage(bool sixteen, Tavolin::ImagePixel16 p)
    {
        using namespace Tavolin;
        Point<int> const size(2000, 600);
        std::unique_ptr<ImageReference<TiledImage>> image;
        if (sixteen) {
            image = std::make_unique<ImageReference<TiledImage>>(
                nullptr, std::make_unique<TiledImage<ImagePixel16>>(size, true));
        } else {
            image = std::make_unique<ImageReference<TiledImage>>(std::make_unique<TiledImage<ImagePixel>>(size, true),
                                                                 nullptr);
        }
        Data().InstallSourceImage(std::make_unique<SourceImage>(std::move(image), L"image"));
        Fill(Rect<int>(0, 0, 2000, 600), p);
    }

    // Channels given on the image's own scale.
    void Fill(Tavolin::Rect<int> const& r, Tavolin::ImagePixel16 p)
    {
        using namespace Tavolin;
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x)
                Set(x, y, p);
    }
    void Set(int x, int y, Tavolin::ImagePixel16 p)
    {
        using namespace Tavolin;
        if (auto* i8 = Image().Get8())
            i8->Set(ImagePixel{static_cast<std::uint8_t>(p.b), static_cast<std::uint8_t>(p.g),
                               static_cast<std::uint8_t>(p.r), static_cast<std::uint8_t>(p.a)},
                    x, y);
        else
            Image().Get16()->Set(p, x, y);
    }
    Tavolin::ImagePixel16 Get(int x, int y)
    {
        using namespace Tavolin;
        if (auto* i8 = Image().Get8()) {
            ImagePixel const p = i8->Get(x, y);
            return ImagePixel16{p.b, p.g, p.r, p.a};
        }
        return Image().Get16()->Get(x, y);
    }
    // Every pixel of a rectangle, row by row.
    std::vector<Tavolin::ImagePixel16> Snapshot(Tavolin::Rect<int> const& r)
    {
        std::vector<Tavolin::ImagePixel16> pixels;
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x)
                pixels.push_back(Get(x, y));
        return pixels;
    }

    // The Option-click of the clone stamp.
    void SetSource(Tavolin::Point<double> p)
    {
        driver.Press(p, Tavolin::kOptionKey);
        driver.Release(p);
    }
    // Every idle tick until the stroke tracker has nothing left, at most n.
    void Idle(int n = 100)
    {
        for (int i = 0; i < n && fake.IdleRunning(); ++i)
            fake.TickIdle();
    }

    // The data point at a selection's destination location.
    static Tavolin::Point<double> DestPoint(Tavolin::SurfaceSelection const& s)
    {
        Tavolin::Point<double> p;
        Tavolin::Transform(s.GetDestLocation(), p, s.GetDestSurface()->SurfaceToDataXForm(s.GetSourceSurface()));
        return p;
    }

    SelectionScene scene;
    std::shared_ptr<Tavolin::SurfaceRelations> flatSquare;
    Tavolin::Surface* square = nullptr;
    Tavolin::test::FakeFrameworkView fake{Tavolin::Point<int>(800, 600)};
    Tavolin::CanvasViewBase view{&fake};
    Tavolin::test::TrackerDriver driver{view, fake};
    Tavolin::test::SettableClock clock;
    Tavolin::test::RecordingCursors cursors;
    Tavolin::CloneBrushLayer* layer = nullptr;
};

} // namespace support
