#pragma once
// Encodes a flat 8- or 16-bit picture as an RGBA PNG onto any output stream.

#include "core/images/ImageReference.h"
#include "core/images/PlatformProgress.h"
#include "core/model/OByteStream.h"

namespace Tavolin {

// True when the whole PNG was written. False when libpng cannot be set up,
// reports an error (a width or height of 0, for one) or the stream fails; no
// exception from the stream or the progress scope leaves through libpng, and
// the stream may then hold part of the file. A 16-bit picture is rescaled in
// place from 0..32768 to 0..65535 on the way. Progress, when a scope is given,
// after the first row and then about every tenth of the rows. Throws the int
// -99 for an empty reference, before anything is written.
bool WritePNG(ImageReference<Image>& image, OByteStream& stream, PlatformProgress* progress);

} // namespace Tavolin
