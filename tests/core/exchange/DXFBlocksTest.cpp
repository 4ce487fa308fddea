/*
 * Writes a DXF head, one face, one line and the tail into memory and checks the resulting text
 * line by line. The blocks have fixed line counts, so each is found by its offset; a line added to
 * one block shifts those after it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TextLines.h"
#include "core/exchange/DXFBlocks.h"
#include "support/MemoryByteStreams.h"

using namespace Tavolin;

TEST(DXFBlocks, HeadFaceLineAndTailHaveTheirLineCountsAndOrder)
{
    XYZPlane corners;
    corners.c0 = XYZPoint(0, 0, 0);
    // The coordinates exercise number formatting: six significant digits turn 123.456789 into
    // 123.457 and 2500000 into 2.5e+06.
    corners.c1 = XYZPoint(123.456789, 0, 0);
    corners.c2 = XYZPoint(0, 2500000, 0);
    corners.c3 = XYZPoint(1, 2, -0.5);
    support::MemoryOutStream out;
    WriteDXFHead(out);
    WriteDXFFace(out, corners);
    WriteDXFLine(out, XYZPoint(0.1, 1.0 / 3, 7), XYZPoint(-2, 0, 1e-7));
    WriteDXFTail(out);

    auto text = textcheck::Split(out.bytes);
    ASSERT_TRUE(text.ok);
    auto const& l = text.lines;
    // 158 lines in all. The slices below start at the running sums: the face at 106, the line at
    // 136, the tail at 154.
    ASSERT_EQ(l.size(), 106u + 30u + 18u + 4u);
    EXPECT_EQ(l[0], "999");
    EXPECT_EQ(l[1], "DXF created from Orthelion");
    EXPECT_EQ(l[9], "AC1006");
    // $EXTMIN and $EXTMAX carry x and y only.
    std::vector<std::string> const extents = {"9",       "$EXTMIN", "10",     "0.0", "20",     "0.0", "9",
                                              "$EXTMAX", "10",      "1000.0", "20",  "1000.0", "0",   "ENDSEC"};
    EXPECT_EQ(std::vector<std::string>(l.begin() + 18, l.begin() + 32), extents);
    EXPECT_EQ(l[54], "40");
    EXPECT_EQ(l[55], "0.000000");
    EXPECT_EQ(l[62], "70"); // the layer table claims 6 entries for its two layers
    EXPECT_EQ(l[63], "6");
    EXPECT_EQ(l[104], "2");
    EXPECT_EQ(l[105], "ENTITIES");

    // Group codes and values alternate, so the 30 lines are 15 pairs. Going 0, 1, 3, 2 follows the
    // outline of the quad; 0, 1, 2, 3 would cross it.
    std::vector<std::string> const face = {
        "0",  "3DFACE",  "8",  "1",       "62", "3", "10", "0", "20", "0", "30", "0",
        "11", "123.457", "21", "0",       "31", "0", "12", "1", "22", "2", "32", "-0.5", // corner 3 before corner 2
        "13", "0",       "23", "2.5e+06", "33", "0"};
    EXPECT_EQ(std::vector<std::string>(l.begin() + 106, l.begin() + 136), face);
    std::vector<std::string> const line = {"0",        "3DLINE", "8", "2",  "62", "3",  "10", "0.1", "20",
                                           "0.333333", "30",     "7", "11", "-2", "21", "0",  "31",  "1e-07"};
    EXPECT_EQ(std::vector<std::string>(l.begin() + 136, l.begin() + 154), line);
    EXPECT_EQ(std::vector<std::string>(l.begin() + 154, l.end()),
              (std::vector<std::string>{"0", "ENDSEC", "0", "EOF"}));
}
