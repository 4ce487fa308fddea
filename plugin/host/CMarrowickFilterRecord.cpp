// The filter record and document descriptor in framework form.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "framework/foundation/LocaleText.h"
#include "plugin/host/CMarrowickFilter.h"

namespace Kalvex {

namespace {

struct ModeLayout {
    int samples, sampleBits, pixelBits, colorSpace;
};

constexpr ModeLayout kModes[] = {
    {1, 1, 1, 4},   {1, 8, 8, 4},   {1, 8, 8, 0},   {3, 8, 24, 0},  {4, 8, 32, 2},  {3, 8, 24, 5},
    {3, 8, 24, 1},  {1, 8, 8, 4},   {1, 8, 8, 4},   {3, 8, 24, 3},  {1, 16, 16, 4}, {3, 16, 48, 0},
    {3, 16, 48, 3}, {4, 16, 64, 2}, {1, 16, 16, 4}, {1, 16, 16, 4}, {3, 32, 96, 0}, {1, 32, 32, 4},
};

ModeLayout Layout(int mode)
{
    if (mode < 0 || mode >= static_cast<int>(std::size(kModes)))
        return {1, 8, 8, 0};
    return kModes[mode];
}

// Descriptor lists handed over by the host are walked at most this far.
constexpr unsigned kMaxList = 4096;

template <class D>
D* Nth(D* d, unsigned i)
{
    for (unsigned n = 0; d && n < kMaxList; d = d->next, ++n)
        if (n == i)
            return d;
    return nullptr;
}

template <class D>
unsigned Length(D* d)
{
    unsigned n = 0;
    for (; d && n < kMaxList; d = d->next)
        ++n;
    return n;
}

bool AnyTargeted(const ChannelReadDesc* d)
{
    for (unsigned n = 0; d && n < kMaxList; d = d->next, ++n)
        if (d->target)
            return true;
    return false;
}

ChannelReadDesc* FirstTargeted(ChannelReadDesc* d)
{
    for (unsigned n = 0; d && n < kMaxList; d = d->next, ++n)
        if (d->target)
            return d;
    return nullptr;
}

CRectL FromHost(const HostRect& r)
{
    return CRectL(r.left, r.top, r.right, r.bottom);
}

CRectL FromHost(const HostRect32& r)
{
    return CRectL(r.left, r.top, r.right, r.bottom);
}

HostRect To16(const CRectL& r)
{
    return HostRect{static_cast<std::int16_t>(r.top), static_cast<std::int16_t>(r.left),
                    static_cast<std::int16_t>(r.bottom), static_cast<std::int16_t>(r.right)};
}

HostRect32 To32(const CRectL& r)
{
    return HostRect32{r.top, r.left, r.bottom, r.right};
}

CString Name(const std::uint16_t* unicode, const char* name)
{
    CString s;
    if (unicode) {
        s.AssignUTF16(reinterpret_cast<const unsigned short*>(unicode));
    } else if (name) {
        s.AssignMultibyte(name, GetSystemEncoding());
    }
    return s;
}

} // namespace

int CMarrowickPlugin::ModeToSamples(int mode)
{
    return Layout(mode).samples;
}

int CMarrowickPlugin::ModeToSampleDepth(int mode)
{
    return Layout(mode).sampleBits;
}

int CMarrowickPlugin::ModeToPixelDepth(int mode)
{
    return Layout(mode).pixelBits;
}

int CMarrowickPlugin::ModeToColorSpace(int mode)
{
    return Layout(mode).colorSpace;
}

int CMarrowickFilter::GetModeSamples() const
{
    return ModeToSamples(record_ ? record_->imageMode : -1);
}

int CMarrowickFilter::GetModeSampleDepth() const
{
    return ModeToSampleDepth(record_ ? record_->imageMode : -1);
}

int CMarrowickFilter::GetModePixelDepth() const
{
    return ModeToPixelDepth(record_ ? record_->imageMode : -1);
}

int CMarrowickFilter::GetModeColorSpace() const
{
    return ModeToColorSpace(record_ ? record_->imageMode : -1);
}

bool CMarrowickFilter::IsDisplayMode() const
{
    const int m = record_ ? record_->imageMode : -1;
    return m == 0 || m == 1 || m == 2 || m == 3 || m == 7 || m == 8;
}

bool CMarrowickFilter::IsRGBDisplay() const
{
    const int m = record_ ? record_->imageMode : -1;
    return m == 2 || m == 3 || m == 4 || m == 5 || m == 6 || m == 9 || m == 11 || m == 12 || m == 13;
}

bool CMarrowickFilter::IsGrayDisplay() const
{
    const int m = record_ ? record_->imageMode : -1;
    return m == 0 || m == 1 || m == 7 || m == 8 || m == 10 || m == 14 || m == 15 || m == 17;
}

void CMarrowickFilter::GetBackgroundColor(unsigned char color[4]) const
{
    if (record_)
        std::memcpy(color, record_->backColor, 4);
}

void CMarrowickFilter::GetForegroundColor(unsigned char color[4]) const
{
    if (record_)
        std::memcpy(color, record_->foreColor, 4);
}

void CMarrowickFilter::GetBackgroundColor16(unsigned short color[4]) const
{
    if (!record_)
        return;
    for (int i = 0; i < 4; ++i)
        color[i] = static_cast<unsigned short>(record_->backColor[i] * 32768u / 255u);
}

CPointL CMarrowickFilter::ImageSize() const
{
    if (!record_)
        return CPointL();
    if (UsingBigDocuments())
        return CPointL(record_->bigDocumentData->imageSize.h, record_->bigDocumentData->imageSize.v);
    return CPointL(record_->imageSize.h, record_->imageSize.v);
}

CPointL CMarrowickFilter::WholeSize() const
{
    if (!record_)
        return CPointL();
    if (UsingBigDocuments())
        return CPointL(record_->bigDocumentData->wholeSize.h, record_->bigDocumentData->wholeSize.v);
    return CPointL(record_->wholeSize.h, record_->wholeSize.v);
}

CPointL CMarrowickFilter::FloatCoord() const
{
    if (!record_)
        return CPointL();
    if (UsingBigDocuments())
        return CPointL(record_->bigDocumentData->floatCoord.h, record_->bigDocumentData->floatCoord.v);
    return CPointL(record_->floatCoord.h, record_->floatCoord.v);
}

CRectL CMarrowickFilter::FilterRect() const
{
    if (!record_)
        return CRectL();
    return UsingBigDocuments() ? FromHost(record_->bigDocumentData->filterRect) : FromHost(record_->filterRect);
}

CRectL CMarrowickFilter::InRect() const
{
    if (!record_)
        return CRectL();
    return UsingBigDocuments() ? FromHost(record_->bigDocumentData->inRect) : FromHost(record_->inRect);
}

CRectL CMarrowickFilter::OutRect() const
{
    if (!record_)
        return CRectL();
    return UsingBigDocuments() ? FromHost(record_->bigDocumentData->outRect) : FromHost(record_->outRect);
}

CRectL CMarrowickFilter::MaskRect() const
{
    if (!record_)
        return CRectL();
    return UsingBigDocuments() ? FromHost(record_->bigDocumentData->maskRect) : FromHost(record_->maskRect);
}

void CMarrowickFilter::SetInRect(const CRectL& rect)
{
    if (!record_)
        return;
    if (UsingBigDocuments())
        record_->bigDocumentData->inRect = To32(rect);
    else
        record_->inRect = To16(rect);
}

void CMarrowickFilter::SetOutRect(const CRectL& rect)
{
    if (!record_)
        return;
    if (UsingBigDocuments())
        record_->bigDocumentData->outRect = To32(rect);
    else
        record_->outRect = To16(rect);
}

void CMarrowickFilter::SetMaskRect(const CRectL& rect)
{
    if (!record_)
        return;
    if (UsingBigDocuments())
        record_->bigDocumentData->maskRect = To32(rect);
    else
        record_->maskRect = To16(rect);
}

void CMarrowickFilter::GetImageRect(CRectL& rect) const
{
    const CPointL size = ImageSize();
    rect = CRectL(0, 0, size.h, size.v);
}

void CMarrowickFilter::GetTargetRect(CRectL& rect) const
{
    if (IsFloating()) {
        const CPointL f = FloatCoord();
        const CPointL w = WholeSize();
        rect = CRectL(-f.h, -f.v, w.h - f.h, w.v - f.v);
    } else {
        GetImageRect(rect);
    }
}

void CMarrowickFilter::GetMergedRect(CRectL& rect) const
{
    const CPointL w = WholeSize();
    const CPointL f = FloatCoord();
    int dh = -f.h;
    int dv = -f.v;
    if (!IsFloating()) {
        const CRectL filter = FilterRect();
        dh = filter.left - f.h;
        dv = filter.top - f.v;
    }
    rect = CRectL(dh, dv, w.h + dh, w.v + dv);
}

void CMarrowickFilter::GetDocumentOffset(CPointL& offset) const
{
    offset = FloatCoord();
    if (!IsFloating()) {
        const CRectL filter = FilterRect();
        offset.h -= filter.left;
        offset.v -= filter.top;
    }
}

double CMarrowickFilter::GetImageXRes() const
{
    return record_ ? record_->imageHRes / 65536.0 : 0.0;
}

double CMarrowickFilter::GetImageYRes() const
{
    return record_ ? record_->imageVRes / 65536.0 : 0.0;
}

bool CMarrowickFilter::IsFloating() const
{
    return record_ && record_->isFloating != 0;
}

bool CMarrowickFilter::HasMask()
{
    if (!record_)
        return false;
    if (record_->haveMask)
        return true;
    return HasChannelPortProcs() && record_->documentInfo && record_->documentInfo->selection;
}

bool CMarrowickFilter::HasSelection()
{
    if (!record_)
        return false;
    if (HasMask())
        return true;
    CRectL image;
    GetImageRect(image);
    return !(FilterRect() == image) || IsFloating();
}

void CMarrowickFilter::SetAutoMask(bool on)
{
    if (record_)
        record_->autoMask = on ? 1 : 0;
}

bool CMarrowickFilter::HasTransparency() const
{
    return record_ && record_->filterCase >= 4 && record_->filterCase <= 7 && record_->inTransparencyMask == 1;
}

bool CMarrowickFilter::HasEditableTransparency() const
{
    return record_ && (record_->filterCase == 4 || record_->filterCase == 5) && record_->inTransparencyMask == 1
        && record_->outTransparencyMask == 1;
}

bool CMarrowickFilter::HasProtectedTransparency() const
{
    return record_ && (record_->filterCase == 6 || record_->filterCase == 7) && record_->inTransparencyMask == 1;
}

bool CMarrowickFilter::HasLayerMask()
{
    return HasChannelPortProcs() && record_->documentInfo->targetLayerMask;
}

bool CMarrowickFilter::HasMergedComposite()
{
    return HasChannelPortProcs() && record_->documentInfo->mergedCompositeChannels;
}

bool CMarrowickFilter::HasMergedTransparency()
{
    return HasChannelPortProcs() && record_->documentInfo->mergedTransparency;
}

bool CMarrowickFilter::HasFilterMask()
{
    return HasChannelPortProcs() && record_->documentInfo->maxVersion >= 4 && record_->documentInfo->targetFilterMask;
}

bool CMarrowickFilter::IsColorCompositeTarget() const
{
    const DocumentDesc* d = GetDocumentInfo();
    if (!d)
        return false;
    const ChannelReadDesc* c = d->targetCompositeChannels;
    for (unsigned n = 0; c && n < kMaxList; c = c->next, ++n)
        if (!c->target)
            return false;
    return true;
}

bool CMarrowickFilter::IsColorChannelTarget() const
{
    const DocumentDesc* d = GetDocumentInfo();
    if (!d)
        return false;
    bool targeted = false;
    bool untargeted = false;
    const ChannelReadDesc* c = d->targetCompositeChannels;
    for (unsigned n = 0; c && n < kMaxList; c = c->next, ++n)
        (c->target ? targeted : untargeted) = true;
    return targeted && untargeted;
}

bool CMarrowickFilter::IsLayerMaskTarget() const
{
    const DocumentDesc* d = GetDocumentInfo();
    return d && AnyTargeted(d->targetLayerMask);
}

bool CMarrowickFilter::IsAlphaChannelTarget() const
{
    const DocumentDesc* d = GetDocumentInfo();
    return d && AnyTargeted(d->alphaChannels);
}

bool CMarrowickFilter::IsFilterMaskTarget() const
{
    const DocumentDesc* d = GetDocumentInfo();
    return d && d->maxVersion >= 4 && d->targetFilterMask && AnyTargeted(d->targetFilterMask);
}

unsigned CMarrowickFilter::LayerCount() const
{
    const DocumentDesc* d = GetDocumentInfo();
    return d && d->maxVersion >= 2 ? Length(d->layers) : 0;
}

LayerDesc* CMarrowickFilter::GetLayer(unsigned i) const
{
    const DocumentDesc* d = GetDocumentInfo();
    return d && d->maxVersion >= 2 ? Nth(d->layers, i) : nullptr;
}

CString CMarrowickFilter::GetLayerName(unsigned i) const
{
    const LayerDesc* l = GetLayer(i);
    if (!l)
        return CString();
    return Name(l->version > 0 ? l->unicodeName : nullptr, l->name);
}

bool CMarrowickFilter::LayerHasTransparency(unsigned i) const
{
    const LayerDesc* l = GetLayer(i);
    return l && l->transparency;
}

bool CMarrowickFilter::LayerHasMask(unsigned i) const
{
    const LayerDesc* l = GetLayer(i);
    return l && l->layerMask;
}

unsigned CMarrowickFilter::AlphaCount() const
{
    const DocumentDesc* d = GetDocumentInfo();
    return d ? Length(d->alphaChannels) : 0;
}

ChannelReadDesc* CMarrowickFilter::GetAlpha(unsigned i) const
{
    const DocumentDesc* d = GetDocumentInfo();
    return d ? Nth(d->alphaChannels, i) : nullptr;
}

CString CMarrowickFilter::GetAlphaName(unsigned i) const
{
    const ChannelReadDesc* c = GetAlpha(i);
    if (!c)
        return CString();
    return Name(c->maxVersion >= 3 ? c->unicodeName : nullptr, c->name);
}

ChannelReadDesc* CMarrowickFilter::GetChannelDesc(int group, int index) const
{
    const DocumentDesc* d = GetDocumentInfo();
    if (!d || index < 0)
        return nullptr;
    switch (group) {
    case kGroupNone:
        return nullptr;
    case kGroupAlpha:
        return Nth(d->alphaChannels, static_cast<unsigned>(index));
    case kGroupSelection:
        return d->selection;
    case kGroupMerged:
        if (index <= 3)
            return Nth(d->mergedCompositeChannels, static_cast<unsigned>(index));
        return index == 4 ? d->mergedTransparency : nullptr;
    case kGroupTarget:
        if (index <= 3)
            return Nth(d->targetCompositeChannels, static_cast<unsigned>(index));
        if (index == 4)
            return d->targetTransparency;
        if (index == 5)
            return d->targetLayerMask;
        if (index == 6)
            return d->maxVersion >= 4 ? d->targetFilterMask : nullptr;
        return nullptr;
    default:
        break;
    }
    if (group < 0 || d->maxVersion < 2)
        return nullptr;
    const LayerDesc* l = Nth(d->layers, static_cast<unsigned>(group));
    if (!l)
        return nullptr;
    if (index <= 3)
        return Nth(l->compositeChannels, static_cast<unsigned>(index));
    if (index == 4)
        return l->transparency;
    return index == 5 ? l->layerMask : nullptr;
}

void CMarrowickFilter::GetLayerChannelReadDesc(int group, ChannelReadDesc*& channels, ChannelReadDesc*& transparency)
{
    channels = nullptr;
    transparency = nullptr;
    if (group == kGroupNone || !HasChannelPortProcs())
        return;
    DocumentDesc* d = record_->documentInfo;
    if (group >= 0) {
        if (d->maxVersion < 2)
            return;
        if (LayerDesc* l = Nth(d->layers, static_cast<unsigned>(group))) {
            channels = l->compositeChannels;
            transparency = l->transparency;
        }
        return;
    }
    if (group == kGroupMerged) {
        if (d->mergedCompositeChannels) {
            channels = d->mergedCompositeChannels;
            transparency = d->mergedTransparency;
        } else {
            channels = FirstTargeted(d->alphaChannels);
        }
        return;
    }
    if (group == kGroupTarget) {
        if (ChannelReadDesc* c = FirstTargeted(d->targetCompositeChannels)) {
            channels = c;
            transparency = d->targetTransparency;
        } else if (d->targetLayerMask && d->targetLayerMask->target) {
            channels = d->targetLayerMask;
        } else if (d->maxVersion >= 4 && d->targetFilterMask && d->targetFilterMask->target) {
            channels = d->targetFilterMask;
        } else {
            channels = FirstTargeted(d->alphaChannels);
        }
    }
}

void CMarrowickFilter::GetDocumentTitle(CString& title)
{
    title = CString();
    if (!HasPropertyProcs() || !HasHandleProcs())
        return;
    char** handle = nullptr;
    if (GetComplexProperty(FourCC("ZKVR"), FourCC("unnm"), 0, handle) && handle) {
        // Units counted from the handle's own size, to the first terminator.
        const unsigned units = GetHandleSize(handle) / 2;
        if (char* p = LockHandle(handle, false)) {
            std::vector<unsigned short> text(units);
            std::memcpy(text.data(), p, std::size_t(units) * 2);
            unsigned n = 0;
            while (n < units && text[n] != 0)
                ++n;
            if (n > 0)
                title.AssignUTF16(text.data(), n);
            UnlockHandle(handle);
        }
        DisposeHandle(handle);
        return;
    }
    if (GetComplexProperty(FourCC("ZKVR"), FourCC("titl"), 0, handle) && handle) {
        const unsigned size = GetHandleSize(handle);
        if (char* p = LockHandle(handle, false)) {
            if (size > 0)
                title.AssignMultibyte(p, size, GetSystemEncoding());
            UnlockHandle(handle);
        }
        DisposeHandle(handle);
    }
}

} // namespace Kalvex

