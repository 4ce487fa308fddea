/*
 * Holds the compiled TiledImage members that the header's extern declarations promise.
 */
#include "core/images/TiledImage.h"

namespace Tavolin {

template class TiledImage<ImagePixel>;
template class TiledImage<ImagePixel16>;
template class TiledImage<MattePixel>;

} // namespace Tavolin
