#pragma once
// A pixel map of one plane of interleaved display pixels (32-bit A, R, G, B, or
// 8-bit gray) in a heap block, optionally bound to the image port that draws into
// it. Its pixels can be handed to the platform as an image without a copy.
#include <cstdint>
#include <memory>

#include "framework/foundation/CBlock.h"
#include "framework/pixels/CBasicPixmap.h"
#include "platform/graphics/GraphicsTypes.h"

namespace Native {
class Image;
}

namespace Kalvex {

class CImagePort;

class CDisplayPixmap : public CBasicPixmap {
public:
    // Pixel bits from the port; announces itself to the port, which builds its contexts.
    CDisplayPixmap(CImagePort& port, int width, int height);
    // A stand-alone display pixmap.
    CDisplayPixmap(int pixBits, int width, int height);
    // Geometry, the port pointer and a copy of the pixels; the port is not told.
    CDisplayPixmap(const CDisplayPixmap& other);
    CDisplayPixmap& operator=(const CDisplayPixmap& other);
    // Frees the pixels; a port still drawing into them is left vacant first.
    ~CDisplayPixmap() override;

    void SetDimensions(int width, int height) override;
    unsigned char* Base() const override { return block_.GetData(); }
    // Leaves the old port vacant and pixel-less; binds to the new one.
    virtual void SetPort(CImagePort* port);

    CImagePort* GetPort() const { return port_; }
    std::uint64_t ByteCount() const { return block_.GetSize(); }
    void Construct();
    void Dispose();

    // An image over the pixels themselves, valid while they are; null for more than
    // one plane or pixel bits other than 8, 24 and 32. Colour space None means
    // device RGB.
    std::shared_ptr<Native::Image> MakePlatformImage(bool alpha, Native::ColorSpace space) const;

private:
    friend class CImagePort;
    std::uint64_t NeededBytes() const;

    CImagePort* port_ = nullptr;
    CMemoryBlock block_;
};

} // namespace Kalvex
