/*
 * Writes the pieces of a DXF text file as alternating lines of group code and value. Fixed items
 * go out through Pair and points through PointLines, which both keep that alternation. The pieces
 * form a whole file only in order: the head leaves the entities section open, faces and lines are
 * written into it, and the tail closes it.
 */
#include "core/exchange/DXFBlocks.h"

#include "core/exchange/WriteDoubleAsText.h"
#include "core/model/ByteStreamOperators.h"

namespace Tavolin {

namespace {

void Line(OByteStream& out, char const* text)
{
    for (char const* c = text; *c; ++c)
        out << *c;
    out << '\n';
}

void Pair(OByteStream& out, char const* code, char const* value)
{
    Line(out, code);
    Line(out, value);
}

// Group codes 1x, 2x and 3x with the digit after them: "10", "20", "30" for 0.
void PointLines(OByteStream& out, char digit, XYZPoint const& p)
{
    double const coordinates[3] = {p.GetByVPConst(kVP0), p.GetByVPConst(kVP1), p.GetByVPConst(kVP2)};
    for (int axis = 0; axis < 3; ++axis) {
        // Axis 1 with digit '3' gives "23", the second coordinate of the fourth point; the closing
        // 0 ends the string, which Line needs to stop.
        char const code[3] = {static_cast<char>('1' + axis), digit, 0};
        Line(out, code);
        WriteDoubleAsText(out, coordinates[axis]);
        out << '\n';
    }
}

} // namespace

void WriteDXFHead(OByteStream& out)
{
    // The order of the rows is part of the format: a section or table is ended before the next one
    // opens, except the last section, which stays open for the entities. Layers "1" and "2" are
    // the ones the faces and lines name, so a renamed layer must change in both places.
    static char const* const kHead[][2] = {
        {"999", "DXF created from Orthelion"},
        {"0", "SECTION"},
        {"2", "HEADER"},
        {"9", "$ACADVER"},
        {"1", "AC1006"},
        {"9", "$INSBASE"},
        {"10", "0.0"},
        {"20", "0.0"},
        {"30", "0.0"},
        {"9", "$EXTMIN"},
        {"10", "0.0"},
        {"20", "0.0"},
        {"9", "$EXTMAX"},
        {"10", "1000.0"},
        {"20", "1000.0"},
        {"0", "ENDSEC"},
        {"0", "SECTION"},
        {"2", "TABLES"},
        {"0", "TABLE"},
        {"2", "LTYPE"},
        {"70", "1"},
        {"0", "LTYPE"},
        {"2", "CONTINUOUS"},
        {"70", "64"},
        {"3", "Solid line"},
        {"72", "65"},
        {"73", "0"},
        {"40", "0.000000"},
        {"0", "ENDTAB"},
        {"0", "TABLE"},
        {"2", "LAYER"},
        {"70", "6"},
        {"0", "LAYER"},
        {"2", "1"},
        {"70", "64"},
        {"62", "7"},
        {"6", "CONTINUOUS"},
        {"0", "LAYER"},
        {"2", "2"},
        {"70", "64"},
        {"62", "7"},
        {"6", "CONTINUOUS"},
        {"0", "ENDTAB"},
        {"0", "TABLE"},
        {"2", "STYLE"},
        {"70", "0"},
        {"0", "ENDTAB"},
        {"0", "ENDSEC"},
        {"0", "SECTION"},
        {"2", "BLOCKS"},
        {"0", "ENDSEC"},
        {"0", "SECTION"},
        {"2", "ENTITIES"},
    };
    for (auto const& row : kHead)
        Pair(out, row[0], row[1]);
}

void WriteDXFFace(OByteStream& out, XYZPlane const& corners)
{
    Pair(out, "0", "3DFACE");
    Pair(out, "8", "1");
    Pair(out, "62", "3");
    PointLines(out, '0', corners[0]);
    PointLines(out, '1', corners[1]);
    // Corner 3 goes before corner 2 because a 3DFACE joins its points in the order given; plain
    // index order would cross two edges and give a bow-tie.
    PointLines(out, '2', corners[3]);
    PointLines(out, '3', corners[2]);
}

void WriteDXFLine(OByteStream& out, XYZPoint const& first, XYZPoint const& second)
{
    Pair(out, "0", "3DLINE");
    Pair(out, "8", "2");
    Pair(out, "62", "3");
    PointLines(out, '0', first);
    PointLines(out, '1', second);
}

void WriteDXFTail(OByteStream& out)
{
    Pair(out, "0", "ENDSEC");
    Pair(out, "0", "EOF");
}

} // namespace Tavolin
