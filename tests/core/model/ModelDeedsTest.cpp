/*
 * Checks that document edits packed as deeds can be posted, undone and redone, and which side
 * frees the planes and measurements afterwards. The tests post a deed into the history of a
 * Document, step it with Undo and Redo, then read the result back through the document's managers
 * or from its pixels. Small listeners registered with those managers record deaths, change
 * messages and changed areas. The image tests extend the plane fixture with a 200 by 200 image and
 * a shell scale of 2, so data coordinates and image pixels differ by that factor.
 */
#include "core/model/AddMeasurementDeed.h"
#include "core/model/AddSurfaceDeed.h"
#include "core/model/EditMeasurementDeed.h"
#include "core/model/EditSurfaceDeed.h"
#include "core/model/ImageDeed.h"

#include "core/editing/MarqueeModeManager.h"

#include "core/images/SourceImage.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/MultiUndoer.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceRelations.h"
#include "core/model/SurfaceRelationsSnapshot.h"
#include "core/tools/Measurement.h"
#include "core/tools/MeasurementManager.h"
#include "core/tools/SurfacesModeManager.h"
#include "support/DocumentPlanes.h"
#include "support/FakeShellAccess.h"
#include "support/GeometryPrinters.h"
#include "support/PlaneBoxes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using namespace Tavolin;
using support::MakeBox;

// Only v0 varies between calls, so two boxes from here differ through that one point; the drag
// test compares the default x of -1000 with -1200.
SurfaceBox Ground(Point<double> v0 = {-1000, 0})
{
    return MakeBox({0, 600}, v0, {1000, 0}, 0.2);
}

// Member order matters: planes is built from doc, so doc must be declared first, and it is then
// destroyed last. The accessors fetch the managers from the document on each call instead of
// keeping pointers to them.
class ModelDeeds : public ::testing::Test {
protected:
    DocumentData& Data() { return *doc.GetDocumentData(); }
    MultiUndoer& History() { return *Data().GetMultiUndoer(); }
    SurfacesModeManager& Planes() { return *Data().GetSurfacesModeManager(); }
    MeasurementManager& Measures() { return *Data().GetMeasurementManager(); }
    // Compares addresses and never dereferences s, so the answer depends on membership in the
    // planes manager alone.
    bool Holds(Surface const* s) { return std::find(Planes().begin(), Planes().end(), s) != Planes().end(); }

    Document doc;
    support::DocumentPlanes planes{doc};
};

// Counts the deaths of one plane.
class DeathCount : public Listener<SurfaceDiedMessage const&> {
public:
    explicit DeathCount(Surface const* s) : watched(s) {}
    // The comparison adds 1 for the watched plane and 0 for another one, so deaths of unrelated
    // planes do not disturb the count.
    void ListenToMessage(SurfaceDiedMessage const& m) override { deaths += m.surface == watched; }
    Surface const* watched;
    int deaths = 0;
};

TEST_F(ModelDeeds, AddingAPlaneUndoesAndRedoesTheSameObjectAndDeletesItOnce)
{
    auto const group = planes.NewGroup();
    auto plane = std::make_unique<Surface>(Ground(), group, nullptr, false);
    // The raw pointer has to be taken before the move below empties the unique_ptr; afterwards it
    // is the test's only handle on the plane.
    Surface* const p = plane.get();
    DeathCount deaths(p);
    Planes().RegisterForSurfaceDied(&deaths);

    History().PostDeed(std::make_shared<AddSurfaceDeed>(doc, std::move(plane)));
    EXPECT_TRUE(Holds(p));
    EXPECT_TRUE(p->Enabled());

    History().Undo();
    EXPECT_FALSE(Holds(p));
    EXPECT_FALSE(p->Enabled());
    History().Redo();
    EXPECT_TRUE(Holds(p)) << "the same object comes back";
    // Leaves the deed in its undone state. The plane is then out of the document and owned by the
    // deed, which is what the Reset below depends on.
    History().Undo();

    History().Reset(); // the undone deed goes, and the plane with it
    EXPECT_EQ(deaths.deaths, 1);
    EXPECT_TRUE(Planes().empty());
}

TEST_F(ModelDeeds, APlaneInTheDocumentOutlivesItsDeed)
{
    auto const group = planes.NewGroup();
    auto plane = std::make_unique<Surface>(Ground(), group, nullptr, false);
    Surface* const p = plane.get();
    History().PostDeed(std::make_shared<AddSurfaceDeed>(doc, std::move(plane)));
    // The deed is dropped while it is done, so the plane belongs to the document and must survive.
    // The previous test resets after an undo and expects the opposite.
    History().Reset();
    EXPECT_TRUE(Holds(p));
}

