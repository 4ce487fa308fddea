/*
 * Works out the tile geometry of a virtual pixel map and keeps it in step with the slots in
 * tiles_. Two tables built at compile time turn a size class or tile code plus a sample exponent
 * into a tile shape. The constructor and SetDimensions pass through CalcTileArray, which derives
 * tile counts and strides, and then SlotCount, which sizes tiles_. The header's index arithmetic
 * relies on those strides, so geometry and slot count have to change together.
 */
#include "framework/pixels/CVirtualPixmap.h"

#include <array>

#include "framework/foundation/CError.h"

namespace Kalvex {

namespace {

constexpr int kExponents = CVirtualPixmap::kMaxExponent + 1;
constexpr int kClasses = CVirtualPixmap::kMaxSizeClass + 1;
constexpr int kCodes = CVirtualPixmap::kLastCode - CVirtualPixmap::kFirstCode + 1;

struct TileShape {
    int width;
    int height;
};

// 256 << c bytes of 2^e-bit samples: x = 11 + c - e, the width 2^ceil(x / 2) and
// the height 2^floor(x / 2).
constexpr std::array<std::array<TileShape, kExponents>, kClasses> MakeShapes()
{
    std::array<std::array<TileShape, kExponents>, kClasses> shapes{};
    for (int c = 0; c < kClasses; ++c)
        for (int e = 0; e < kExponents; ++e) {
            // The 11 is 8 + 3: 256 << c bytes are 2^(11 + c) bits, and each sample takes 2^e of
            // them. For c = 1 and e = 3, x is 9, giving 32 by 16 one-byte samples, or 512 bytes.
            const int x = 11 + c - e;
            // An odd x puts the extra factor of two in the width, so a tile is square or twice as
            // wide as high.
            shapes[c][e] = {1 << ((x + 1) / 2), 1 << (x / 2)};
        }
    return shapes;
}

// Code 128 + k: square tiles of 64 << k pixels, size class 2k + 1 + e.
constexpr std::array<std::array<unsigned char, kExponents>, kCodes> MakeCodeClasses()
{
    // With this class x becomes 12 + 2k whatever the exponent, so both sides are 64 << k. Code 129
    // with e = 3 gives class 6, x = 14 and a tile of 128 by 128.
    std::array<std::array<unsigned char, kExponents>, kCodes> classes{};
    for (int k = 0; k < kCodes; ++k)
        for (int e = 0; e < kExponents; ++e)
            classes[k][e] = static_cast<unsigned char>(2 * k + 1 + e);
    return classes;
}

constexpr auto kShapes = MakeShapes();
constexpr auto kCodeClasses = MakeCodeClasses();

static_assert(kShapes[0][0].width == 64 && kShapes[0][0].height == 32);
static_assert(kShapes[8][3].width == 256 && kShapes[8][3].height == 256);
static_assert(kShapes[14][4].width == 2048 && kShapes[14][4].height == 1024);
static_assert(kShapes[15][0].width == 8192 && kShapes[15][0].height == 8192);
static_assert(kCodeClasses[4][5] == 14);

// The size class of the constructor's arguments, refused outside the tables.
unsigned char CheckedSizeClass(unsigned char exponent, unsigned char tileClass)
{
    // The exponent is checked first because it also indexes the code table below.
    if (exponent > CVirtualPixmap::kMaxExponent)
        throw CError("$$$/Kalvex/VirtualPixmap/SampleSizeError=Virtual pixel maps hold samples of 1 to 32 bits only.");
    if (tileClass <= CVirtualPixmap::kMaxSizeClass)
        return tileClass;
    if (tileClass >= CVirtualPixmap::kFirstCode && tileClass <= CVirtualPixmap::kLastCode)
        return kCodeClasses[tileClass - CVirtualPixmap::kFirstCode][exponent];
    throw CError("$$$/Kalvex/VirtualPixmap/TileClassError=The tile size of the virtual pixel map is not known.");
}

} // namespace

int CVirtualPixmap::TileWidthFor(int sizeClass, int exponent)
{
    // The indices are not checked here; callers keep them within the table.
    return kShapes[sizeClass][exponent].width;
}
int CVirtualPixmap::TileHeightFor(int sizeClass, int exponent)
{
    return kShapes[sizeClass][exponent].height;
}
int CVirtualPixmap::CodeSizeClass(int code, int exponent)
{
    return kCodeClasses[code - kFirstCode][exponent];
}

CVirtualPixmap::CVirtualPixmap(unsigned char exponent, int width, int height, int planes, unsigned char tileClass,
                               bool interleaved, bool allocate)
    : tiles_(CheckedSizeClass(exponent, tileClass), false), pixBits_(1 << exponent), pixBytes_((1 << exponent) / 8),
      planes_(planes), width_(width), height_(height), exponent_(exponent), interleaved_(interleaved)
{
    // Read back from tiles_ because tileClass may be a code such as 130 rather than a size class.
    const int sizeClass = tiles_.GetBlockClass();
    tileWidth_ = TileWidthFor(sizeClass, exponent);
    tileHeight_ = TileHeightFor(sizeClass, exponent);
    tileRowBits_ = tileWidth_ << exponent;
    // Exact even for 1-bit samples, since the narrowest such tile is 64 pixels wide. pixBytes_, by
    // contrast, is 0 below exponent 3.
    tileRowBytes_ = tileRowBits_ / 8;
    CalcTileArray();
    tiles_.SetTileCount(SlotCount());
    if (allocate)
        Allocate();
}

CVirtualPixmap::CVirtualPixmap(const CVirtualPixmap& other)
    : CPixmap(other), tiles_(other.tiles_), originH_(other.originH_), originV_(other.originV_),
      pixBits_(other.pixBits_), pixBytes_(other.pixBytes_), planes_(other.planes_), width_(other.width_),
      height_(other.height_), tilesAcross_(other.tilesAcross_), tilesDown_(other.tilesDown_),
      tileWidth_(other.tileWidth_), tileHeight_(other.tileHeight_), tileRowBits_(other.tileRowBits_),
      tileRowBytes_(other.tileRowBytes_), xStride_(other.xStride_), yStride_(other.yStride_),
      planeStride_(other.planeStride_), exponent_(other.exponent_), interleaved_(other.interleaved_)
{}

CVirtualPixmap& CVirtualPixmap::operator=(const CVirtualPixmap& other)
{
    if (this == &other)
        return *this;
    // Assigned before the geometry, so an exception here leaves the other fields as they were.
    tiles_ = other.tiles_;
    originH_ = other.originH_;
    originV_ = other.originV_;
    pixBits_ = other.pixBits_;
    pixBytes_ = other.pixBytes_;
    planes_ = other.planes_;
    width_ = other.width_;
    height_ = other.height_;
    tilesAcross_ = other.tilesAcross_;
    tilesDown_ = other.tilesDown_;
    tileWidth_ = other.tileWidth_;
    tileHeight_ = other.tileHeight_;
    tileRowBits_ = other.tileRowBits_;
    tileRowBytes_ = other.tileRowBytes_;
    xStride_ = other.xStride_;
    yStride_ = other.yStride_;
    planeStride_ = other.planeStride_;
    exponent_ = other.exponent_;
    interleaved_ = other.interleaved_;
    return *this;
}

CVirtualPixmap::~CVirtualPixmap() = default;

// A negative size or plane count has no tiles, rather than a count that wraps.
unsigned int CVirtualPixmap::SlotCount() const
{
    if (planes_ <= 0 || tilesDown_ <= 0 || tilesAcross_ <= 0)
        return 0;
    return static_cast<unsigned int>(planes_ * tilesDown_ * tilesAcross_);
}

int CVirtualPixmap::CalcTileArray()
{
    // Rounds up so that a partial tile at the edge gets a slot: width 300 with 256-pixel tiles
    // needs 2.
    tilesAcross_ = (width_ + tileWidth_ - 1) / tileWidth_;
    tilesDown_ = (height_ + tileHeight_ - 1) / tileHeight_;
    if (interleaved_) {
        // Interleaved order keeps the planes of one tile position adjacent; otherwise each plane
        // is a complete run of tiles. In a 2 by 2 array with 3 planes, tile (1, 0) of plane 2 is
        // slot 5 interleaved and slot 9 otherwise.
        xStride_ = planes_;
        yStride_ = tilesAcross_ * planes_;
        planeStride_ = 1;
    } else {
        xStride_ = 1;
        yStride_ = tilesAcross_;
        planeStride_ = tilesAcross_ * tilesDown_;
    }
    return planeStride_;
}

void CVirtualPixmap::SetDimensions(int width, int height)
{
    if (width == width_ && height == height_)
        return;
    const int oldWidth = width_;
    const int oldHeight = height_;
    const unsigned int oldCount = tiles_.GetTileCount();
    width_ = width;
    height_ = height;
    // Must precede SlotCount, which multiplies the counts computed here.
    CalcTileArray();
    try {
        tiles_.SetTileCount(SlotCount());
        tiles_.Allocate();
    } catch (...) {
        width_ = oldWidth;
        height_ = oldHeight;
        CalcTileArray();
        try {
            // A second failure is swallowed so that the caller receives the original exception.
            tiles_.SetTileCount(oldCount);
        } catch (...) {}
        throw;
    }
}

} // namespace Kalvex
