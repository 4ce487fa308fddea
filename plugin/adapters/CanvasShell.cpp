#include "plugin/adapters/CanvasShell.h"

#include "framework/drawing/CSystemPort.h"
#include "framework/pixels/CMemoryPixmap.h"
#include "plugin/host/CMarrowickFilter.h"
#include "plugin/shell/PFilter.h"

namespace Tavolin {

namespace {

CanvasShell* sShell = nullptr;

// The host's image mode of planar red, green and blue.
constexpr int kHostModeRGB = 3;

void DrawOnPort(const Kalvex::CMemoryPixmap& pixmap, const Kalvex::CRectL& rect, Kalvex::CSystemPort& port, int h,
                int v)
{
    // The pixmap holds the rectangle at the port's density: all of it goes into the
    // rectangle's size in port units.
    port.DrawPixmap(pixmap, pixmap.Bounds(),
                    Kalvex::CRectL(h, v, h + (rect.right - rect.left), v + (rect.bottom - rect.top)), nullptr);
}

} // namespace

CanvasShell::~CanvasShell()
{
    if (sShell == this)
        sShell = nullptr;
}

void CanvasShell::DisplayCanvasPixmap(const Kalvex::CMemoryPixmap& pixmap, const Kalvex::CRectL& rect,
                                      Kalvex::CSystemPort& port, int h, int v)
{
    DrawOnPort(pixmap, rect, port, h, v);
}

CanvasShell* CanvasShell::Install(CanvasShell* shell)
{
    CanvasShell* const previous = sShell;
    sShell = shell;
    return previous;
}

CanvasShell* CanvasShell::Get()
{
    return sShell;
}

Document* CanvasDocument()
{
    if (sShell != nullptr)
        return sShell->GetCanvasDocument();
    Project::PFilter* filter = Project::PFilter::Get();
    return filter != nullptr ? &filter->GetDocument() : nullptr;
}

void DisplayCanvasPixmap(const Kalvex::CMemoryPixmap& pixmap, const Kalvex::CRectL& rect, Kalvex::CSystemPort& port,
                         int h, int v)
{
    if (sShell != nullptr) {
        sShell->DisplayCanvasPixmap(pixmap, rect, port, h, v);
        return;
    }
    // The host's own display routine shows the image as the host shows its pictures;
    // a host without one still gets the image, drawn by the port.
    Kalvex::CMarrowickFilter* filter = Kalvex::CMarrowickFilter::Get();
    if (filter != nullptr && filter->HasDisplayPixelsProc())
        filter->DisplayModePixmap(pixmap, rect, port, h, v, false, kHostModeRGB);
    else
        DrawOnPort(pixmap, rect, port, h, v);
}

} // namespace Tavolin
