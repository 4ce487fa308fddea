/*
 * Checks the tagged text blocks of the exchange format by writing them to memory and comparing
 * complete line lists. The surface block must name corners by where they lie in the picture,
 * whatever corner the quad was drawn from. The other blocks are written in file order, as the
 * opening and closing are separate calls that the caller has to place around the rest.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TextLines.h"
#include "core/exchange/ExchangeFileBlocks.h"
#include "support/BoxBuilders.h"
#include "support/MemoryByteStreams.h"

using namespace Tavolin;

TEST(ExchangeFileBlocks, CornersAreNamedByTheirPlaceInThePicture)
{
    // Each 3-D corner carries its own image position, so the expected names
    // follow from the picture alone, however the quad was drawn.
    struct Case {
        const char* name;
        // Index 0 is the corner the quad starts from, 1 and 2 are its neighbours and 3 lies
        // opposite, for either drawing direction.
        Point<double> c[4];
    };
    Case const cases[] = {
        {"top-left origin, clockwise", {{10, 20}, {50, 20}, {10, 80}, {50, 80}}},
        {"top-left origin, counter-clockwise", {{10, 20}, {10, 80}, {50, 20}, {50, 80}}},
        {"top-right origin, counter-clockwise", {{50, 20}, {10, 20}, {50, 80}, {10, 80}}},
        {"bottom-left origin, counter-clockwise", {{10, 80}, {50, 80}, {10, 20}, {50, 20}}},
        {"bottom-right origin, clockwise", {{50, 80}, {10, 80}, {50, 20}, {10, 20}}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        XYZPlane corners;
        for (int i = 0; i < 4; ++i)
            corners[i] = XYZPoint(c.c[i].x, c.c[i].y, 0.5);
        support::MemoryOutStream out;
        // The same four points go in as 3-D corners and as the image box, so index i means the
        // same corner in both, and the identity axis table leaves the coordinates unchanged. In
        // the last case the origin (50, 80) has the largest x and y, so it must come out as
        // bottomRight.
        WriteExchangeSurface(out, IdentityAxisTable(), corners, test::SpoofedBox(c.c[0], c.c[1], c.c[2], c.c[3]),
                             "ab0.png");
        auto text = textcheck::Split(out.bytes);
        ASSERT_TRUE(text.ok);
        // One expected text serves all the cases, because they describe the same rectangle in the
        // picture.
        EXPECT_EQ(text.lines,
                  (std::vector<std::string>{
                      "<surface>",
                      "<topLeft>10,20,0.5</topLeft>",
                      "<topRight>50,20,0.5</topRight>",
                      "<bottomRight>50,80,0.5</bottomRight>",
                      "<bottomLeft>10,80,0.5</bottomLeft>",
                      "<texture>ab0.png</texture>",
                      "</surface>",
                  }));
    }
}

TEST(ExchangeFileBlocks, FrameCanvasAndCameraLines)
{
    support::MemoryOutStream out;
    WriteExchangeOpening(out);
    WriteExchangeCanvas(out, 1024, 768);
    // The large values show the six-digit format: -2500000 becomes -2.5e+06 and 1234567 is rounded
    // to 1.23457e+06.
    WriteExchangeCamera(out, IdentityAxisTable(), XYZPoint(0.1, -2500000, 3), XYZPoint(0, 0, 1234567), -0.25, 45);
    WriteExchangeClosing(out);
    auto text = textcheck::Split(out.bytes);
    ASSERT_TRUE(text.ok);
    EXPECT_EQ(text.lines,
              (std::vector<std::string>{
                  "<ot>",
                  "<canvas>1024,768</canvas>",
                  "<camera>",
                  "<location>0.1,-2.5e+06,3</location>",
                  "<pointOfInterest>0,0,1.23457e+06</pointOfInterest>",
                  "<roll>-0.25</roll>",
                  "<angleOfView>45</angleOfView>",
                  "</camera>",
                  "</ot>",
              }));
}
