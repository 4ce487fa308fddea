#pragma once
// Icon references: shared handles to icons the platform draws at any size, either the
// system's own (the note, caution and stop alert icons, the project's own art) or a
// picture the application gives. Outside this layer a reference is an untyped
// pointer; each holder acquires and releases it, and GraphicsContext::PlotIconRef
// draws it.
#include <cstdint>
#include <memory>

namespace Native {

class Image;

// The system icons by their four-character types.
constexpr std::uint32_t kNoteIconType = 0x6E6F7465; // 'note'
constexpr std::uint32_t kCautionIconType = 0x63617574; // 'caut'
constexpr std::uint32_t kStopIconType = 0x73746F70; // 'stop'

// Where PlotIconRef places an icon in its rectangle: the low two bits the vertical
// place (0 or 1 the middle, 2 the top, 3 the bottom), the next two the horizontal one
// (0 or 4 the middle, 8 the left, 12 the right). 5 is the middle both ways.
constexpr int kIconAlignNone = 0, kIconAlignCentre = 5, kIconAlignTopLeft = 2 | 8, kIconAlignBottomRight = 3 | 12;
// How PlotIconRef shows it: 1 dimmed (half opacity), anything else as it is.
constexpr int kIconTransformNone = 0, kIconTransformDimmed = 1;

// The system icon of the type, acquired for the caller; null for an unknown type.
const void* GetIconRef(std::uint32_t type);
// A reference that draws the image scaled to fit, acquired for the caller; null
// without an image.
const void* MakeIconRef(std::shared_ptr<const Image> image);
// A null reference, or a pointer that is no live reference, is ignored. The last
// release of a made reference frees it; the system icons live for the whole run.
void AcquireIconRef(const void* reference);
void ReleaseIconRef(const void* reference);
// How many holders a reference has (0 for what is no reference; system icons count too).
int IconRefCount(const void* reference);

} // namespace Native
