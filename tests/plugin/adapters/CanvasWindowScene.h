#pragma once
// A document window built from a layout around a canvas pane over a picture (by default
// four coloured quarters), for comparing what the headless and the desktop back ends show.
#include <cstdint>
#include <functional>
#include <memory>

#include "core/images/ImageReference.h"
#include "core/images/SourceImage.h"
#include "core/images/TiledImage.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/tools/Layer.h"
#include "core/tools/LayeredView.h"
#include "core/tools/PlatformDrawer.h"
#include "framework/layout/CExpressView.h"
#include "framework/ui/CProcess.h"
#include "framework/ui/CWindow.h"
#include "plugin/adapters/CanvasShell.h"
#include "plugin/adapters/CanvasViewPane.h"
#include "plugin/adapters/KalvexDialogServices.h"
#include "support/RecordingAlertUI.h"

namespace canvasscene {

// The picture's size and its quarters' colours (0xRRGGBB): top left, top right, bottom
// left, bottom right.
constexpr int kPictureWidth = 240, kPictureHeight = 160;
constexpr std::uint32_t kQuarters[4] = {0xD03020, 0x20A040, 0x2040C0, 0xE0C020};
// The canvas: 300 x 200 at the window's top left, so the picture at zoom 1 is centred
// with its top-left corner at (30, 20).
constexpr int kCanvasWidth = 300, kCanvasHeight = 200;

inline std::uint32_t QuarterAt(int x, int y)
{
    return kQuarters[(y >= kPictureHeight / 2 ? 2 : 0) + (x >= kPictureWidth / 2 ? 1 : 0)];
}

// A picture's size and the colour (0xRRGGBB) of each of its pixels.
struct ScenePicture {
    int width = kPictureWidth, height = kPictureHeight;
    std::function<std::uint32_t(int, int)> colour = QuarterAt;
};

class Scene : public Tavolin::CanvasShell {
public:
    explicit Scene(const ScenePicture& picture = ScenePicture())
    {
        using namespace Tavolin;
        auto image = std::make_unique<TiledImage<ImagePixel>>(Point<int>(picture.width, picture.height), true);
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                const std::uint32_t c = picture.colour(x, y);
                image->Set(ImagePixel{std::uint8_t(c), std::uint8_t(c >> 8), std::uint8_t(c >> 16), 255}, x, y);
            }
        document.GetDocumentData()->InstallSourceImage(std::make_unique<SourceImage>(
            std::make_unique<ImageReference<TiledImage>>(std::move(image), nullptr), L"picture"));
        previous = Install(this);
    }
    ~Scene() override { Install(previous); }
    Tavolin::Document* GetCanvasDocument() const override { return &document; }

    // The window at (left, top) on the screen; the caller opens it.
    std::unique_ptr<Kalvex::CWindow> MakeWindow(int left, int top)
    {
        (void)Tavolin::CanvasViewPane::GetBuilder(); // the pane's builder is linked in
        const std::string r = std::to_string(left + kCanvasWidth), b = std::to_string(top + kCanvasHeight);
        const std::string l = std::to_string(left), t = std::to_string(top);
        const std::string text =
            "CDocumentWindow(width: 300, height: 200, window_title: 'Canvas', window_state: kWinState_Normal,"
            " window_last_left: "
            + l + ", window_last_top: " + t + ", window_last_right: " + r + ", window_last_bottom: " + b
            + ", window_user_left: " + l + ", window_user_top: " + t + ", window_user_right: " + r
            + ", window_user_bottom: " + b
            + ") { CanvasViewPane(width: 300, height: 200, view_binding: kBind_Scrollable); }";
        return std::unique_ptr<Kalvex::CWindow>(Kalvex::CExpressView().MakeWindow(text.c_str()));
    }

    mutable Tavolin::Document document;
    Tavolin::KalvexDialogServices services;
    Tavolin::CanvasShell* previous = nullptr;
};

// An overlay that paints a whole data rectangle in magenta (0xFF00FF) while it is on.
class PaintLayer : public Tavolin::Layer {
public:
    PaintLayer() : Tavolin::Layer(kOverlayLayer, true) {}
    void DoImageRect(const Tavolin::Rect<double>& area, Tavolin::PlatformDrawer& drawer) const override
    {
        if (!on)
            return;
        Tavolin::Rect<double> local = area;
        view->DataToLocal(local);
        drawer.SetPenColor(Tavolin::RGBColor{255, 0xFF, 0x00, 0xFF});
        drawer.FillRect(
            Tavolin::Rect<int>(int(local.x) - 2, int(local.y) - 2, int(local.width) + 4, int(local.height) + 4));
    }
    bool on = false;
    Tavolin::LayeredView* view = nullptr;
};

// The scene's window opened at (120, 140) with a process and the alerts recorded; the
// window is null where its layout did not build.
struct OpenCanvas {
    explicit OpenCanvas(const ScenePicture& picture = ScenePicture())
        : scene(picture), window(scene.MakeWindow(120, 140))
    {
        if (window)
            window->Open();
    }
    Tavolin::CanvasViewPane* Pane() const
    {
        return window ? dynamic_cast<Tavolin::CanvasViewPane*>(window->GetChild(0)) : nullptr;
    }

    support::RecordingAlertUI alerts;
    Kalvex::CProcess process{false};
    Scene scene;
    std::unique_ptr<Kalvex::CWindow> window;
};

} // namespace canvasscene
