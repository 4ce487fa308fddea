/*
 * Instantiates Image once for the header's three extern template declarations.
 */
#include "core/images/Image.h"

namespace Tavolin {

template class Image<ImagePixel>;
template class Image<ImagePixel16>;
template class Image<MattePixel>;

} // namespace Tavolin
