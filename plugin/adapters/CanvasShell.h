#pragma once
// What the canvas adapters need of the running shell: the invocation's document, the
// running dialog's zoom panel after the display changed size, and the way an image
// reaches a port. Without one installed the canvas works with the running filter
// object's document and dialog, and images reach the port through the host's display
// routine (drawn by the port itself when the host has none).
#include "framework/foundation/CRect.h"

namespace Kalvex {
class CMemoryPixmap;
class CSystemPort;
} // namespace Kalvex

namespace Tavolin {

class Document;

class CanvasShell {
public:
    CanvasShell() = default;
    CanvasShell(const CanvasShell&) = delete;
    CanvasShell& operator=(const CanvasShell&) = delete;
    virtual ~CanvasShell();

    // Null while there is none.
    virtual Document* GetCanvasDocument() const = 0;
    // Called after the canvas's scrollable size was set again.
    virtual void CanvasDisplayResized() {}
    // Draws a planar RGB pixmap with its top-left corner at (h, v) of the port. The
    // rectangle is in port units; the pixmap holds exactly its pixels at the port's
    // backing scale (its bounds are the rectangle times the scale, truncated).
    virtual void DisplayCanvasPixmap(const Kalvex::CMemoryPixmap& pixmap, const Kalvex::CRectL& rect,
                                     Kalvex::CSystemPort& port, int h, int v);

    // Not owned; null uninstalls. Returns the previous shell.
    static CanvasShell* Install(CanvasShell* shell);
    static CanvasShell* Get();
};

// The installed shell's document, else the live filter object's; null without either.
Document* CanvasDocument();

// The installed shell's display; without one the live filter's host display in RGB
// mode, or the port's own pixmap drawing when there is no host display routine.
void DisplayCanvasPixmap(const Kalvex::CMemoryPixmap& pixmap, const Kalvex::CRectL& rect, Kalvex::CSystemPort& port,
                         int h, int v);

} // namespace Tavolin
