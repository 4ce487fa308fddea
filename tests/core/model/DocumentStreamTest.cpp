/*
 * Checks the text record that a document is written to and read from. Helpers build the expected
 * text on their own, from the geometry of three boxes, so the reader can be fed records that the
 * writer did not make. The tests then cover the exact line layout, a round trip, older versions,
 * the sections after the marker and damaged input. Reading replaces the planes in the target
 * document, and a damaged record leaves it with none.
 */
#include "core/model/DocumentStream.h"

#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceRelations.h"
#include "core/tools/Measurement.h"
#include "core/tools/MeasurementManager.h"
#include "core/tools/SurfacesModeManager.h"
#include "support/DocumentPlanes.h"
#include "support/PlaneBoxes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace Tavolin;
using support::MakeBox;
using support::WithAngle;

Point<double> const kCorner{0, 600};
Point<double> const kV0{-1000, 0};
Point<double> const kV1{1000, 0};
// Puts the orthocentre of the three points at (250, 250): the altitude from here is x = 250, and
// 1250 * 750 / 3750 gives y = 250.
Point<double> const kV2{250, 3750};

// The three boxes share kCorner, and each uses a different pair of the three vanishing points, as
// three faces meeting at one corner do.
SurfaceBox Ground()
{
    return MakeBox(kCorner, kV0, kV1, 0.2);
}
SurfaceBox Wall()
{
    return WithAngle(MakeBox(kCorner, kV0, kV2, 0.2, kVP0, kVP2), 90);
}
SurfaceBox Side()
{
    return WithAngle(MakeBox(kCorner, kV2, kV1, 0.25, kVP2, kVP1), 180);
}

// Blank lines inside the text are kept as empty strings, while the final newline adds no extra
// entry. The fixed line offsets in the tests rely on both.
std::vector<std::string> Lines(std::string const& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::string Written(Document const& doc)
{
    std::ostringstream out;
    DocumentToStream(doc, out);
    return out.str();
}

// Returns the reader's result code, so each test can tell a clean read from a converted, beta,
// unsupported or damaged one.
int Read(Document& doc, std::string const& text)
{
    std::istringstream in(text);
    return DocumentFromStream(doc, in);
}

std::size_t PlaneCount(Document const& doc)
{
    return doc.GetDocumentData()->GetSurfacesModeManager()->size();
}

// A ray record as the format describes it, written here independently.
std::string RayText(VanishRay const& r)
{
    std::ostringstream out;
    out << r.origin.x << "\n"
        << r.origin.y << "\n\n"
        << r.location.x << "\n"
        << r.location.y << "\n\n"
        << (r.spoofed ? 1 : 0) << "\n"
        << int(r.vp) << "\n"
        << int(r.id) << "\n";
    return out.str();
}

std::string RaysText(SurfaceBox const& box)
{
    std::string text;
    // The record stores the rays in the order 1, 5, 7, 3, not by rising id.
    for (auto id : {VanishRay::kRay1, VanishRay::kRay5, VanishRay::kRay7, VanishRay::kRay3}) {
        text += RayText(box.GetVanishRay(id));
    }
    return text;
}

// Seven lines of heading plus four rays of nine lines make the 43 lines on which the offsets in
// the tests are based.
std::string PlaneText(unsigned id, unsigned parent, SurfaceBox const& box)
{
    std::ostringstream out;
    out << id << "\n"
        << parent << "\n"
        << box.GetAngle() << "\n"
        << int(box.GetRotatedVP()) << "\n"
        << box.GetVPLocationCache(box.GetRotatedVP(), true).x << "\n"
        << box.GetVPLocationCache(box.GetRotatedVP(), true).y << "\n\n";
    return out.str() + RaysText(box);
}

// One group of a ground and a wall on it, then the sections after the marker.
std::string GroupText(std::string const& tail = "201\n30\n0\n30\n1\n")
{
    // The ids 7 and 9 do not count from 1, so the reader has to look up parents by the id in the
    // text and not by position. A parent of 0 marks the root.
    return "203\n1\n30\n2\n" + PlaneText(7, 0, Ground()) + PlaneText(9, 7, Wall()) + tail;
}

// Holds one document together with a helper that adds planes to it. The helper is built from the
// document, so it has to be declared after it.
class DocumentStream : public ::testing::Test {
protected:
    SurfacesModeManager& Planes() { return planes.Planes(); }
    MeasurementManager& Measures() { return *doc.GetDocumentData()->GetMeasurementManager(); }

    Document doc;
    support::DocumentPlanes planes{doc};
};

TEST_F(DocumentStream, AnEmptyDocumentWritesVersionNoGroupsMarkerAndNoMeasurements)
{
    EXPECT_EQ(Written(doc), "203\n0\n201\n0\n");
}

TEST_F(DocumentStream, APlaneRecordIsFortyThreeLinesNamingPlanesFromOne)
{
    auto const group = planes.NewGroup();
    Surface* const root = planes.Add(group, Ground());
    Surface* const wall = planes.Add(group, Wall(), root);
    std::ostringstream out;
    // Writing the child before its parent shows that a number is given out the first time a plane
    // is mentioned, even if only as a parent.
    out << *wall << *root;
    std::vector<std::string> const lines = Lines(out.str());
    ASSERT_EQ(lines.size(), 86u);
    // The wall is named first (1) and names its parent (2); the root then keeps 2.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 12),
              (std::vector<std::string>{"1", "2", "90", "0", "-1000", "0", "", "0", "600", "", "-1000", "0"}));
    EXPECT_EQ(lines[43], "2");
    // A parent of 0 stands for no parent, which is why the numbering of planes starts at 1.
    EXPECT_EQ(lines[44], "0");
    // Ray 5 of the wall starts at corner 2, a fifth of the way to (250, 3750).
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 16, lines.begin() + 25),
              (std::vector<std::string>{"50", "1230", "", "-1000", "0", "", "0", "0", "5"}));
}