#include "framework/foundation/CAbort.h"
#include "framework/foundation/CSystemError.h"
#include "framework/pixels/CBasicPixmap.h"

namespace Kalvex {

void CMarrowickFilter::ClearDataRequests()
{
    if (!record_)
        return;
    record_->inRect = HostRect{};
    record_->outRect = HostRect{};
    record_->maskRect = HostRect{};
    record_->inLoPlane = record_->inHiPlane = 0;
    record_->outLoPlane = record_->outHiPlane = 0;
    if (BigDocumentData* big = record_->bigDocumentData) {
        big->inRect = HostRect32{};
        big->outRect = HostRect32{};
        big->maskRect = HostRect32{};
    }
}

void CMarrowickFilter::SetOutData(CBasicPixmap& pixmap, int planes)
{
    SetOutData(pixmap, pixmap.Bounds(), planes);
}

void CMarrowickFilter::SetOutData(CBasicPixmap& pixmap, const CRectL& rect, int planes)
{
    if (!record_)
        return;
    AdvanceStateProc advance = record_->advanceState;
    const CPointL size = ImageSize();
    const CRectL bounds = pixmap.Bounds();
    const CRectL r(std::max({rect.left, 0, bounds.left}), std::max({rect.top, 0, bounds.top}),
                   std::min({rect.right, size.h, bounds.right}), std::min({rect.bottom, size.v, bounds.bottom}));
    auto step = [&]() -> std::int16_t { return advance ? advance() : 0; };
    if (r.right <= r.left || r.bottom <= r.top) {
        ClearDataRequests();
        step();
        return;
    }
    if (planes < 1)
        planes = pixmap.GetPlanes();
    const int sampleBits = GetModeSampleDepth();
    if (sampleBits < 8 || pixmap.GetPixBits() != sampleBits || pixmap.GetPlanes() < planes)
        throw CSystemError(-50);
    const std::size_t sampleBytes = std::size_t(sampleBits / 8);
    try {
        ClearDataRequests();
        record_->outLoPlane = 0;
        record_->outHiPlane = static_cast<std::int16_t>(planes - 1);
        SetOutRect(r);
        const std::int16_t result = step();
        if (result == -128 || result == 1000)
            throw CAbort(true, false);
        if (result != 0)
            throw CSystemError(result);
        if (auto* out = static_cast<unsigned char*>(record_->outData)) {
            const std::size_t width = std::size_t(r.right - r.left);
            const std::size_t pixel = std::size_t(planes) * sampleBytes;
            if (record_->outRowBytes < 0 || std::size_t(record_->outRowBytes) < width * pixel)
                throw CSystemError(-50);
            const std::size_t planeBytes = std::size_t(pixmap.GetHeight()) * std::size_t(pixmap.GetRowBytes());
            for (int y = r.top; y < r.bottom; ++y) {
                unsigned char* row = out + std::size_t(y - r.top) * std::size_t(record_->outRowBytes);
                const std::size_t from = std::size_t(y - bounds.top) * std::size_t(pixmap.GetRowBytes())
                    + std::size_t(r.left - bounds.left) * sampleBytes;
                for (int p = 0; p < planes; ++p) {
                    const unsigned char* src = pixmap.Base() + std::size_t(p) * planeBytes + from;
                    unsigned char* dst = row + std::size_t(p) * sampleBytes;
                    for (std::size_t x = 0; x < width; ++x, src += sampleBytes, dst += pixel)
                        std::memcpy(dst, src, sampleBytes);
                }
            }
        }
        ClearDataRequests();
        step();
    } catch (...) {
        ClearDataRequests();
        step();
        throw;
    }
}

} // namespace Kalvex