// Hears the planes manager's change messages.
class ChangeCount : public Listener<ChangeSurfaceMessage const&> {
public:
    // Keeps one entry per message, holding the number of changes it carried, so both the number of
    // messages and their sizes can be compared in one go.
    void ListenToMessage(ChangeSurfaceMessage const& m) override { sizes.push_back(m.changes->size()); }
    std::vector<std::size_t> sizes;
};

TEST_F(ModelDeeds, AnEditedGroupGoesBackAndForthBetweenItsTwoSnapshots)
{
    auto const group = planes.NewGroup();
    Surface* const root = planes.Add(group, Ground());
    // The wall hangs on root as its parent, which is why the later edit of root alone also alters
    // the wall's box.
    Surface* const wall = planes.Add(group, MakeBox({0, 600}, {-1000, 0}, {250, 3750}, 0.2, kVP0, kVP2), root);
    SurfaceBox const rootBefore = root->GetSurfaceBox();
    SurfaceBox const wallBefore = wall->GetSurfaceBox();

    // A drag: snapshot, then the edit through the planes manager.
    std::unique_ptr<SurfaceRelationsSnapshot> before = group->SnapshotRelation();
    // The snapshot above must come before this call, because the deed takes it as the state to go
    // back to. The edit is already applied when the deed is posted.
    ASSERT_TRUE(Planes().ChangeSurface(root, Ground({-1200, 0}), nullptr));
    SurfaceBox const rootAfter = root->GetSurfaceBox();
    SurfaceBox const wallAfter = wall->GetSurfaceBox();
    // Guards the checks below: if the wall had not moved with root, finding its old box after the
    // undo would prove nothing.
    ASSERT_TRUE(wallAfter != wallBefore);

    ChangeCount changes;
    // Registered after the drag, so the drag's own messages stay out of the record and the list
    // starts empty.
    Planes().RegisterForChangeSurface(&changes);
    History().PostDeed(std::make_shared<EditSurfaceDeed>(doc, std::move(before), group.get()));
    EXPECT_TRUE(changes.sizes.empty()) << "posting changes nothing";
    EXPECT_TRUE(root->GetSurfaceBox() == rootAfter);

    History().Undo();
    EXPECT_TRUE(root->GetSurfaceBox() == rootBefore);
    EXPECT_TRUE(wall->GetSurfaceBox() == wallBefore);
    History().Redo();
    EXPECT_TRUE(root->GetSurfaceBox() == rootAfter);
    EXPECT_TRUE(wall->GetSurfaceBox() == wallAfter);
    // Undo and redo send one message each, and each message covers both root and wall. Two
    // separate messages per step would give {1, 1, 1, 1} instead.
    EXPECT_EQ(changes.sizes, (std::vector<std::size_t>{2, 2}));
}

TEST_F(ModelDeeds, UndoneMeasurementsStayAliveAndDisabled)
{
    Surface* const p = planes.Add(planes.NewGroup(), Ground());
    // Allocated with plain new because the deed takes a list of raw pointers. The test never
    // deletes m itself.
    auto* const m = new Measurement(p, {0, 500}, {10, 500});
    History().PostDeed(std::make_shared<AddMeasurementDeed>(doc, std::list<Measurement*>{m}));
    EXPECT_EQ(Measures().GetMeasurementsForSurface(*p), std::list<Measurement*>{m});

    History().Undo();
    EXPECT_TRUE(Measures().GetMeasurementsForSurface(*p).empty());
    // Reads m after it has left the manager, so this relies on the undone deed keeping the object
    // alive.
    EXPECT_FALSE(m->Enabled());
    History().Redo();
    EXPECT_EQ(Measures().GetMeasurementsForSurface(*p), std::list<Measurement*>{m});
    EXPECT_TRUE(m->Enabled());
    History().Undo();
    History().Reset(); // deletes the measurement the undone deed holds
}

