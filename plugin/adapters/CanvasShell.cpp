#include "plugin/adapters/CanvasShell.h"

#include "framework/drawing/CSystemPort.h"
#include "framework/pixels/CMemoryPixmap.h"

namespace Tavolin {

namespace {

CanvasShell* sShell = nullptr;

void DrawOnPort(const Kalvex::CMemoryPixmap& pixmap, const Kalvex::CRectL& rect, Kalvex::CSystemPort& port, int h,
                int v)
{
    port.DrawPixmap(pixmap, rect, Kalvex::CRectL(h, v, h + (rect.right - rect.left), v + (rect.bottom - rect.top)),
                    nullptr);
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

void DisplayCanvasPixmap(const Kalvex::CMemoryPixmap& pixmap, const Kalvex::CRectL& rect, Kalvex::CSystemPort& port,
                         int h, int v)
{
    if (sShell != nullptr)
        sShell->DisplayCanvasPixmap(pixmap, rect, port, h, v);
    else
        DrawOnPort(pixmap, rect, port, h, v);
}

} // namespace Tavolin
