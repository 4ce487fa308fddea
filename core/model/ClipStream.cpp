/*
 * Saves the private clipboard as text lines with raw pixels after them, and rebuilds it from such
 * a record. ClipToStream writes stamp and flag itself, whereas ClipFromStream expects its caller
 * to have read both. Planes are tied together by stream ids: the writer restarts the numbering
 * before the first plane, and the reader fills a map with the ids as it creates planes, then looks
 * up the source plane there. The image operators carry the picture and choose the 8-bit or 16-bit
 * templates by depth. Reading works on local objects and touches the document in its last step.
 */
#include "core/model/ClipStream.h"

#include "core/editing/PseudoClipboard.h"
#include "core/images/ImagePixel.h"
#include "core/images/ImageReference.h"
#include "core/images/SourceImage.h"
#include "core/images/TiledImage.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/DocumentStream.h"
#include "core/model/RecordReader.h"
#include "core/model/RectOps.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceRelations.h"
#include "core/model/SurfaceRelationsProjectionData.h"

#include <cstdint>
#include <istream>
#include <list>
#include <memory>
#include <ostream>
#include <vector>

namespace Tavolin {

namespace {

// The area written for an image without present tiles.
Rect<int> const kNoTiles(999999, 999999, -999999, -999999);
// Pictures are at most this wide or high, and hold at most this many pixels.
constexpr std::int64_t kMaxSide = std::int64_t(1) << 20;
constexpr std::int64_t kMaxPixels = std::int64_t(1) << 34;
constexpr int kTile = TiledImage<ImagePixel>::kTileSize;
// The lines of one plane record, the fewest values it takes.
constexpr unsigned kPlaneRecordValues = 43;

// The pointer is taken by reference and moved on two bytes, so consecutive calls lay channels side
// by side. Splitting by shifts keeps the byte order the same on every host: 0x1234 is stored as
// 0x34, 0x12.
void PutLittle16(unsigned char*& p, std::uint16_t v)
{
    *p++ = static_cast<unsigned char>(v & 0xff);
    *p++ = static_cast<unsigned char>(v >> 8);
}

std::uint16_t Little16(unsigned char const* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

void Encode(ImagePixel const& px, unsigned char*& p)
{
    *p++ = px.a;
    *p++ = px.r;
    *p++ = px.g;
    *p++ = px.b;
}

void Encode(ImagePixel16 const& px, unsigned char*& p)
{
    PutLittle16(p, px.a);
    PutLittle16(p, px.r);
    PutLittle16(p, px.g);
    PutLittle16(p, px.b);
}

// Every byte value is a valid 8-bit channel, so this overload cannot fail; the result exists so
// that ReadImage can treat both depths alike.
bool Decode(unsigned char const* p, ImagePixel& px)
{
    px.a = p[0];
    px.r = p[1];
    px.g = p[2];
    px.b = p[3];
    return true;
}

// All four channels are stored before the range check, so px is filled even when the result is
// false and must then be discarded.
bool Decode(unsigned char const* p, ImagePixel16& px)
{
    px.a = Little16(p);
    px.r = Little16(p + 2);
    px.g = Little16(p + 4);
    px.b = Little16(p + 6);
    constexpr std::uint16_t kFull = PixelTraits<ImagePixel16>::kMax;
    return px.a <= kFull && px.r <= kFull && px.g <= kFull && px.b <= kFull;
}

template <class T>
void WriteImage(std::ostream& out, TiledImage<T> const& image, char depth)
{
    Rect<int> const area = image.GetMinEnclosingRect();
    out.put(depth);
    out << image.Size().x << '\n' << image.Size().y << '\n';
    out << area.x << '\n' << area.y << '\n' << area.width << '\n' << area.height << '\n';
    Rect<int> const inside = Intersection(area, Rect<int>(0, 0, image.Size().x, image.Size().y));
    std::vector<unsigned char> row(static_cast<std::size_t>(inside.width) * PixelTraits<T>::kBytes);
    for (int y = inside.y; y < inside.y + inside.height; ++y) {
        unsigned char* p = row.data();
        for (int x = inside.x; x < inside.x + inside.width; ++x) {
            // Encode moves p on by one pixel, so p must restart at the front of the buffer for
            // each row.
            Encode(image.Get(x, y), p);
        }
        out.write(reinterpret_cast<char const*>(row.data()), static_cast<std::streamsize>(row.size()));
    }
    image.RemoveReference();
}

// The area of present tiles a writer gives: the sentinel, or tile-aligned
// inside the picture (the last row and column of tiles may be cropped).
bool IsTileArea(Rect<int> const& a, Point<int> const& size)
{
    if (a == kNoTiles) {
        return true;
    }
    // The sums are made in 64 bits because the values come from the stream: x 2147483647 with
    // width 1 would overflow an int, but here gives 2147483648 and fails the size test.
    std::int64_t const right = std::int64_t(a.x) + a.width;
    std::int64_t const bottom = std::int64_t(a.y) + a.height;
    // The left and top edges must lie on tile borders; the right and bottom edges may instead lie
    // on the picture's edge. If tiles were 100 wide, a picture 250 wide would allow right edges at
    // 100, 200 and 250, but not 240.
    return a.x >= 0 && a.y >= 0 && a.width > 0 && a.height > 0 && right <= size.x && bottom <= size.y
        && a.x % kTile == 0 && a.y % kTile == 0 && (right % kTile == 0 || right == size.x)
        && (bottom % kTile == 0 || bottom == size.y);
}

// Reads the pixels of area into a new picture; null (with failbit set) when
// the stream ends early or a pixel is out of range.
template <class T>
std::unique_ptr<TiledImage<T>> ReadImage(std::istream& in, Point<int> const& size, Rect<int> const& area)
{
    auto image = std::make_unique<TiledImage<T>>(size, false);
    if (area == kNoTiles) {
        return image;
    }
    image->CreateArea(area);
    std::vector<unsigned char> row(static_cast<std::size_t>(area.width) * PixelTraits<T>::kBytes);
    for (int y = area.y; y < area.y + area.height; ++y) {
        in.read(reinterpret_cast<char*>(row.data()), static_cast<std::streamsize>(row.size()));
        // A short read leaves old or zero bytes in the rest of the buffer, so the count is checked
        // before any pixel of the row is decoded.
        if (in.gcount() != static_cast<std::streamsize>(row.size())) {
            in.setstate(std::ios::failbit);
            return nullptr;
        }
        unsigned char const* p = row.data();
        for (int x = area.x; x < area.x + area.width; ++x, p += PixelTraits<T>::kBytes) {
            T pixel;
            if (!Decode(p, pixel)) {
                in.setstate(std::ios::failbit);
                return nullptr;
            }
            image->Set(pixel, x, y);
        }
    }
    image->RemoveReference();
    return image;
}

// Restores whitespace skipping however the read ends.
class RawBytes {
public:
    // The flags are copied in the initialiser list, before the body clears skipws; the copy
    // therefore still holds the caller's setting.
    explicit RawBytes(std::istream& in) : in_(in), flags_(in.flags()) { in.unsetf(std::ios::skipws); }
    ~RawBytes() { in_.flags(flags_); }
    RawBytes(RawBytes const&) = delete;
    RawBytes& operator=(RawBytes const&) = delete;

private:
    std::istream& in_;
    std::ios::fmtflags flags_;
};

} // namespace

std::ostream& operator<<(std::ostream& out, SourceImage const& image)
{
    ImageReference<TiledImage> const* const ref = image.GetImage();
    // Without a picture not even a depth byte goes out, so a reader finds whatever the caller
    // writes next.
    if (ref == nullptr) {
        return out;
    }
    if (ref->Get8() != nullptr) {
        WriteImage(out, *ref->Get8(), 8);
    } else if (ref->Get16() != nullptr) {
        WriteImage(out, *ref->Get16(), 16);
    }
    return out;
}

std::istream& operator>>(std::istream& in, SourceImage& image)
{
    char depth = 0;
    int width = 0, height = 0;
    Rect<int> area;
    // The extraction of a char skips whitespace, such as the line feed before the record, and then
    // takes the depth as one raw byte. This works because neither 8 nor 16 is a whitespace
    // character.
    if (!(in >> depth >> width >> height >> area.x >> area.y >> area.width >> area.height)) {
        return in;
    }
    // The stream stays good here, so a caller has to look at the target to notice that no picture
    // was read.
    if (depth != 8 && depth != 16) {
        return in;
    }
    Point<int> const size(width, height);
    unsigned const bytes = depth == 8 ? PixelTraits<ImagePixel>::kBytes : PixelTraits<ImagePixel16>::kBytes;
    // The side limit alone would still admit 2^40 pixels, hence the second limit: at the full
    // width of 1048576 the height may be at most 16384, which is exactly 2^34. The product is made
    // in 64 bits, as it does not fit an int.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || std::int64_t(width) * height > kMaxPixels
        || !IsTileArea(area, size)) {
        in.setstate(std::ios::failbit);
        return in;
    }
    RawBytes const raw(in);
    // Left unread, this byte would become the first channel of the first pixel and shift all that
    // follow by one.
    in.get(); // the line feed after the area
    std::int64_t const pixels = area == kNoTiles ? 0 : std::int64_t(area.width) * area.height;
    // The record must hold the pixels before any storage is made for them.
    if (std::uint64_t(pixels) * bytes > RecordReader(in).Remaining()) {
        in.setstate(std::ios::failbit);
        return in;
    }
    std::unique_ptr<ImageReference<TiledImage>> read;
    if (depth == 8) {
        if (auto picture = ReadImage<ImagePixel>(in, size, area)) {
            read = std::make_unique<ImageReference<TiledImage>>(std::move(picture), nullptr);
        }
    } else if (auto picture = ReadImage<ImagePixel16>(in, size, area)) {
        read = std::make_unique<ImageReference<TiledImage>>(nullptr, std::move(picture));
    }
    // A failed ReadImage returned null and has already set failbit; the target is then left as it
    // was.
    if (read) {
        image = SourceImage(std::move(read), L"clip");
    }
    return in;
}

void ClipToStream(Document const& document, std::ostream& out)
{
    ClassicFormat const format(out);
    // Must come before the first plane is written, since the ids in the plane records and the two
    // ids written after them have to belong to one numbering.
    ResetSurfaceStreamIDs(out);
    DocumentData const* const data = document.GetDocumentData();
    out << data->clipboardStamp << '\n';
    // The shared pointer is copied, so the clipboard stays alive until the record is written.
    std::shared_ptr<PseudoClipboard> const clip = data->pseudoClipboard;
    if (!clip || clip->IsQXSource() || clip->GetSourceSurface() == nullptr) {
        out << false << '\0';
        return;
    }
    out << true << '\n';
    Surface const* const source = clip->GetSourceSurface();
    std::shared_ptr<SurfaceRelations> const group = source->GetRelations();
    WritePoint(out, group->GetProjectionData().centre);
    out << group->GetTickDistance() << '\n';
    std::list<Surface*> const planes = GetCalibrationOrderedSurfaceList(*group);
    out << static_cast<unsigned>(planes.size()) << '\n';
    for (Surface const* s : planes) {
        out << *s;
    }
    out << static_cast<unsigned long long>(SurfaceStreamID(out, source)) << '\n';
    Surface const* const calibration = clip->GetCalibrationSurface();
    out << (calibration != nullptr) << '\n';
    if (calibration != nullptr) {
        out << static_cast<unsigned long long>(SurfaceStreamID(out, calibration)) << '\n';
    }
    Rect<double> const area = clip->GetSourceSurfaceArea();
    out << area.x << '\n' << area.y << '\n' << area.width << '\n' << area.height << '\n';
    if (SourceImage const* const image = clip->GetSourceImage()) {
        out << *image;
    }
    out << '\n';
}

bool ClipFromStream(Document& document, std::istream& in)
{
    // Also refuses a stream that has just reached its end, not only one that has failed.
    if (!in.good()) {
        return false;
    }
    ClassicFormat const format(in);
    RecordReader r(in);
    // The planes live only while the record is read; the clip copies them.
    std::list<std::shared_ptr<Surface>> planes;
    // Declared after the list and therefore destroyed before it, on every way out, exceptions
    // included.
    ChildrenFirstRelease const release{planes};
    try {
        Point<double> const centre = r.FinitePoint();
        double const tick = r.Tick();
        unsigned const count = r.Count(kPlaneRecordValues);
        if (count == 0) {
            return false;
        }
        auto group = std::make_shared<SurfaceRelations>(nullptr, nullptr, tick, tick, true, &centre);
        SurfaceIDMap ids;
        for (unsigned i = 0; i < count; ++i) {
            planes.push_back(SurfaceFromStreamHelper(in, group, ids));
        }
        // Ids are looked up rather than used as positions, so a source id that no plane of the
        // record carries ends the read here.
        auto const source = ids.find(r.U64());
        if (source == ids.end()) {
            return false;
        }
        if (r.Bool()) {
            r.U64(); // the calibration plane follows from the planes themselves
        }
        double const x = r.Finite();
        double const y = r.Finite();
        double const w = r.Finite();
        double const h = r.Finite();
        // Starts without a picture, so that the test after the read can tell whether one arrived.
        auto image = std::make_shared<SourceImage>(nullptr, L"");
        in >> *image;
        // The null test is needed besides good(), because an unknown depth leaves both the stream
        // good and the picture absent.
        if (!in.good() || image->GetImage() == nullptr || image->GetSize().x <= 0 || image->GetSize().y <= 0) {
            return false;
        }
        // The clipboard takes shared ownership of the image but gets the source plane out of a map
        // that dies with this call.
        document.GetDocumentData()->pseudoClipboard =
            std::make_shared<PseudoClipboard>(image, source->second, Rect<double>(x, y, w, h), false, nullptr);
        return true;
    } catch (damaged_record const&) {
        return false;
    }
}

} // namespace Tavolin
