#pragma once
// Renders every plane's outline and perspective grid into the working picture.

#include "core/model/Document.h"

namespace Tavolin {

// One-pixel lines into the working picture (the proxy while there is one), 8
// or 16 bits: per plane in the planes manager's order the outline in the
// plane blue darkened to 60 % luma, then its grid lines in the plane blue.
// Planes without a valid projection are left out. Every coordinate is
// multiplied by scale before it is rounded to a pixel. Nothing is recorded
// for undo; failures of the services are thrown, what was painted stays.
void WriteGrids(Document& document, double scale);

} // namespace Tavolin
