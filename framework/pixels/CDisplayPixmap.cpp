/*
 * Sizes one heap block from the map's geometry and shares it with a port's drawing context and
 * with platform images. Binding allocates the pixels before the port builds a context over them;
 * unbinding drops that context before they are freed.
 */
#include "framework/pixels/CDisplayPixmap.h"

#include "framework/pixels/CImagePort.h"
#include "platform/graphics/Image.h"

namespace Kalvex {

CDisplayPixmap::CDisplayPixmap(CImagePort& port, int width, int height)
    : CBasicPixmap(port.GetPixBits(), width, height, 1, 4)
{
    Construct();
    port_ = &port;
    port.SetPixmap(this);
}

CDisplayPixmap::CDisplayPixmap(int pixBits, int width, int height) : CBasicPixmap(pixBits, width, height, 1, 4)
{
    Construct();
}

CDisplayPixmap::CDisplayPixmap(const CDisplayPixmap& other)
    : CBasicPixmap(other), port_(other.port_), block_(other.block_)
{}

CDisplayPixmap& CDisplayPixmap::operator=(const CDisplayPixmap& other)
{
    if (this == &other)
        return *this;
    // The pixels are copied first: if that throws, geometry and port pointer are still the old
    // ones.
    block_ = other.block_;
    CBasicPixmap::operator=(other);
    port_ = other.port_;
    return *this;
}

// A copied map carries its source's port pointer without being the port's pixmap. The comparison
// with this keeps the end of such a copy from vacating the port under the original.
CDisplayPixmap::~CDisplayPixmap()
{
    // A port must not keep a context over memory that is about to go.
    if (port_ && port_->GetPixmap() == this)
        port_->SetPixmap(nullptr);
}

std::uint64_t CDisplayPixmap::NeededBytes() const
{
    // Widened before multiplying: 1 plane of 40000 rows of 160000 bytes makes 6,400,000,000,
    // beyond 32 bits. A negative product asks for 0 bytes.
    const std::int64_t bytes = std::int64_t(GetPlanes()) * GetHeight() * GetRowBytes();
    return bytes > 0 ? std::uint64_t(bytes) : 0;
}

void CDisplayPixmap::Construct()
{
    block_.BaseAlloc(NeededBytes(), false);
}

void CDisplayPixmap::Dispose()
{
    block_.BaseFree();
}

void CDisplayPixmap::SetDimensions(int width, int height)
{
    const int oldWidth = GetWidth(), oldHeight = GetHeight(), oldRowBytes = GetRowBytes();
    if (width == oldWidth && height == oldHeight)
        return;
    CBasicPixmap::SetDimensions(width, height);
    try {
        block_.BaseAlloc(NeededBytes(), false);
    } catch (...) {
        // Geometry and block must agree, so a failed allocation puts back all three old values
        // before the exception goes on.
        StoreDimensions(oldWidth, oldHeight, oldRowBytes);
        throw;
    }
}

void CDisplayPixmap::SetPort(CImagePort* port)
{
    if (port == port_)
        return;
    if (port_) {
        CImagePort* old = port_;
        old->SetPixmap(nullptr);
        Dispose();
    }
    if (!port) {
        port_ = nullptr;
        return;
    }
    port_ = port;
    Construct();
    port->SetPixmap(this);
}

std::shared_ptr<Native::Image> CDisplayPixmap::MakePlatformImage(bool alpha, Native::ColorSpace space) const
{
    if (GetPlanes() != 1)
        return nullptr;
    const int bits = GetPixBits();
    // Up to 8 bits the requested colour space is ignored and gray is used.
    const Native::ColorSpace chosen =
        bits <= 8 ? Native::ColorSpace::Gray : (space == Native::ColorSpace::None ? Native::ColorSpace::RGB : space);
    Native::AlphaInfo info;
    if (bits == 8 || bits == 24) {
        info = Native::AlphaInfo::None;
    } else if (bits == 32) {
        info = alpha ? Native::AlphaInfo::First : Native::AlphaInfo::NoneSkipFirst;
    } else {
        return nullptr;
    }
    return Native::Image::Make(Base(), std::size_t(block_.GetSize()), GetWidth(), GetHeight(), 8, bits,
                               std::size_t(GetRowBytes()), chosen, info, false);
}

} // namespace Kalvex