TEST_F(ModelDeeds, AMeasurementEditMovesBackOnUndo)
{
    struct Case {
        bool done; // the tools move first and hand in the old place
    };
    Point<double> const oldStart{0, 500}, oldEnd{10, 500}, newStart{5, 505}, newEnd{20, 510};
    // Both ways of posting must end the same: with done true the measurement has moved before the
    // post, with done false the post moves it.
    for (Case const c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.done);
        // Each case gets its own document, so neither the history nor the measurements of the
        // first case reach the second.
        Document local;
        support::DocumentPlanes lp(local);
        MeasurementManager& measures = *local.GetDocumentData()->GetMeasurementManager();
        Surface* const p = lp.Add(lp.NewGroup(), Ground());
        auto* const m = new Measurement(p, oldStart, oldEnd);
        std::list<Measurement*> list{m};
        measures.AddMeasurements(list);

        EditMeasurementDeed::Pairs pairs;
        if (c.done) {
            measures.ChangeMeasurements({{m, MeasurementData(p, newStart, newEnd)}});
            // The pair carries the place that is not current. Here m already stands at the new
            // place, so the old one is handed in; in the other branch it is the reverse.
            pairs.emplace_back(m, MeasurementData(p, oldStart, oldEnd));
        } else {
            pairs.emplace_back(m, MeasurementData(p, newStart, newEnd));
        }
        local.GetDocumentData()->GetMultiUndoer()->PostDeed(
            std::make_shared<EditMeasurementDeed>(local, pairs, c.done));
        Point<double> s, e;
        m->GetLocation(s, e);
        EXPECT_EQ(s, newStart);
        EXPECT_EQ(e, newEnd);

        local.GetDocumentData()->GetMultiUndoer()->Undo();
        m->GetLocation(s, e);
        EXPECT_EQ(s, oldStart);
        EXPECT_EQ(e, oldEnd);
        local.GetDocumentData()->GetMultiUndoer()->Redo();
        m->GetLocation(s, e);
        EXPECT_EQ(s, newStart);
        EXPECT_EQ(e, newEnd);
    }
}

ImagePixel const kPaint{1, 2, 3, 255};
ImagePixel const kBlank{0, 0, 0, 0}; // a created tile's zero bytes

// Paints its area of the target once per call, and counts the calls.
class PaintDeed : public ImageDeed {
public:
    // The two rectangles use different units: area is what the deed declares, in data coordinates,
    // while painted is in image pixels. Keeping them apart lets a test declare one area and paint
    // another.
    PaintDeed(Document& d, ImageReference<TiledImage>* target, Rect<int> area, Rect<int> painted)
        : ImageDeed(d, target), area_(area), painted_(painted)
    {}
    Rect<int> GetChangedSourceArea() override { return area_; }
    void DoImageOperation() override
    {
        ++operations;
        // The upper bounds are exclusive, so {20, 40, 60, 80} paints x 20 to 79 and y 40 to 119.
        for (int y = painted_.y; y < painted_.y + painted_.height; ++y) {
            for (int x = painted_.x; x < painted_.x + painted_.width; ++x) {
                GetTarget()->Get8()->Set(kPaint, x, y);
            }
        }
    }
    int operations = 0;

private:
    Rect<int> area_;
    Rect<int> painted_;
};

class ImageDeeds : public ModelDeeds {
protected:
    void SetUp() override
    {
        Data().InstallSourceImage(std::make_unique<SourceImage>(
            std::make_unique<ImageReference<TiledImage>>(kReference8Bit, Point<int>(200, 200)), L"image"));
        // Creates the tiles for the whole image up front, so the pixels can be read as blank
        // before a deed has painted them.
        Image().CreateArea(Rect<int>(0, 0, 200, 200));
    }
    ImageReference<TiledImage>& Image() { return *Data().GetSourceImage()->GetImage(); }
    // Counts exact matches in all channels. A full match gives width times height, so one wrong
    // pixel in the area makes the comparison fail.
    int Count(ImagePixel const& p, Rect<int> const& r)
    {
        int n = 0;
        for (int y = r.y; y < r.y + r.height; ++y) {
            for (int x = r.x; x < r.x + r.width; ++x) {
                n += Image().Get8()->Get(x, y) == p;
            }
        }
        return n;
    }

    // Being a member, the shell is in place before SetUp runs and stays for the whole test, so the
    // factor of 2 holds throughout.
    support::FakeShellAccess shell{2.0f};
};

