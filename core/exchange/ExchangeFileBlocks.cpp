/*
 * Writes the tagged text of the exchange file, from the opening tag through canvas, camera and
 * surfaces to the closing tag. The caller keeps that order, since no function checks what was
 * written before it. Camera points and surface corners both pass through an axis table, and they
 * agree in space only if the caller gives both the same one.
 */
#include "core/exchange/ExchangeFileBlocks.h"

#include "core/exchange/WriteDoubleAsText.h"
#include "core/model/ByteStreamOperators.h"
#include "core/model/LineGeometry.h"

namespace Tavolin {

namespace {

void Text(OByteStream& out, std::string const& text)
{
    for (char c : text)
        out << c;
}

void PointLines(OByteStream& out, char const* tag, XYZPoint const& p)
{
    Text(out, std::string("<") + tag + ">");
    WriteDoubleAsText(out, p.x);
    out << ',';
    WriteDoubleAsText(out, p.y);
    out << ',';
    WriteDoubleAsText(out, p.z);
    Text(out, std::string("</") + tag + ">\n");
}

void Number(OByteStream& out, char const* tag, double v)
{
    Text(out, std::string("<") + tag + ">");
    WriteDoubleAsText(out, v);
    Text(out, std::string("</") + tag + ">\n");
}

} // namespace

void WriteExchangeOpening(OByteStream& out)
{
    Text(out, "<ot>\n");
}

void WriteExchangeCanvas(OByteStream& out, double width, double height)
{
    Text(out, "<canvas>");
    WriteDoubleAsText(out, width);
    out << ',';
    WriteDoubleAsText(out, height);
    Text(out, "</canvas>\n");
}

void WriteExchangeCamera(OByteStream& out, AxisTable const& table, XYZPoint const& location,
                         XYZPoint const& pointOfInterest, double roll, double angleOfView)
{
    Text(out, "<camera>\n");
    PointLines(out, "location", RemapXYZForExport(location, table));
    PointLines(out, "pointOfInterest", RemapXYZForExport(pointOfInterest, table));
    // Roll and angle of view are written as given; only the two points are remapped.
    Number(out, "roll", roll);
    Number(out, "angleOfView", angleOfView);
    Text(out, "</camera>\n");
}

void WriteExchangeSurface(OByteStream& out, AxisTable const& table, XYZPlane const& corners, SurfaceBox const& box,
                          std::string const& textureName)
{
    // The corners in their cycle around the quad; a clockwise quad is walked
    // forwards from the top-left corner, any other backwards.
    XYZPoint const cycle[4] = {corners[0], corners[1], corners[3], corners[2]};
    Box<double> quad = box.GetBox();
    bool cw = Clockwise(quad.c0, quad.c1, quad.c3);
    int q = cw ? box.GetHackeyRevGlobalOriginQuadrent() : box.GetGlobalOriginQuadrent();
    int d = cw ? 0 : 1;
    // The double modulo brings even a negative index into 0 to 3: -1 gives -1 + 4 = 3.
    auto at = [&](int i) { return RemapXYZForExport(cycle[((i % 4) + 4) % 4], table); };

    Text(out, "<surface>\n");
    PointLines(out, "topLeft", at(q));
    // With d = 0 the offsets from q are 0, 1, 2, 3. With d = 1 they are 0, 3, 6, 9, which modulo 4
    // is 0, 3, 2, 1, the same cycle backwards. For q = 1 and d = 1 the four tags take cycle
    // entries 1, 0, 3, 2, that is corners 1, 0, 2, 3.
    PointLines(out, "topRight", at(q + 2 * d + 1));
    PointLines(out, "bottomRight", at(q + 4 * d + 2));
    PointLines(out, "bottomLeft", at(q + 6 * d + 3));
    Text(out, "<texture>" + textureName + "</texture>\n");
    Text(out, "</surface>\n");
}

void WriteExchangeClosing(OByteStream& out)
{
    Text(out, "</ot>\n");
}

} // namespace Tavolin
