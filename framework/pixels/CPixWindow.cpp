/*
 * Gives access to one rectangle of a pixel map through a single set of planes, even where it
 * crosses tiles or reaches outside the map. SetWindow either points pixels_ into the checked-out
 * tile or copies the pixels into buffer_ and fills what lies outside. Changes to a buffered window
 * wait under kChanged until WriteBack copies them to the map, which happens on a flush, when the
 * window is moved, reloaded or emptied, and on destruction. Callers therefore have to report their
 * writes through Changed.
 */
#include "framework/pixels/CPixWindow.h"

#include <exception>

#include "framework/pixels/CopyPixels.h"

namespace Kalvex {

namespace {

bool Empty(const CRectL& r)
{
    return r.left >= r.right || r.top >= r.bottom;
}

} // namespace

CPixWindow::CPixWindow(CPixmap& pixmap, int firstPlane, int planeCount, EEdgeFill edge, bool alwaysBuffer)
    : CPixIterator(pixmap, firstPlane, planeCount), buffer_(pixmap.GetPixBits(), GetPlaneCount(), 4, 0),
      pixels_(GetPixels()), fillValues_(static_cast<std::uint64_t>(GetPlaneCount()) * 8, 0, 1),
      flags_(alwaysBuffer ? kAlwaysBuffer : 0), edge_(edge)
{}

CPixWindow::CPixWindow(CPixmap& pixmap, const CRectL& window, int firstPlane, int planeCount, EEdgeFill edge,
                       bool alwaysBuffer)
    : CPixWindow(pixmap, firstPlane, planeCount, edge, alwaysBuffer)
{
    // The delegated constructor has finished by now, so the destructor does run if this throws.
    SetWindow(window, false);
}

CPixWindow::CPixWindow(CPixmap& pixmap, const CBlock& fillValues, int firstPlane, int planeCount, bool alwaysBuffer)
    : CPixWindow(pixmap, firstPlane, planeCount, kEdgeFillConstant, alwaysBuffer)
{
    fillValues_ = fillValues;
    // One value per plane of the widest sample, whatever the caller's block holds, so
    // that the fill functions never read past it.
    const std::uint64_t needed = static_cast<std::uint64_t>(GetPlaneCount()) * 8;
    if (fillValues_.GetSize() < needed)
        fillValues_.Resize(needed, 0);
}

CPixWindow::CPixWindow(CPixmap& pixmap, const CRectL& window, const CBlock& fillValues, int firstPlane, int planeCount,
                       bool alwaysBuffer)
    : CPixWindow(pixmap, fillValues, firstPlane, planeCount, alwaysBuffer)
{
    SetWindow(window, false);
}

CPixWindow::~CPixWindow()
{
    try {
        WriteBack();
    } catch (...) {
        std::terminate();
    }
}

void CPixWindow::WriteBack()
{
    if (!(flags_ & kChanged))
        return;
    // Cleared before the copy, so that a copy that throws is not tried again by a later SetEmpty
    // or by the destructor.
    flags_ &= ~kChanged;
    if (CPixIterator::IsEmpty())
        return;
    // Copies the part inside the map and leaves out the filled edges. Planes count from 0 in the
    // buffer but from firstPlane in the map.
    const CRectL r = ReqBounds();
    CopyPixels(*GetPixmap(), buffer_, r, r, GetPixels().firstPlane, GetPlaneCount(), 0, GetPlaneCount());
}

void CPixWindow::Extend(const CRectL& w, const CRectL& r)
{
    const unsigned char* values = fillValues_.GetData();
    switch (buffer_.GetPixBits()) {
    case 8:
        if (edge_ == kEdgeFillConstant)
            EdgeFill_8(pixels_, w, r, values);
        if (edge_ == kEdgeFillRepeat)
            EdgeRepeat_8(pixels_, w, r);
        if (edge_ == kEdgeFillMirror)
            EdgeMirror_8(pixels_, w, r);
        break;
    case 16:
        if (edge_ == kEdgeFillConstant)
            EdgeFill_16(pixels_, w, r, reinterpret_cast<const unsigned short*>(values));
        if (edge_ == kEdgeFillRepeat)
            EdgeRepeat_16(pixels_, w, r);
        if (edge_ == kEdgeFillMirror)
            EdgeMirror_16(pixels_, w, r);
        break;
    case 32:
        if (edge_ == kEdgeFillConstant)
            EdgeFill_32(pixels_, w, r, reinterpret_cast<const unsigned int*>(values));
        if (edge_ == kEdgeFillRepeat)
            EdgeRepeat_32(pixels_, w, r);
        if (edge_ == kEdgeFillMirror)
            EdgeMirror_32(pixels_, w, r);
        break;
    default:
        break;
    }
}

void CPixWindow::SetWindow(const CRectL& w, bool force)
{
    if (Empty(w)) {
        SetEmpty();
        return;
    }
    // Setting the same window again keeps the present pixels; force reads them from the map anew,
    // after pending changes are written back.
    if (!force && (flags_ & kWindowSet) && w == window_)
        return;
    // Must come before SetRequest and SetBounds, because it still needs the old request and the
    // old buffer contents.
    WriteBack();
    try {
        window_ = w;
        flags_ |= kWindowSet;
        SetRequest(w);
        const CRectL r = ReqBounds();
        // The tile is used directly when the window lies wholly inside the map and inside one
        // tile, unless buffering is demanded.
        if (r == w && !(flags_ & kAlwaysBuffer) && !MultiplePass()) {
            flags_ &= ~kBuffered;
            SetPosition(0, 0, true);
            pixels_ = CalcPixels(0, 0, 0, 0);
            return;
        }
        flags_ |= kBuffered;
        buffer_.SetBounds(w);
        buffer_.Pixels(pixels_);
        if (!Empty(r)) {
            CopyPixels(buffer_, *GetPixmap(), r, r, 0, GetPlaneCount(), GetPixels().firstPlane, GetPlaneCount());
            if (r != w)
                Extend(w, r);
        } else if (edge_ != kEdgeFillNone) {
            // With no map pixel in the window there is nothing to repeat or mirror, so those modes
            // take the fill values too.
            FillPlanes(buffer_, w, fillValues_.GetData(), 0, GetPlaneCount());
        }
    } catch (...) {
        // WriteBack has already cleared kChanged, so a half-filled buffer does not reach the map
        // from here.
        SetEmpty();
        throw;
    }
}

void CPixWindow::Changed()
{
    if (!(flags_ & kWindowSet))
        return;
    if (flags_ & kBuffered)
        flags_ |= kChanged;
    else
        CPixIterator::Changed();
}

void CPixWindow::Changed(int plane)
{
    if (!(flags_ & kWindowSet))
        return;
    // The buffer has one flag for all its planes, so the plane number is dropped and WriteBack
    // copies them all.
    if (flags_ & kBuffered)
        flags_ |= kChanged;
    else
        CPixIterator::Changed(plane);
}

void CPixWindow::Flush()
{
    // The window and its buffer stay in use. For an unbuffered window this does nothing, as
    // kChanged is not set there.
    WriteBack();
}

void CPixWindow::SetEmpty()
{
    // Comes first, while the request and the buffer it copies from still exist.
    WriteBack();
    window_ = CRectL();
    // Drops the window, buffered and changed flags, but keeps the caller's buffering choice.
    flags_ &= kAlwaysBuffer;
    pixels_.SetEmpty();
    CPixIterator::SetEmpty();
    buffer_.SetDimensions(0, 0);
}

// The current window stays as it is; the choice counts the next time SetWindow loads one, so the
// same window needs force.
void CPixWindow::SetAlwaysBuffer(bool on)
{
    if (on)
        flags_ |= kAlwaysBuffer;
    else
        flags_ &= ~kAlwaysBuffer;
}

} // namespace Kalvex
