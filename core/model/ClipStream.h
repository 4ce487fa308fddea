#pragma once
// The clip record: the document's private clipboard kept between invocations
// in the plug-in's data handle. It is the clipboard stamp and a flag, then
// (for a clipboard not taken from the host) the plane group of the clip's
// source plane as saved-planes plane records, the copied area and the source
// pixels, stored raw after the text lines.
#include <iosfwd>

namespace Tavolin {

class Document;
class SourceImage;

// The stamp, a line feed, then "0" and a NUL when there is no private
// clipboard of our own; else "1", a line feed and the record, which ends with
// a line feed. Plane ids count up from 1.
void ClipToStream(Document const& document, std::ostream& out);
// Reads the record that follows the flag and makes it the document's private
// clipboard. The clipboard is replaced only when the whole record was read and
// names its source plane among its planes, and the image holds a picture;
// otherwise the previous clipboard stays and false is returned. A plane that
// names a parent missing from the record throws std::logic_error "Expected
// calibration surface in ID Map.", with nothing changed.
bool ClipFromStream(Document& document, std::istream& in);

// The source image record: the depth as one raw byte (8 or 16), width,
// height, the area of the present tiles (x, y, width, height; 999999, 999999,
// -999999, -999999 without tiles), then that area's pixels raw, row by row,
// as A, R, G, B (16-bit channels low byte first). Nothing for an image
// without a picture.
std::ostream& operator<<(std::ostream& out, SourceImage const& image);
// Replaces the target by a picture named "clip" read from a record. Sizes
// that are not positive or too large, an area that is not the tile-aligned
// area of present tiles inside the picture, pixels the rest of the stream
// cannot hold and 16-bit channels above full set the stream's failbit and
// leave the target unchanged; so does a depth other than 8 and 16, without
// failing the stream.
std::istream& operator>>(std::istream& in, SourceImage& image);

} // namespace Tavolin