TEST_F(DocumentStream, TicksAreWrittenTruncatedFirstAndInFullAfterTheMarker)
{
    auto const group = planes.NewGroup(12.5);
    group->SetUseGridTicksForMeasureTicks(false);
    group->SetMeasureTickDistance(7.25);
    planes.Add(group, Ground());
    std::vector<std::string> const lines = Lines(Written(doc));
    // The terms are version and group count, tick and plane count, one plane, the marker, the grid
    // tick, the measurement count, and last the measure tick with its flag. The marker therefore
    // sits at index 2 + 2 + 43 = 47.
    ASSERT_EQ(lines.size(), 2u + 2u + 43u + 1u + 1u + 1u + 2u);
    EXPECT_EQ(lines[2], "12");
    EXPECT_EQ(lines[3], "1");
    EXPECT_EQ(lines[47], "201");
    EXPECT_EQ(lines[48], "12.5");
    EXPECT_EQ(lines[49], "0");
    EXPECT_EQ(lines[50], "7.25");
    EXPECT_EQ(lines[51], "0");

    Document copy;
    ASSERT_EQ(Read(copy, Written(doc)), kDocumentStreamRead);
    SurfaceRelations const* const read = copy.GetDocumentData()->GetSurfacesModeManager()->GetRelations(true).front();
    // The first tick in the record says only 12, so getting 12.5 back proves that the value after
    // the marker replaces the earlier one.
    EXPECT_EQ(read->GetTickDistance(), 12.5);
    EXPECT_EQ(read->GetMeasureTickDistance(), 7.25);
    EXPECT_FALSE(read->GetUseGridTicksForMeasureTicks());
}

