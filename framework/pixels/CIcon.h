#pragma once
// The framework's icon: a small planar image at low resolution and at high
// resolution (twice the size) with a hot spot for cursors. Copies share the pixel
// maps of each resolution and copy one only before changing it.
#include "framework/foundation/CFile.h"
#include "framework/foundation/CPoint.h"
#include "framework/foundation/CRect.h"
#include "framework/foundation/CString.h"
#include "framework/foundation/ResourceDataProvider.h"
#include "framework/pixels/CMemoryPixmap.h"

namespace Kalvex {

// The shared pixel map of one resolution.
class CIconData {
public:
    CIconData() = default;
    CIconData(const CIconData& other);
    CIconData& operator=(const CIconData&) = delete;
    ~CIconData();

    unsigned int refCount = 1;
    CMemoryPixmap* pixmap = nullptr;
};

constexpr unsigned int kIconTypePNG = 0x504E4766; // 'PNGf'

// Decoded PNG resources, the icon index asked first; null when there is none.
CMemoryPixmap* LoadPNGPixmapByID(unsigned int type, short id);
CMemoryPixmap* LoadPNGPixmapByName(unsigned int type, const char* name);

class CIcon {
public:
    CIcon();
    explicit CIcon(short id);
    CIcon(unsigned int type, short id);
    explicit CIcon(const char* name);
    CIcon(unsigned int type, const char* name);
    explicit CIcon(const CFile& file);
    explicit CIcon(const CString& path);
    // Adopts both maps (either may be null).
    CIcon(CMemoryPixmap* low, CMemoryPixmap* high);
    // Shares the records; the copy's hot spot is (0, 0).
    CIcon(const CIcon& other);
    // Shares the records; the hot spot stays this icon's.
    CIcon& operator=(const CIcon& other);
    ~CIcon();

    // The high-resolution map for resolution 1 when there is one, else the low one.
    CMemoryPixmap* Pixmap(ResourceIconResolution r) const;
    int Width() const;
    int Height() const;
    CPointL Size() const { return CPointL(Width(), Height()); }
    CRectL Bounds() const;
    void GetHotSpot(int& h, int& v) const
    {
        h = hotH_;
        v = hotV_;
    }

    bool SetID(unsigned int type, short id);
    bool SetName(unsigned int type, const char* name);
    bool SetPNGID(short id) { return SetID(kIconTypePNG, id); }
    bool SetPNGName(const char* name) { return SetName(kIconTypePNG, name); }
    bool SetFile(const CFile& file, ResourceIconResolution r);
    bool SetPath(const CString& path, ResourceIconResolution r);
    // The loading steps, into empty records of this icon's own.
    bool SetFromID(unsigned int type, short id);
    bool SetFromName(unsigned int type, const char* name);
    bool SetFromFile(const CFile& file, ResourceIconResolution r);
    bool SetFromPath(const CString& path, ResourceIconResolution r);

    void Clear() { ClearData(); }
    void ClearData();
    void DisposeData();
    void ReplaceData(CIconData* d, ResourceIconResolution r);
    static void ReleaseData(CIconData* d);
    void _CloneData(ResourceIconResolution r);
    void CloneData();

    // Alpha scaled by the level (0 to 1); false when that resolution has no map.
    bool _Dim(double level, ResourceIconResolution r);
    bool Dim(double level);
    // Colour planes scaled by the factor, clamped to the sample range.
    bool _Darken(double factor, ResourceIconResolution r);
    bool Darken(double factor);

    CIconData* Data(ResourceIconResolution r) const { return r == kIconResolutionHigh ? high_ : low_; }

private:
    CIconData*& Slot(ResourceIconResolution r) { return r == kIconResolutionHigh ? high_ : low_; }
    void LoadFailed();

    CIconData* low_;
    CIconData* high_;
    int hotH_ = 0;
    int hotV_ = 0;
};

} // namespace Kalvex
