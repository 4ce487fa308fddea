/*
 * Loads PNG maps into two reference-counted records, one per resolution, and measures, dims or
 * darkens them. Copying an icon only raises the counts; a change first gives the icon a record of
 * its own, by clearing before a load or by cloning before an edit. The low map sets the icon's
 * size, and the high map stands in at half its size when there is no low one. A record is freed,
 * with its map, by the last icon to release it.
 */
#include "framework/pixels/CIcon.h"

#include <memory>

#include "framework/foundation/CContainer.h"
#include "framework/foundation/CFileContainer.h"
#include "framework/foundation/CResourceDataProvider.h"
#include "framework/foundation/CResourcePort.h"
#include "framework/foundation/FileFunctions.h"
#include "framework/foundation/KalvexMath.h"
#include "framework/pixels/CBlendTable.h"
#include "framework/pixels/CPNGDecoder.h"
#include "framework/pixels/PointOps8.h"

namespace Kalvex {

// Copies the pixels, not the pointer, since each record deletes its own map. The count is not
// copied: the new record starts at 1.
CIconData::CIconData(const CIconData& other) : pixmap(other.pixmap ? new CMemoryPixmap(*other.pixmap) : nullptr) {}

CIconData::~CIconData()
{
    delete pixmap;
}

namespace {

CMemoryPixmap* Decode(CBlock& block)
{
    CBlockContainer container(block);
    CPNGDecoder decoder;
    return decoder.ContainerToPixmap(container);
}

} // namespace

// The caller owns the returned map; here it goes into a CIconData, which deletes it.
CMemoryPixmap* LoadPNGPixmapByID(unsigned int type, short id)
{
    const CResourcePort port(GetModuleResourcePort(), true);
    CObjectBlock block;
    if (!port.GetByID(block, type, id, true))
        return nullptr;
    return Decode(block);
}

CMemoryPixmap* LoadPNGPixmapByName(unsigned int type, const char* name)
{
    if (!name)
        return nullptr;
    const CResourcePort port(GetModuleResourcePort(), true);
    CObjectBlock block;
    if (!port.GetByName(block, type, name, true))
        return nullptr;
    return Decode(block);
}

CIcon::CIcon() : low_(new CIconData), high_(new CIconData) {}

CIcon::CIcon(short id) : CIcon(kIconTypePNG, id) {}

// The delegated constructor has finished by the time the body throws, so the destructor runs too.
// LoadFailed leaves both records null, and that second release then does nothing.
CIcon::CIcon(unsigned int type, short id) : CIcon()
{
    try {
        SetFromID(type, id);
    } catch (...) {
        LoadFailed();
        throw;
    }
}

CIcon::CIcon(const char* name) : CIcon(kIconTypePNG, name) {}

CIcon::CIcon(unsigned int type, const char* name) : CIcon()
{
    try {
        SetFromName(type, name);
    } catch (...) {
        LoadFailed();
        throw;
    }
}

// Needs no handler for a failed load: SetFromFile turns exceptions into false, and the icon simply
// stays without a map.
CIcon::CIcon(const CFile& file) : CIcon()
{
    SetFile(file, kIconResolutionLow);
}

CIcon::CIcon(const CString& path) : CIcon()
{
    SetPath(path, kIconResolutionLow);
}

CIcon::CIcon(CMemoryPixmap* low, CMemoryPixmap* high) : CIcon()
{
    low_->pixmap = low;
    high_->pixmap = high;
}

// Both records of the source must exist, so an icon that has been through DisposeData cannot be
// copied.
CIcon::CIcon(const CIcon& other) : low_(other.low_), high_(other.high_)
{
    ++low_->refCount;
    ++high_->refCount;
}

// Self-assignment is harmless because ReplaceData returns when the slot already holds the record.
CIcon& CIcon::operator=(const CIcon& other)
{
    ReplaceData(other.low_, kIconResolutionLow);
    ReplaceData(other.high_, kIconResolutionHigh);
    return *this;
}

CIcon::~CIcon()
{
    DisposeData();
}

void CIcon::LoadFailed()
{
    // The records made for this icon go with it; the constructor's exception follows.
    DisposeData();
}

// The fallback runs one way: a request for the low map gives null even when a high one exists.
CMemoryPixmap* CIcon::Pixmap(ResourceIconResolution r) const
{
    if (r == kIconResolutionHigh && high_ && high_->pixmap)
        return high_->pixmap;
    return low_ ? low_->pixmap : nullptr;
}

int CIcon::Width() const
{
    if (low_ && low_->pixmap)
        return low_->pixmap->GetWidth();
    // Halves are cut, not rounded: a high map 33 wide counts as 16.
    if (high_ && high_->pixmap)
        return static_cast<int>(high_->pixmap->GetWidth() * 0.5);
    return 0;
}

int CIcon::Height() const
{
    if (low_ && low_->pixmap)
        return low_->pixmap->GetHeight();
    if (high_ && high_->pixmap)
        return static_cast<int>(high_->pixmap->GetHeight() * 0.5);
    return 0;
}

CRectL CIcon::Bounds() const
{
    if (low_ && low_->pixmap)
        return low_->pixmap->Bounds();
    if (high_ && high_->pixmap) {
        const CRectL b = high_->pixmap->Bounds();
        // Each edge is halved by itself and cut toward zero, so 33 becomes 16 and -3 becomes -1.
        return CRectL(static_cast<int>(b.left * 0.5), static_cast<int>(b.top * 0.5), static_cast<int>(b.right * 0.5),
                      static_cast<int>(b.bottom * 0.5));
    }
    return CRectL();
}

// Clearing comes first because the loading step overwrites the map pointers without freeing them
// and writes into the record in place. Called directly on a loaded or shared icon, SetFromID would
// leak the old map or change other icons.
bool CIcon::SetID(unsigned int type, short id)
{
    Clear();
    return SetFromID(type, id);
}

// A null name still empties the icon before false is returned; the hot spot then stays as it was.
bool CIcon::SetName(unsigned int type, const char* name)
{
    Clear();
    return SetFromName(type, name);
}

// Both resolutions are emptied, though only the one named by r is loaded. The hot spot is kept.
bool CIcon::SetFile(const CFile& file, ResourceIconResolution r)
{
    Clear();
    return SetFromFile(file, r);
}

bool CIcon::SetPath(const CString& path, ResourceIconResolution r)
{
    Clear();
    return SetFromPath(path, r);
}

// Accepts the type of either resolution: a high one is converted to its low partner first, then
// the high type is found from the low. The result speaks for the low map alone, so an icon with
// only a high map loaded returns false.
bool CIcon::SetFromID(unsigned int type, short id)
{
    CResourceDataProvider& provider = CResourceDataProvider::Instance();
    unsigned int lowType = type;
    unsigned int converted = 0;
    if (provider.ConvertIDFromHighToLow(type, converted))
        lowType = converted;
    low_->pixmap = LoadPNGPixmapByID(lowType, id);
    hotH_ = hotV_ = 0;
    int x = 0, y = 0;
    // The hot spot is looked up by the low type, so it is in low-resolution pixels.
    if (provider.GetIconHotSpotByID(lowType, id, x, y)) {
        hotH_ = x;
        hotV_ = y;
    }
    unsigned int highType = 0;
    if (provider.ConvertIDFromLowToHigh(lowType, highType))
        high_->pixmap = LoadPNGPixmapByID(highType, id);
    return low_->pixmap != nullptr;
}

bool CIcon::SetFromName(unsigned int type, const char* name)
{
    if (!name)
        return false;
    CResourceDataProvider& provider = CResourceDataProvider::Instance();
    unsigned int lowType = type;
    unsigned int converted = 0;
    if (provider.ConvertIDFromHighToLow(type, converted))
        lowType = converted;
    low_->pixmap = LoadPNGPixmapByName(lowType, name);
    hotH_ = hotV_ = 0;
    int x = 0, y = 0;
    if (provider.GetIconHotSpotByName(lowType, name, x, y)) {
        hotH_ = x;
        hotV_ = y;
    }
    unsigned int highType = 0;
    if (provider.ConvertIDFromLowToHigh(lowType, highType))
        high_->pixmap = LoadPNGPixmapByName(highType, name);
    return low_->pixmap != nullptr;
}

bool CIcon::SetFromFile(const CFile& file, ResourceIconResolution r)
{
    try {
        CFileContainer container(file, kFileAccess_Read, kFilePort_Data, CFlags<unsigned int>());
        CPNGDecoder decoder;
        CMemoryPixmap* map = decoder.ContainerToPixmap(container);
        // The slot is written only after decoding has returned, so an exception leaves the record
        // unchanged.
        Slot(r)->pixmap = map;
        return true;
    } catch (...) {
        return false;
    }
}

bool CIcon::SetFromPath(const CString& path, ResourceIconResolution r)
{
    try {
        CFile file;
        if (!PathToFile(path, file, false))
            return false;
        return SetFromFile(file, r);
    } catch (...) {
        return false;
    }
}

// A record held by this icon alone is emptied and reused. A shared one is left to its other
// holders, with the count going from, say, 3 to 2, and this icon gets a fresh record with count 1.
void CIcon::ClearData()
{
    for (ResourceIconResolution r : {kIconResolutionLow, kIconResolutionHigh}) {
        CIconData*& d = Slot(r);
        if (d->refCount < 2) {
            delete d->pixmap;
            d->pixmap = nullptr;
        } else {
            --d->refCount;
            d = new CIconData;
        }
    }
}

// Afterwards the icon has no records. Pixmap and the size methods allow for that, but loading,
// dimming and ClearData do not; ReplaceData can supply new records.
void CIcon::DisposeData()
{
    ReleaseData(low_);
    ReleaseData(high_);
    low_ = high_ = nullptr;
}

// Takes a reference of its own to d, so the caller keeps the one it has. A null d leaves the slot
// empty.
void CIcon::ReplaceData(CIconData* d, ResourceIconResolution r)
{
    CIconData*& slot = Slot(r);
    if (slot == d)
        return;
    if (d)
        ++d->refCount;
    ReleaseData(slot);
    slot = d;
}

void CIcon::ReleaseData(CIconData* d)
{
    if (!d)
        return;
    if (d->refCount < 2)
        delete d;
    else
        --d->refCount;
}

// The copy is made before the count drops: if allocation throws, the icon still holds its share of
// the old record.
void CIcon::_CloneData(ResourceIconResolution r)
{
    CIconData*& d = Slot(r);
    if (d->refCount < 2)
        return;
    CIconData* copy = new CIconData(*d);
    --d->refCount;
    d = copy;
}

void CIcon::CloneData()
{
    _CloneData(kIconResolutionLow);
    _CloneData(kIconResolutionHigh);
}

bool CIcon::_Dim(double level, ResourceIconResolution r)
{
    if (!Data(r)->pixmap)
        return false;
    _CloneData(r);
    CMemoryPixmap& map = *Data(r)->pixmap;
    // Alpha is the last plane of a 2-plane or 4-plane map. Other maps have none to scale and are
    // reported as done, unchanged.
    int alpha = -1;
    if (map.GetPlanes() == 4)
        alpha = 3;
    if (map.GetPlanes() == 2)
        alpha = 1;
    if (alpha < 0)
        return true;
    // Level 0.4 gives 102, and the table's entry for 102 and an alpha of 200 is 80.
    const double v = RoundF(level * 255.0);
    // A negative level, as the unsigned limit takes it, and anything above 255 dim not at all.
    const unsigned int d = v >= 0 && v <= 255 ? static_cast<unsigned int>(v) : 255;
    CPixels view;
    map.MakePixels(view, 0, 0, 0, 0, alpha, 1);
    DimPix_8(view, CBlendTable::Get(true)->Table(), d);
    return true;
}

// The high map is tried whatever the low one returned, and its result is the one passed on.
bool CIcon::Dim(double level)
{
    _Dim(level, kIconResolutionLow);
    return _Dim(level, kIconResolutionHigh);
}

bool CIcon::_Darken(double factor, ResourceIconResolution r)
{
    if (!Data(r)->pixmap)
        return false;
    _CloneData(r);
    CMemoryPixmap& map = *Data(r)->pixmap;
    unsigned char table[256];
    for (int i = 0; i < 256; ++i) {
        // Clamped, so that a factor above 1 saturates instead of wrapping bright samples to dark.
        const double v = i * factor + 0.5;
        // Factor 0.5 takes 201 to 101; factor 2 takes 200 to 255. A negative factor gives 0
        // throughout.
        table[i] = static_cast<unsigned char>(v >= 255 ? 255 : v > 0 ? static_cast<int>(v) : 0);
    }
    const int planes = map.GetPlanes();
    // Leaves alpha out: 4 planes give 3 colour planes and 2 give 1, while 1 or 3 planes are all
    // colour.
    const int colour = planes == 2 || planes == 4 ? planes - 1 : planes;
    if (colour < 1)
        return true;
    CPixels view;
    map.MakePixels(view, 0, 0, 0, 0, 0, colour);
    MapLUT_8(view, table);
    return true;
}

bool CIcon::Darken(double factor)
{
    _Darken(factor, kIconResolutionLow);
    return _Darken(factor, kIconResolutionHigh);
}

} // namespace Kalvex
