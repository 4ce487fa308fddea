#pragma once
// Moving the document's pixels, planes text, clipboard image and selection
// between the host and the core, one 256 x 256 block of one channel at a time.
// Host failures are thrown as the host's own errors (HostAccess::Fail) or, on
// the paths the host expects them so, as a bare 16-bit code.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/exchange/HostAccess.h"
#include "core/images/ImagePixel.h"
#include "core/images/ImageReference.h"
#include "core/images/TiledImage.h"
#include "core/model/Document.h"

namespace Tavolin {

// The resource type of the saved-planes text.
inline constexpr std::uint32_t kPlanesResourceType = 0x54766C6E; // 'Tvln'
// Channel types.
inline constexpr int kChannelRed = 1;
inline constexpr int kChannelGreen = 2;
inline constexpr int kChannelBlue = 3;
inline constexpr int kChannelFourth = 4;
inline constexpr int kChannelTransparency = 16;
inline constexpr int kChannelSelection = 19;
// The largest side accepted from a channel's bounds or the whole size.
inline constexpr std::int64_t kMaxHostSide = 300000;

// Reads every channel of list (null or empty: nothing at all, null result) and
// the alpha source into a new image of the first channel's size; every tile
// exists. Without an alpha source the alpha is 0 everywhere. stamp becomes the
// sum of every sample read, modulo 2^32.
std::unique_ptr<TiledImage<ImagePixel>> ReadHostPixels8(HostAccess& host, std::vector<HostAccess::Channel> const* list,
                                                        HostAccess::Channel const* alphaSource, unsigned int& stamp);
std::unique_ptr<TiledImage<ImagePixel16>> ReadHostPixels16(HostAccess& host,
                                                           std::vector<HostAccess::Channel> const* list,
                                                           HostAccess::Channel const* alphaSource, unsigned int& stamp);

// Lays every pixel over white by its alpha (the host's transparency), then
// sets the alpha to 0.
void FlattenOverWhite8(TiledImage<ImagePixel>& image);
void FlattenOverWhite16(TiledImage<ImagePixel16>& image);

// Installs the document's merged composite, flattened over white, as its
// source image, and takes the single planes resource as its saved-planes
// text. Always true.
bool DoLoadImage(Document& document);

// The host clipboard's image, its alpha the clipboard's selection; null when
// the host has none, an empty reference for a depth other than 8 or 16.
// stamp is left alone when nothing is read.
std::unique_ptr<ImageReference<TiledImage>> LoadClipboard(unsigned int& stamp);

// A matte of the whole document's size with tiles only over the filter
// rectangle (clipped to the document); null without a selection or when the
// channel ports cannot be had.
std::unique_ptr<TiledImage<MattePixel>> LoadSelection();

// Writes the working image into the target layer where its alpha says it
// changed (changing the image in place), then stores the saved-planes text as
// the single planes resource. Nothing without a source image.
void SaveImage(Document& document);
void WriteHostPixels8(TiledImage<ImagePixel>& image);
void WriteHostPixels16(TiledImage<ImagePixel16>& image);

} // namespace Tavolin