TEST_F(DocumentStream, AThreePlaneGroupWithMeasurementsRoundTrips)
{
    auto const group = planes.NewGroup(40);
    Surface* const root = planes.Add(group, Ground());
    Surface* const wall = planes.Add(group, Wall(), root);
    planes.Add(group, Side(), wall);
    std::list<Measurement*> added{new Measurement(wall, {1234.5678, 500}, {10, 520}),
                                  new Measurement(root, {-100, 550}, {-50, 560})};
    Measures().AddMeasurements(added);
    // Everything is deselected before writing, so the selected flags checked on the copy can only
    // come from reading.
    Planes().DeselectAll();
    Measures().DeselectAll();

    std::string const text = Written(doc);
    Document copy;
    ASSERT_EQ(Read(copy, text), kDocumentStreamRead);

    SurfacesModeManager const& read = *copy.GetDocumentData()->GetSurfacesModeManager();
    ASSERT_EQ(read.size(), 3u);
    ASSERT_EQ(read.GetRelations(true).size(), 1u);
    SurfaceRelations const* const g = read.GetRelations(true).front();
    Surface* const r = g->GetRootSurface();
    ASSERT_NE(r, nullptr);
    // The planes form a chain of root, wall and side, so each level must hold exactly one child. A
    // reader that hung both children on the root would fail here.
    ASSERT_EQ(r->GetCalibratedSurfaces(false).size(), 1u);
    Surface* const w = r->GetCalibratedSurfaces(false).front();
    ASSERT_EQ(w->GetCalibratedSurfaces(false).size(), 1u);
    Surface* const s = w->GetCalibratedSurfaces(false).front();
    EXPECT_TRUE(r->GetSurfaceBox() == Ground());
    EXPECT_TRUE(w->GetSurfaceBox() == Wall());
    EXPECT_TRUE(s->GetSurfaceBox() == Side());
    EXPECT_EQ(g->GetTickDistance(), 40);
    for (Surface const* p : {r, w, s}) {
        EXPECT_TRUE(p->selected);
    }

    MeasurementManager const& measures = *copy.GetDocumentData()->GetMeasurementManager();
    ASSERT_EQ(measures.GetMeasurementsForSurface(*w).size(), 1u);
    ASSERT_EQ(measures.GetMeasurementsForSurface(*r).size(), 1u);
    Point<double> a, b;
    measures.GetMeasurementsForSurface(*w).front()->GetLocation(a, b);
    EXPECT_EQ(a, Point<double>(1234.57, 500)) << "six significant digits";
    EXPECT_EQ(b, Point<double>(10, 520));
    EXPECT_TRUE(measures.GetMeasurementsForSurface(*r).front()->selected);

    // Ids count from 1 in writing order; the measurements name their planes by them.
    std::vector<std::string> const lines = Lines(text);
    EXPECT_EQ(lines[4], "1");
    EXPECT_EQ(lines[4 + 43], "2");
    EXPECT_EQ(lines[4 + 43 + 1], "1");
    EXPECT_EQ(lines[4 + 86], "3");
    EXPECT_EQ(lines[4 + 86 + 1], "2");
    // The coordinate was rounded to 1234.57 in the first text. Writing that value again gives the
    // same digits, so a second pass loses nothing more.
    EXPECT_EQ(Written(copy), text) << "the copy writes the same record";
}

TEST_F(DocumentStream, DisabledRootsAndDisabledBranchesAreNotWritten)
{
    auto const hidden = planes.NewGroup();
    Surface* const hiddenRoot = planes.Add(hidden, Ground());
    std::list<Measurement*> onHidden{new Measurement(hiddenRoot, {0, 500}, {10, 500})};
    Measures().AddMeasurements(onHidden);
    // Disabling the root hides the whole group, so neither its plane nor the measurement on it may
    // reach the record.
    hidden->EnableSurface(hiddenRoot, false);

    auto const shown = planes.NewGroup();
    Surface* const root = planes.Add(shown, Ground());
    Surface* const wall = planes.Add(shown, Wall(), root);
    planes.Add(shown, Side(), wall);
    std::list<Measurement*> onWall{new Measurement(wall, {0, 500}, {10, 500})};
    Measures().AddMeasurements(onWall);
    // The side plane hangs on the wall and drops out with it, although it was not disabled itself.
    // The measurement on the wall goes as well.
    shown->EnableSurface(wall, false);

    std::vector<std::string> const lines = Lines(Written(doc));
    EXPECT_EQ(lines[1], "1") << "one group";
    EXPECT_EQ(lines[3], "1") << "the root alone";
    // Index 47 holds the marker, 48 the grid tick and 49 the number of measurements.
    EXPECT_EQ(lines[4 + 43 + 2], "0") << "no measurement";
}

