#pragma once
// Offscreen drawing. An image port is a drawing port whose drawing lands in a
// bitmap context over the memory of a display pixmap supplied from outside; it
// rebuilds the context whenever its pixmap or the pixmap's bounds change, so the
// context never outlives the memory under it. A CImage owns its pixmap.
#include <cstdint>
#include <memory>

#include "framework/drawing/CSystemPort.h"
#include "framework/pixels/CDisplayPixmap.h"

namespace Kalvex {

// 0 RGB colour (16, 24 or 32 pixel bits), 2 gray (8 or 16); other formats and
// other pixel bits give no context.
using EImageFormat = std::int32_t;
constexpr EImageFormat kImageFormatRGB = 0, kImageFormatGray = 2;

class CImagePort : public CSystemPort {
public:
    // Width and height are not used: the pixmap gives the size.
    CImagePort(EImageFormat format, int pixBits, int width, int height);
    ~CImagePort() override;

    // The flipped bitmap context over the pixmap (standing for both the bitmap
    // context and the graphics context over it), or null.
    Native::GraphicsContext* GetOSPort() const override { return context_.get(); }
    void* GetOSDevice() const override { return nullptr; }
    void GetPortBounds(CRectL& r) const override;
    void GetDrawBounds(CRectL& r) const override;
    // The pixmap's origin follows, so port and pixmap coordinates stay the same.
    void SetOrigin(const CPointL& p) override;
    std::shared_ptr<Native::Image> GetOffscreenImage(bool share, Native::ColorSpace space) const override;
    void SetClipRegion(const CRegion& r) override;
    void SetOriginAndClip(const CPointL& origin, const CRegion& clip) override;

    virtual void SetPixmap(CDisplayPixmap* pixmap);
    virtual void GetBounds(CRectL& r) const;
    virtual void SetBounds(const CRectL& r);
    virtual void PreparePort();
    virtual void VacatePort();
    virtual void AttachPixmap();
    virtual void DetachPixmap();

    void Dispose();
    EImageFormat GetFormat() const { return format_; }
    int GetPixBits() const { return pixBits_; }
    CDisplayPixmap* GetPixmap() const { return pixmap_; }

private:
    CDisplayPixmap* pixmap_ = nullptr;
    EImageFormat format_;
    int pixBits_;
    std::shared_ptr<Native::GraphicsContext> context_;
};

class CImage : public CImagePort {
public:
    CImage(EImageFormat format, int pixBits, int width, int height);
    ~CImage() override;

    CDisplayPixmap& Pixmap() { return pixmap_; }
    const CDisplayPixmap& Pixmap() const { return pixmap_; }

private:
    CDisplayPixmap pixmap_;
};

} // namespace Kalvex
