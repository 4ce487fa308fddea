#pragma once
// One view of an arbitrary rectangle of some planes of a pixel map: straight into
// the map's memory when the rectangle lies inside the map and one tile, otherwise
// into a private buffer filled from the map and extended by an edge rule. Writes
// to a buffer reach the map only after Changed, at the next SetWindow, Flush,
// SetEmpty or destruction, and only inside the map.
#include <cstdint>

#include "framework/foundation/CBlock.h"
#include "framework/pixels/CMemoryPixmap.h"
#include "framework/pixels/CPixIterator.h"
#include "framework/pixels/EdgeFill.h"

namespace Kalvex {

class CPixWindow : public CPixIterator {
public:
    static constexpr std::uint32_t kWindowSet = 1, kBuffered = 2, kChanged = 4, kAlwaysBuffer = 8;

    CPixWindow(CPixmap& pixmap, int firstPlane, int planeCount, EEdgeFill edge, bool alwaysBuffer);
    CPixWindow(CPixmap& pixmap, const CRectL& window, int firstPlane, int planeCount, EEdgeFill edge,
               bool alwaysBuffer);
    CPixWindow(CPixmap& pixmap, const CBlock& fillValues, int firstPlane, int planeCount, bool alwaysBuffer);
    CPixWindow(CPixmap& pixmap, const CRectL& window, const CBlock& fillValues, int firstPlane, int planeCount,
               bool alwaysBuffer);
    CPixWindow(const CPixWindow&) = delete;
    CPixWindow& operator=(const CPixWindow&) = delete;
    // Writes back a changed buffer; a failure then ends the process, so callers that
    // can fail there Flush first.
    ~CPixWindow();

    void SetWindow(const CRectL& window, bool force);
    void Changed();
    void Changed(int plane);
    void Flush();
    void SetEmpty();
    void SetAlwaysBuffer(bool on);

    CPixels& Pixels() { return pixels_; }
    const CPixels& Pixels() const { return pixels_; }
    const CRectL& Window() const { return window_; }
    std::uint32_t Flags() const { return flags_; }
    bool IsBuffered() const { return (flags_ & kBuffered) != 0; }
    EEdgeFill Edge() const { return edge_; }

private:
    void WriteBack();
    void Extend(const CRectL& window, const CRectL& valid);

    CMemoryPixmap buffer_;
    CPixels pixels_;
    CObjectBlock fillValues_;
    CRectL window_;
    std::uint32_t flags_;
    EEdgeFill edge_;
};

} // namespace Kalvex