TEST_F(DocumentStream, VersionsOtherThanTheCurrentOne)
{
    // Version 101: no angle and no rotated vanishing point; ids as ints.
    std::string const old =
        "101\n1\n30\n2\n1\n0\n" + RaysText(Ground()) + "2\n1\n" + RaysText(Wall()) + "201\n30\n0\n30\n1\n";
    struct Case {
        std::string text;
        int result;
        std::size_t planes;
    };
    // A version 101 record without groups has nothing to convert, so it counts as a plain read.
    // Text of nothing but white space is accepted as a document without planes.
    Case const cases[] = {
        {old, kDocumentStreamConverted, 2},
        {"101\n0\n", kDocumentStreamRead, 0},
        {"202\n1\n30\n0\n", kDocumentStreamBeta, 0},
        {"204\n0\n201\n0\n", kDocumentStreamUnsupported, 0},
        {"7\n", kDocumentStreamUnsupported, 0},
        {"", kDocumentStreamRead, 0},
        {"  \n", kDocumentStreamRead, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 12));
        Document target;
        // The target starts with one plane, so the count afterwards shows that the old plane is
        // gone, even when the version is refused.
        support::DocumentPlanes(target).Add(support::DocumentPlanes(target).NewGroup(), Ground());
        EXPECT_EQ(Read(target, c.text), c.result);
        EXPECT_EQ(PlaneCount(target), c.planes) << "the document's planes are replaced in every case";
    }

    Document converted;
    ASSERT_EQ(Read(converted, old), kDocumentStreamConverted);
    Surface const* const root =
        converted.GetDocumentData()->GetSurfacesModeManager()->GetRelations(true).front()->GetRootSurface();
    ASSERT_EQ(root->GetCalibratedSurfaces(false).size(), 1u);
    double const angle = root->GetCalibratedSurfaces(false).front()->GetSurfaceBox().GetAngle();
    // The old format stores no angle, so the reader has to work one out for the wall. The test
    // asks only that it lies from 0 up to, but not including, 360.
    EXPECT_GE(angle, 0) << "the descendant got a grid angle";
    EXPECT_LT(angle, 360);
    EXPECT_EQ(root->GetSurfaceBox().GetAngle(), -1) << "the root keeps its own";
}

TEST_F(DocumentStream, SectionMarkersDecideWhatFollows)
{
    struct Case {
        std::string tail;
        double tick; // grid tick distance after reading
        bool useGrid; // as made by the reader unless the record sets it
    };
    // Marker 200 brings a grid tick and measurements, while 201 adds a measure tick and its flag.
    // After the unknown marker 1000 the rest is ignored and the read still succeeds.
    Case const cases[] = {
        {"", 30, false}, // an old record without the second section
        {"1000\nwhatever follows\n", 30, false},
        {"200\n20\n0\n", 20, false}, // grid ticks and measurements only
        {"201\n20\n0\n15\n1\n", 20, true}, // the measure tick, then grid ticks serve instead
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.tail);
        Document target;
        EXPECT_EQ(Read(target, GroupText(c.tail)), kDocumentStreamRead);
        ASSERT_EQ(PlaneCount(target), 2u);
        SurfaceRelations const* const g =
            target.GetDocumentData()->GetSurfacesModeManager()->GetRelations(true).front();
        // The first section gives a tick of 30, so 20 shows that the section after the marker was
        // read and took precedence.
        EXPECT_EQ(g->GetTickDistance(), c.tick);
        EXPECT_EQ(g->GetUseGridTicksForMeasureTicks(), c.useGrid);
    }
}

