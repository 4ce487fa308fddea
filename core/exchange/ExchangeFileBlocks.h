#pragma once
// The lines of the camera and plane exchange file (".orx"): ASCII, one tag
// pair per line, each line ended by a line feed, numbers in the %g form.

#include <string>

#include "core/exchange/RemapXYZForExport.h"
#include "core/model/OByteStream.h"
#include "core/model/SurfaceBox.h"
#include "core/model/XYZPlane.h"

namespace Tavolin {

// "<ot>".
void WriteExchangeOpening(OByteStream& out);
// "<canvas>" width "," height "</canvas>".
void WriteExchangeCanvas(OByteStream& out, double width, double height);
// The six lines of a group's camera; the points go through the table.
void WriteExchangeCamera(OByteStream& out, AxisTable const& table, XYZPoint const& location,
                         XYZPoint const& pointOfInterest, double roll, double angleOfView);
// The seven lines of one plane: its corners named by their place in the
// picture, which the image quad of box decides, then the texture name.
void WriteExchangeSurface(OByteStream& out, AxisTable const& table, XYZPlane const& corners, SurfaceBox const& box,
                          std::string const& textureName);
// "</ot>".
void WriteExchangeClosing(OByteStream& out);

} // namespace Tavolin