#include "framework/pixels/CMemoryPixmap.h"

namespace Kalvex {

namespace {

int DownMode(int mode)
{
    switch (mode) {
    case 10:
        return 1;
    case 11:
        return 3;
    case 12:
        return 9;
    case 13:
        return 4;
    case 14:
        return 7;
    case 15:
        return 8;
    default:
        return -1;
    }
}

unsigned char* PlaneAt(const CBasicPixmap& p, int plane, int x, int y)
{
    return p.Base() + std::size_t(plane) * std::size_t(p.GetHeight()) * std::size_t(p.GetRowBytes())
        + std::size_t(y - p.Bounds().top) * std::size_t(p.GetRowBytes())
        + std::size_t(x - p.Bounds().left) * std::size_t(p.GetPixBits() / 8);
}

CRectL Intersect(const CRectL& a, const CRectL& b)
{
    CRectL r(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
             std::min(a.bottom, b.bottom));
    if (r.right <= r.left || r.bottom <= r.top)
        return CRectL();
    return r;
}

bool Empty(const CRectL& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

void FillPlane0(CBasicPixmap& p, unsigned value)
{
    const CRectL b = p.Bounds();
    for (int y = b.top; y < b.bottom; ++y)
        for (int x = b.left; x < b.right; ++x) {
            unsigned char* at = PlaneAt(p, 0, x, y);
            if (p.GetPixBits() == 16) {
                const auto v = static_cast<std::uint16_t>(value);
                std::memcpy(at, &v, 2);
            } else if (p.GetPixBits() == 32) {
                const auto v = static_cast<std::uint32_t>(value);
                std::memcpy(at, &v, 4);
            } else {
                *at = static_cast<unsigned char>(value);
            }
        }
}

} // namespace

void CMarrowickFilter::DownSamplePixels16To8(CBasicPixmap& dst8, const CBasicPixmap& src16, int& dstMode, int srcMode)
{
    if (dst8.GetPixBits() == 8 && src16.GetPixBits() == 16) {
        const CRectL r = Intersect(dst8.Bounds(), src16.Bounds());
        const int planes = std::min(dst8.GetPlanes(), src16.GetPlanes());
        for (int p = 0; p < planes && !Empty(r); ++p)
            for (int y = r.top; y < r.bottom; ++y) {
                const unsigned char* s = PlaneAt(src16, p, r.left, y);
                unsigned char* d = PlaneAt(dst8, p, r.left, y);
                for (int x = r.left; x < r.right; ++x, s += 2, ++d) {
                    std::uint16_t v;
                    std::memcpy(&v, s, 2);
                    *d = static_cast<unsigned char>((std::uint32_t(v) * 255u + 16384u) >> 15);
                }
            }
    }
    dstMode = DownMode(srcMode);
}

void CMarrowickFilter::GetChannelPixmap(CBasicPixmap& pixmap, int group, int index, unsigned fillValue)
{
    ChannelReadDesc* channel = group == kGroupNone || !HasChannelPortProcs() ? nullptr : GetChannelDesc(group, index);
    CPointL offset;
    if (record_)
        GetDocumentOffset(offset);
    const CRectL bounds = pixmap.Bounds();
    const CRectL inDocument(bounds.left + offset.h, bounds.top + offset.v, bounds.right + offset.h,
                            bounds.bottom + offset.v);
    const CRectL area = channel ? Intersect(inDocument, FromHost(channel->bounds)) : CRectL();
    if (Empty(area)) {
        FillPlane0(pixmap, fillValue);
        return;
    }
    if (!(area == inDocument))
        FillPlane0(pixmap, fillValue);

    const int depth = GetModeSampleDepth();
    // An 8-bit selection of a deeper image is widened; one the host keeps at the
    // image's depth is read as it is.
    const bool widenSelection = group == kGroupSelection && depth > 8 && channel->depth == 8;
    if (pixmap.GetPixBits() != depth || depth < 8)
        throw CSystemError(-50);

    auto read = [&](CBasicPixmap& into, const CRectL& intoBounds, int readDepth) {
        const HostRect32 rect = To32(area);
        PixelMemoryDesc memory{};
        memory.data = PlaneAt(into, 0, area.left - intoBounds.left + into.Bounds().left,
                              area.top - intoBounds.top + into.Bounds().top);
        memory.rowBits = into.GetRowBytes() * 8;
        memory.colBits = readDepth;
        memory.bitOffset = 0;
        memory.depth = readDepth;
        std::int16_t error = -1;
        if (const ChannelPortsSuite3* suite = GetChannelPortsSuite(); suite && suite->readPixelsFromLevel) {
            error = suite->readPixelsFromLevel(channel->port, 0, &rect, &memory);
        } else if (ChannelPortProcs* procs = GetChannelPortProcs(); procs && procs->readPixels) {
            const PortScaling scaling{rect, rect};
            HostRect32 wrote{};
            error = procs->readPixels(channel->port, &scaling, &rect, &memory, &wrote);
        }
        if (error != 0)
            throw CAbort(true, false);
    };

    if (!widenSelection) {
        read(pixmap, inDocument, depth);
        return;
    }
    CMemoryPixmap eight(bounds, 8, 1, 1, 0);
    read(eight, inDocument, 8);
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const int px = x - offset.h;
            const int py = y - offset.v;
            const unsigned v = *PlaneAt(eight, 0, px, py);
            unsigned char* at = PlaneAt(pixmap, 0, px, py);
            if (depth == 16) {
                const auto w = static_cast<std::uint16_t>((v * 32768u + 128u) / 255u);
                std::memcpy(at, &w, 2);
            } else {
                const float f = static_cast<float>(v) / 255.0f;
                std::memcpy(at, &f, 4);
            }
        }
}

} // namespace Kalvex