TEST_F(ImageDeeds, TheAreaIsSavedAtTheBackingScaleAndTheOperationRunsOnce)
{
    // The declared data area {10, 20, 30, 40} with each number doubled, which is the area the
    // saved change must report.
    Rect<int> const scaled{20, 40, 60, 80};
    auto const deed = std::make_shared<PaintDeed>(doc, &Image(), Rect<int>(10, 20, 30, 40), scaled);
    deed->SetPreview(false);
    History().PostDeed(deed);
    EXPECT_EQ(deed->operations, 1);
    ASSERT_NE(deed->GetBeforeChange(), nullptr);
    EXPECT_EQ(deed->GetBeforeChange()->GetChangedArea(), scaled);
    EXPECT_EQ(Count(kPaint, scaled), 60 * 80);

    History().Undo();
    EXPECT_EQ(Count(kBlank, scaled), 60 * 80) << "the saved pixels are back";
    ASSERT_NE(deed->GetAfterChange(), nullptr) << "the first undo keeps the result";

    History().Redo();
    EXPECT_EQ(deed->operations, 1) << "redo replays the result";
    EXPECT_EQ(Count(kPaint, scaled), 60 * 80);
}

// Keeps the areas the marquee manager announces as changed.
class ChangedAreas : public Listener<ModifyAreaMessage const&> {
public:
    void ListenToMessage(ModifyAreaMessage const& m) override { areas.push_back(m.first); }
    std::vector<Rect<int>> areas;
};

TEST_F(ImageDeeds, ReplayedAreasAreAnnouncedInDataCoordinates)
{
    ChangedAreas changed;
    // Listening starts before the post, yet two areas are expected after post, undo and redo: the
    // first run of the operation announces none here.
    Data().GetMarqueeModeManager()->RegisterForModifyArea(&changed);
    // At factor 2 the data area {10, 20, 30, 40} covers image pixels {20, 40, 60, 80}.
    auto const deed = std::make_shared<PaintDeed>(doc, &Image(), Rect<int>(10, 20, 30, 40), Rect<int>(20, 40, 60, 80));
    deed->SetPreview(false);
    History().PostDeed(deed);
    History().Undo();
    History().Redo();
    ASSERT_EQ(changed.areas.size(), 2u);
    EXPECT_EQ(changed.areas[0], Rect<int>(10, 20, 30, 40)) << "undo";
    EXPECT_EQ(changed.areas[1], Rect<int>(10, 20, 30, 40)) << "redo";
}

TEST_F(ImageDeeds, AnOddPixelAreaIsCoveredByTheDataAreaAnnounced)
{
    // Pixels 21..79 across and 41..119 down lie within data 10..40 and 20..60.
    EXPECT_EQ(ImageAreaToDataArea(Rect<int>(21, 41, 59, 79), Data()), Rect<int>(10, 20, 30, 40));
    // While this second shell is in scope the factor is 1 instead of the fixture's 2, so the same
    // pixel area maps onto itself without any rounding outwards.
    support::FakeShellAccess single{1.0f};
    EXPECT_EQ(ImageAreaToDataArea(Rect<int>(21, 41, 59, 79), Data()), Rect<int>(21, 41, 59, 79));
}

TEST_F(ImageDeeds, AnAreaOutsideTheImageSavesNothingAndChangesNothing)
{
    // The deed paints inside, but it declared an area that lies wholly outside.
    auto const deed = std::make_shared<PaintDeed>(doc, &Image(), Rect<int>(500, 500, 10, 10), Rect<int>(0, 0, 4, 4));
    deed->SetPreview(false);
    History().PostDeed(deed);
    // The declared area is clipped to the image. Nothing of {500, 500, 10, 10} lies within 200 by
    // 200, so the saved area is empty.
    EXPECT_EQ(deed->GetBeforeChange()->GetChangedArea(), Rect<int>(0, 0, 0, 0));
    History().Undo();
    History().Redo();
    // The 4 by 4 pixels painted by the first run stay, since replay covers the saved area and not
    // what the operation really touched.
    EXPECT_EQ(Count(kPaint, Rect<int>(0, 0, 4, 4)), 16) << "neither undo nor redo touched the pixels";
    EXPECT_EQ(deed->operations, 1);
}

TEST_F(ImageDeeds, ATargetIsRequired)
{
    EXPECT_THROW(PaintDeed(doc, nullptr, {}, {}), std::logic_error);
    // An image change takes the target through a unique_ptr, so the null case is an empty one and
    // not a null raw pointer as above.
    std::unique_ptr<ImageReference<TiledImage>> none;
    EXPECT_THROW(ImageChange(none, Point<int>(), false), std::logic_error);
}

} // namespace