TEST_F(DocumentStream, ADamagedRecordIsReportedAndLeavesNoPlanes)
{
    std::string const good = GroupText();
    // Changes the first match only and returns a new string, so each case differs from the good
    // record in one place. If the pattern is missing, replace throws out_of_range, so a stale
    // pattern cannot go unnoticed.
    auto replaced = [&](std::string const& from, std::string const& to) {
        std::string text = good;
        std::size_t const at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    // The ground's first ray record, as written.
    std::string const ray1 = RayText(Ground().GetVanishRay(VanishRay::kRay1));
    // A ray record ends in its vanishing point and id, one digit and a newline each. Cutting two
    // characters therefore removes the id, and cutting four removes both.
    std::string const ray5 = RayText(Ground().GetVanishRay(VanishRay::kRay5));
    struct Case {
        char const* name;
        std::string text;
    };
    // Several rows are well formed but wrong in value. 4294967296 is 2 to the power 32 and would
    // turn into the valid 0 if cut to 32 bits before the range check. The case that ends inside
    // the measurements leaves 7, 0, 30, 1, which is one number short of a plane id and two points.
    Case const cases[] = {
        {"ends inside a plane", good.substr(0, good.size() / 2)},
        {"ends inside the measurements", replaced("201\n30\n0\n", "201\n30\n1\n7\n0\n")},
        {"letters for a number", replaced("\n600\n", "\nsix\n")},
        {"a ray id of 4", replaced(ray1, ray1.substr(0, ray1.size() - 2) + "4\n")},
        {"a vanishing point of 3", replaced(ray1, ray1.substr(0, ray1.size() - 4) + "3\n1\n")},
        {"a huge vanishing point", replaced(ray1, ray1.substr(0, ray1.size() - 4) + "4294967296\n1\n")},
        {"a ray twice", replaced(ray5, ray1)},
        {"rays paired wrongly", replaced(ray5, ray5.substr(0, ray5.size() - 4) + "1\n5\n")},
        {"a coordinate beyond double", replaced("\n600\n", "\n1e999\n")},
        // Ray 1's vanishing point between its origin and its end corner.
        {"a box that is not valid",
         replaced(ray1, RayText(VanishRay(kCorner, {-100, 540}, false, kVP0, VanishRay::kRay1)))},
        {"a grid tick of 0", replaced("201\n30\n", "201\n0\n")},
        {"a negative first tick", replaced("203\n1\n30\n", "203\n1\n-3\n")},
        {"a measure tick not finite", replaced("201\n30\n0\n30\n", "201\n30\n0\n1e400\n")},
        {"a flag of 2", replaced("201\n30\n0\n30\n1\n", "201\n30\n0\n30\n2\n")},
        {"more groups than the text holds", replaced("203\n1\n", "203\n4000000000\n")},
        {"more planes than the text holds", replaced("203\n1\n30\n2\n", "203\n1\n30\n2000\n")},
        {"a negative plane count", replaced("203\n1\n30\n2\n", "203\n1\n30\n-1\n")},
        {"an unknown parent", replaced("9\n7\n", "9\n8\n")},
        {"a measurement on no plane", replaced("201\n30\n0\n", "201\n30\n1\n5\n0\n0\n1\n1\n")},
        // The first group reads; the second is made of the sections that follow.
        {"a second, damaged group", replaced("203\n1\n", "203\n2\n")},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Document target;
        EXPECT_EQ(Read(target, c.text), kDocumentStreamDamaged);
        // Planes that were read before the damage was found must go too, so the caller is not left
        // with half a document.
        EXPECT_EQ(PlaneCount(target), 0u);
        EXPECT_TRUE(target.GetDocumentData()->GetMeasurementManager()->GetElements().empty());
    }
    // Every case above derives from this text. If it did not read by itself, those cases could
    // fail for a reason other than the planted damage.
    Document target;
    EXPECT_EQ(Read(target, good), kDocumentStreamRead) << "the undamaged record reads";
}

TEST_F(DocumentStream, ReadingReplacesPlanesAndTheirMeasurements)
{
    Surface* const old = planes.Add(planes.NewGroup(), Ground());
    std::list<Measurement*> on{new Measurement(old, {0, 500}, {10, 500})};
    Measures().AddMeasurements(on);
    // The tail holds one measurement on plane 9, from (1, 2) to (3, 4), followed by the measure
    // tick 30 and the flag 1.
    EXPECT_EQ(Read(doc, GroupText("201\n30\n1\n9\n1\n2\n3\n4\n30\n1\n")), kDocumentStreamRead);
    ASSERT_EQ(PlaneCount(doc), 2u);
    std::list<Selectable*> const measures = Measures().GetElements();
    // Only the measurement from the record remains. The one on the old plane had to leave together
    // with that plane.
    ASSERT_EQ(measures.size(), 1u);
    Point<double> a, b;
    static_cast<Measurement*>(measures.front())->GetLocation(a, b);
    EXPECT_EQ(a, Point<double>(1, 2));
    EXPECT_EQ(b, Point<double>(3, 4));
}

TEST_F(DocumentStream, TheHubsTextStreams)
{
    // Leftover text is planted first, to show that creating the output stream discards it.
    doc.GetDocumentData()->DataRef("stale");
    std::unique_ptr<std::ostream> out;
    CreateOStreamForDocument(out, doc);
    EXPECT_EQ(doc.GetDocumentData()->DataRef(), "");
    DocumentToStream(doc, *out);
    // The stream does not store its text in the hub by itself, so the caller copies it there. The
    // cast relies on CreateOStreamForDocument making an ostringstream.
    doc.GetDocumentData()->DataRef(static_cast<std::ostringstream&>(*out).str());

    std::unique_ptr<std::istream> in;
    CreateIStreamForDocument(in, doc);
    // The input stream works on its own copy, so changing the hub's text after the stream was made
    // does not alter what is read.
    doc.GetDocumentData()->DataRef("changed afterwards");
    std::string text((std::istreambuf_iterator<char>(*in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "203\n0\n201\n0\n");
}

} // namespace
