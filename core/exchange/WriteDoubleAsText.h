#pragma once
// The number writer of every export text.

#include "core/model/OByteStream.h"

namespace Tavolin {

// The %g form with six significant digits in the C locale, whatever the
// user's locale: 1000, 0.5, 0.333333, 1.23457e+06, 1.25e-05, -0, nan, inf.
// One byte at a time through Put, no terminator.
OByteStream& WriteDoubleAsText(OByteStream& stream, double const& value);

} // namespace Tavolin