#include "framework/pixels/CPixels.h"
#include "framework/pixels/EdgeFill.h"

namespace Kalvex {

namespace {

std::uint32_t FillValue(const void* values, int plane, int bits)
{
    if (!values)
        return 0;
    if (bits == 16)
        return static_cast<const std::uint16_t*>(values)[plane];
    if (bits == 32)
        return static_cast<const std::uint32_t*>(values)[plane];
    return static_cast<const std::uint8_t*>(values)[plane];
}

void FillPlaneArea(CBasicPixmap& p, int plane, const CRectL& r, std::uint32_t value)
{
    const int bytes = p.GetPixBits() / 8;
    for (int y = r.top; y < r.bottom; ++y) {
        unsigned char* at = PlaneAt(p, plane, r.left, y);
        for (int x = r.left; x < r.right; ++x, at += bytes) {
            if (bytes == 2) {
                const auto v = static_cast<std::uint16_t>(value);
                std::memcpy(at, &v, 2);
            } else if (bytes == 4) {
                std::memcpy(at, &value, 4);
            } else {
                *at = static_cast<unsigned char>(value);
            }
        }
    }
}

} // namespace

void CMarrowickFilter::GetLayerPixmap(CBasicPixmap& pixmap, int group, int underGroup, int edge, const void* fillValues)
{
    const int samples = GetModeSamples();
    const int planes = std::min(pixmap.GetPlanes(), samples + 1);
    const int colour = std::min(planes, samples);
    if (planes <= 0)
        return;
    const int bits = pixmap.GetPixBits();
    const CRectL bounds = pixmap.Bounds();
    auto fillAll = [&] {
        for (int p = 0; p < planes; ++p)
            FillPlaneArea(pixmap, p, bounds, FillValue(fillValues, p, bits));
    };
    if (group == kGroupNone || !HasChannelPortProcs()) {
        fillAll();
        return;
    }
    ChannelReadDesc* channels = nullptr;
    ChannelReadDesc* transparency = nullptr;
    GetLayerChannelReadDesc(group, channels, transparency);
    auto under = [&] { GetLayerPixmap(pixmap, underGroup, kGroupNone, edge, fillValues); };
    if (!channels) {
        under();
        return;
    }
    if (bits != GetModeSampleDepth() || bits < 8)
        throw CSystemError(-50);
    CPointL offset;
    GetDocumentOffset(offset);
    const CRectL inDocument(bounds.left + offset.h, bounds.top + offset.v, bounds.right + offset.h,
                            bounds.bottom + offset.v);
    const CRectL area = Intersect(inDocument, FromHost(channels->bounds));
    if (Empty(area)) {
        under();
        return;
    }
    const bool partial = !(area == inDocument);
    if (partial && (underGroup != kGroupNone || edge == kEdgeFillNone))
        under();

    const CRectL valid(area.left - offset.h, area.top - offset.v, area.right - offset.h, area.bottom - offset.v);
    auto read = [&](ChannelReadDesc* c, int plane) {
        const HostRect32 rect = To32(area);
        PixelMemoryDesc memory{PlaneAt(pixmap, plane, valid.left, valid.top), pixmap.GetRowBytes() * 8, bits, 0, bits};
        std::int16_t error = -1;
        if (const ChannelPortsSuite3* suite = GetChannelPortsSuite(); suite && suite->readPixelsFromLevel) {
            error = suite->readPixelsFromLevel(c->port, 0, &rect, &memory);
        } else if (ChannelPortProcs* procs = GetChannelPortProcs(); procs && procs->readPixels) {
            const PortScaling scaling{rect, rect};
            HostRect32 wrote{};
            error = procs->readPixels(c->port, &scaling, &rect, &memory, &wrote);
        }
        if (error != 0)
            throw CAbort(true, false);
    };
    int plane = 0;
    for (ChannelReadDesc* c = channels; c && plane < colour; c = c->next) {
        if (group == kGroupTarget && !c->target)
            continue;
        read(c, plane++);
    }
    if (planes > colour) {
        if (transparency)
            read(transparency, colour);
        else
            FillPlaneArea(pixmap, colour, valid, bits == 8 ? 255u : bits == 16 ? 32768u : 0xFFFFFFFFu);
    }
    if (underGroup == kGroupNone && edge != kEdgeFillNone && partial) {
        CPixels view;
        pixmap.MakePixels(view, 0, 0, 0, 0, 0, colour);
        if (edge == kEdgeFillMirror || edge == kEdgeFillRepeat) {
            const bool mirror = edge == kEdgeFillMirror;
            if (bits == 8)
                mirror ? EdgeMirror_8(view, bounds, valid) : EdgeRepeat_8(view, bounds, valid);
            else if (bits == 16)
                mirror ? EdgeMirror_16(view, bounds, valid) : EdgeRepeat_16(view, bounds, valid);
            else
                mirror ? EdgeMirror_32(view, bounds, valid) : EdgeRepeat_32(view, bounds, valid);
        } else {
            std::vector<std::uint32_t> values(static_cast<std::size_t>(colour));
            for (int p = 0; p < colour; ++p)
                values[std::size_t(p)] = FillValue(fillValues, p, bits);
            if (bits == 8) {
                std::vector<unsigned char> v(values.begin(), values.end());
                EdgeFill_8(view, bounds, valid, v.data());
            } else if (bits == 16) {
                std::vector<unsigned short> v(values.begin(), values.end());
                EdgeFill_16(view, bounds, valid, v.data());
            } else {
                std::vector<unsigned int> v(values.begin(), values.end());
                EdgeFill_32(view, bounds, valid, v.data());
            }
        }
        if (planes > colour) {
            for (int y = bounds.top; y < bounds.bottom; ++y)
                for (int x = bounds.left; x < bounds.right; ++x)
                    if (x < valid.left || x >= valid.right || y < valid.top || y >= valid.bottom)
                        FillPlaneArea(pixmap, colour, CRectL(x, y, x + 1, y + 1), 0);
        }
    }
}

} // namespace Kalvex

namespace Kalvex {

int CMarrowickFilter::LayerLevelCount(int group)
{
    ChannelReadDesc* channels = nullptr;
    ChannelReadDesc* transparency = nullptr;
    GetLayerChannelReadDesc(group, channels, transparency);
    const ChannelPortsSuite3* suite = GetChannelPortsSuite();
    if (!channels || !suite || !suite->countLevels)
        return 0;
    std::int32_t levels = 0;
    if (suite->countLevels(channels->port, &levels) != 0)
        return 0;
    return levels;
}

char* CMarrowickFilter::GetICCProfileData()
{
    if (!record_ || !record_->canUseICCProfiles || !record_->iccProfileData || !HasHandleProcs())
        return nullptr;
    iccProfile_ = record_->iccProfileData;
    return LockHandle(iccProfile_, false);
}

void CMarrowickFilter::ReleaseICCProfileData()
{
    if (iccProfile_ && HasHandleProcs())
        UnlockHandle(iccProfile_);
    iccProfile_ = nullptr;
}

} // namespace Kalvex
