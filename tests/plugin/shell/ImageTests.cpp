/*
 * Runs the plug-in's selectors in process and checks what passes between the user's dialog and the
 * two places that outlive it: the host's data handle, which carries the clipboard text, and the
 * planes resource, which carries the document text. A test makes a session, puts its input into
 * one of these, and gives script.run the user's part, which the start selector plays. What the
 * callback saw is compared with what is stored after OK. The helpers that return text build a
 * throwaway document and write it with the plug-in's own stream writers, so an untouched model
 * must come back byte for byte.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <list>
#include <sstream>
#include <string>

#include "DocumentPlanes.h"
#include "PlaneBoxes.h"
#include "ShellFixture.h"
#include "core/editing/PseudoClipboard.h"
#include "core/exchange/HostPixels.h"
#include "core/images/SourceImage.h"
#include "core/model/ClipStream.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/DocumentStream.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceProjectionData.h"
#include "core/model/SurfaceRelations.h"
#include "core/model/SurfaceRelationsProjectionData.h"
#include "core/tools/EditSurfaceUtils.h"
#include "core/tools/Measurement.h"
#include "core/tools/MeasurementLength.h"
#include "core/tools/MeasurementManager.h"
#include "core/tools/SurfacesModeManager.h"
#include "framework/foundation/CError.h"
#include "host/Descriptor.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Screen.h"

using namespace ShellTest;

namespace {

// The clipboard picture and the stamp the host's pixels give it: every sample read,
// added up modulo 2^32.
Host::PngImage ClipPicture()
{
    return HostTest::Pattern(5, 4, 3, 8);
}
// Worked out from the picture at each call, so the expected stamps follow the pattern if it is
// ever altered. The sum does not depend on the order of the samples.
std::uint32_t ClipStamp()
{
    std::uint32_t sum = 0;
    for (std::uint8_t v : ClipPicture().pixels)
        sum += v;
    return sum;
}

// A private clipboard record of our own, as the dialog's copy leaves it, with the stamp given.
std::string PrivateRecord(std::uint32_t stamp)
{
    // The clip names the plane it was copied from, so the document needs a real plane before the
    // clipboard is made. Only the text leaves this function; the document and its plane end with
    // it.
    Tavolin::Document doc;
    support::DocumentPlanes planes(doc);
    Tavolin::Surface* plane = planes.Add(planes.NewGroup(), support::MakeBox({0, 60}, {-100, 0}, {100, 0}, 0.2));
    auto ref = std::make_unique<Tavolin::ImageReference<Tavolin::TiledImage>>(Tavolin::kReference8Bit,
                                                                              Tavolin::Point<int>(6, 5));
    // The area covers the whole 6 x 5 picture, and the clip's 3 x 3 rectangle lies inside it.
    ref->CreateArea({0, 0, 6, 5});
    doc.GetDocumentData()->pseudoClipboard =
        std::make_shared<Tavolin::PseudoClipboard>(std::make_shared<Tavolin::SourceImage>(std::move(ref), L"image"),
                                                   plane, Tavolin::Rect<double>(0, 0, 3, 3), false, nullptr);
    // The stamp has to be in the document before the text is written, because the writer puts it
    // on the first line. That line is what the tests compare with the host clipboard's stamp.
    doc.GetDocumentData()->clipboardStamp = stamp;
    std::ostringstream out;
    Tavolin::ClipToStream(doc, out);
    return out.str();
}

// The planes text of one plane with whole-number corners, as stored in image pixels.
std::string PlanesText()
{
    // The largest x among the corners is 40, the number the backing scale test halves. Another set
    // of corners needs its constant changed too.
    Tavolin::Document doc;
    support::DocumentPlanes planes(doc);
    planes.Add(planes.NewGroup(),
               Tavolin::EditSurfaceUtils::WoundPointsToSurfaceBox({2, 2}, {40, 4}, {38, 30}, {4, 28}));
    std::ostringstream out;
    Tavolin::DocumentToStream(doc, out);
    return out.str();
}

// Looks at all four corners, so the answer does not depend on the order in which the box was
// wound.
double MaxX(const Tavolin::Box<double>& box)
{
    return std::max(std::max(box.c0.x, box.c1.x), std::max(box.c2.x, box.c3.x));
}

// Adds to the shell fixture the two things these tests reach for most: the bytes of the host's
// data handle and the document behind the running filter.
class Image : public ShellFixture {
protected:
    void Invocation(bool ok = true)
    {
        ASSERT_EQ(Call(kSelectorParameters), 0);
        ASSERT_EQ(Call(kSelectorPrepare), 0);
        script.runs = 0;
        script.ok = false;
        Call(kSelectorStart);
        ASSERT_EQ(script.runs, 1);
        (void)ok;
        Call(kSelectorFinish);
    }
    // Call it after MakeSession, since it writes into that session's handle. The bytes go in by
    // count and not as a C string, because the clip text ends in a zero byte that has to be kept.
    void SetSlot(const std::string& bytes)
    {
        // Without a handle the parameters selector is run first to make one. Tests that call
        // SetSlot therefore go straight on to prepare.
        if (!Slot()) {
            ASSERT_EQ(Call(kSelectorParameters), 0);
        }
        // The handle takes the exact size of the bytes before it is locked, so the copy has room
        // and no remains of a longer text follow it. A failed ASSERT leaves only this method, not
        // the test that called it.
        ASSERT_EQ(Session().Handles().SetSize(Slot(), std::int32_t(bytes.size())), 0);
        std::memcpy(Session().Handles().Lock(Slot()), bytes.data(), bytes.size());
        Session().Handles().Unlock(Slot());
    }
    Tavolin::DocumentData& Data(Project::PFilter& f) { return *f.GetDocument().GetDocumentData(); }
};

// A private clipboard wins when its stamp equals the host picture's or when the host has no
// picture; otherwise the host's picture is taken. With s as the picture's stamp, a record stamped
// s is ours, one stamped s + 1 gives way to the host's, and one stamped 77 with no host picture
// stays ours and keeps 77.
TEST_F(Image, TheClipboardComesFromTheHostOrTheHandleAsTheStampsSay)
{
    struct Case {
        const char* name;
        bool hostClip;
        std::string handle;
        int expect; // 0 none, 1 the host's, 2 ours
        // The stamp expected in the document while the dialog runs, and again on the first line of
        // the handle after OK.
        std::uint32_t stamp;
    };
    const std::uint32_t s = ClipStamp();
    // The short handles are given with an explicit length of 4, because a plain literal would stop
    // before the zero byte at the end.
    const Case cases[] = {
        {"fresh handle, host clip", true, std::string("0\n0\0", 4), 1, s},
        {"ours current", true, PrivateRecord(s), 2, s},
        {"host clip changed", true, PrivateRecord(s + 1), 1, s},
        {"ours, no host clip", false, PrivateRecord(77), 2, 77},
        {"nothing", false, std::string("0\n0\0", 4), 0, 0},
        {"unreadable text", true, std::string("x\ny\0", 4), 1, s},
    };
    const Host::PngImage clip = ClipPicture();
    for (const Case& c : cases) {
        MakeSession(HostTest::Pattern(6, 5, 3, 8), false, c.hostClip ? &clip : nullptr);
        SetSlot(c.handle);
        // No case expects -1, so a dialog that never ran cannot pass for an empty clipboard.
        int seen = -1;
        std::uint32_t stamp = 1;
        // The callback below holds references to this pass's locals, so the script is emptied and
        // filled anew in each pass.
        script = {};
        script.run = [&](Project::PFilter& f) {
            auto& clipboard = Data(f).pseudoClipboard;
            // A missing clipboard is tested first, as IsQXSource can only be asked of one that
            // exists.
            seen = !clipboard ? 0 : clipboard->IsQXSource() ? 1 : 2;
            stamp = Data(f).clipboardStamp;
            PressOK(f, script);
        };
        ASSERT_EQ(Call(kSelectorPrepare), 0);
        EXPECT_EQ(Call(kSelectorStart), 0) << c.name;
        EXPECT_EQ(seen, c.expect) << c.name;
        EXPECT_EQ(stamp, c.stamp) << c.name;
        // After OK the handle holds the clip writer's text: a host clipboard is not kept.
        const std::string after = SlotBytes();
        EXPECT_EQ(after.substr(0, after.find('\n')), std::to_string(c.stamp)) << c.name;
        EXPECT_EQ(after.substr(after.find('\n') + 1, 1), c.expect == 2 ? "1" : "0") << c.name;
        // With no private clip the text ends after the flag and a zero byte. The newline is at
        // index 1 in "0\n0\0", giving 1 + 3 = 4 bytes; a three-digit stamp gives 3 + 3 = 6. A
        // longer text would mean that the host's picture had been written into the handle.
        if (c.expect != 2) {
            EXPECT_EQ(after.size(), after.find('\n') + 3) << c.name;
        }
    }
}

// The handle is filled once, before the loop, so the second and third runs read what the run
// before them wrote. A stamp lost or altered by one OK would make the next run take the host's
// picture instead.
TEST_F(Image, AnUnchangedHostClipboardKeepsThePrivateOneForEveryInvocation)
{
    const Host::PngImage clip = ClipPicture();
    MakeSession(HostTest::Pattern(6, 5, 3, 8), false, &clip);
    SetSlot(PrivateRecord(ClipStamp()));
    for (int run = 0; run < 3; ++run) {
        bool ours = false;
        script = {};
        script.run = [&](Project::PFilter& f) {
            ours = Data(f).pseudoClipboard && !Data(f).pseudoClipboard->IsQXSource();
            PressOK(f, script);
        };
        // The handle already exists here. The parameters selector must leave its contents alone,
        // or the private clipboard would be gone before the dialog opens.
        ASSERT_EQ(Call(kSelectorParameters), 0);
        ASSERT_EQ(Call(kSelectorPrepare), 0);
        EXPECT_EQ(Call(kSelectorStart), 0);
        EXPECT_TRUE(ours) << "invocation " << run + 1;
        EXPECT_EQ(SlotBytes().substr(0, SlotBytes().find('\n')), std::to_string(ClipStamp())) << run + 1;
        Call(kSelectorFinish);
    }
}

// The dialog works in points while the stored text is in image pixels, so saving scales the model
// up and has to scale it back down. The second pass makes the save throw half way and checks that
// the model returns to points then too.
TEST_F(Image, AtBackingScaleTwoThePlanesAreStoredInImagePixelsAndKeptAtHalf)
{
    const std::string stored = PlanesText();
    for (bool fail : {false, true}) {
        MakeSession(HostTest::Pattern(48, 36, 3, 8), false);
        Session().Resources().Replace({{Tavolin::kPlanesResourceType, {stored}}});
        ASSERT_EQ(Call(kSelectorParameters), 0);
        script = {};
        script.window = true;
        double windowScale = 0;
        double loaded = 0, afterSave = 0;
        bool threw = false;
        // An ASSERT that fails inside the callback returns from the callback only. The selector
        // call then ends and the screens below are still put back.
        script.run = [&](Project::PFilter& f) {
            Tavolin::SurfacesModeManager& planes = *Data(f).GetSurfacesModeManager();
            ASSERT_EQ(planes.GetHitTestOrderedList().size(), 1u);
            Tavolin::Surface* plane = planes.GetHitTestOrderedList().front();
            // Read before OK: the stored 40 pixels should appear as 40 / 2 = 20 points.
            loaded = MaxX(plane->GetSurfaceBox().GetBox());
            windowScale = f.DialogScaleFactor();
            if (fail)
                Session().Handles().Dispose(Slot()); // the handle goes behind our back
            // The exception is stopped here so that the model can be measured after the failure,
            // while the filter and its document are still alive.
            try {
                PressOK(f, script);
            } catch (...) {
                threw = true;
            }
            // 20 again whether the save went through or threw. A reading of 40 would mean that the
            // model was left in image pixels, and a second OK would scale it once more.
            afterSave = MaxX(plane->GetSurfaceBox().GetBox());
            // The slot still holds the handle disposed of above, so it is emptied before the
            // selector goes on and could use it.
            if (fail)
                Session().DataSlot() = nullptr;
        };
        Native::ScreenInfo retina;
        retina.frame = retina.visibleFrame = {{0, 0}, {1440, 900}};
        retina.backingScale = 2;
        // The screen has to be in place before prepare and start, so that the dialog opens at its
        // scale.
        Native::Headless::SetScreens({retina});
        ASSERT_EQ(Call(kSelectorPrepare), 0);
        Call(kSelectorStart);
        // The screen list does not belong to the session, so it is put back to scale 1 by hand;
        // otherwise the following session would start on the retina screen.
        retina.backingScale = 1;
        Native::Headless::SetScreens({retina});
        EXPECT_EQ(windowScale, 2.0);
        const double full = 40; // the largest x of the stored corners
        EXPECT_NEAR(loaded, full / 2, 1e-9) << fail;
        EXPECT_NEAR(afterSave, full / 2, 1e-9) << fail;
        EXPECT_EQ(threw, fail);
        // Only the pass that saved has a text to compare. It matches exactly because halving and
        // doubling lose nothing in binary floating point.
        if (!fail) {
            EXPECT_EQ(Session().Resources().All().at(Tavolin::kPlanesResourceType), std::vector<std::string>{stored});
        }
    }
}

// One plane and a measurement on it, both in image pixels.
std::string MeasuredPlaneText()
{
    Tavolin::Document doc;
    support::DocumentPlanes planes(doc);
    Tavolin::Surface* plane = planes.Add(
        planes.NewGroup(), Tavolin::EditSurfaceUtils::WoundPointsToSurfaceBox({2, 2}, {40, 4}, {38, 30}, {4, 28}));
    std::list<Tavolin::Measurement*> added{new Tavolin::Measurement(plane, {10, 12}, {30, 20})};
    doc.GetDocumentData()->GetMeasurementManager()->AddMeasurements(added);
    // Leaves nothing selected, so the text is written from a document at rest.
    doc.GetDocumentData()->GetMeasurementManager()->DeselectAll();
    std::ostringstream out;
    Tavolin::DocumentToStream(doc, out);
    return out.str();
}

// A measurement lies in the units its plane does: in the dialog's points while it runs,
// in image pixels while the model is scaled for writing, and stored so.
TEST_F(Image, AMeasurementMovesWithItsPlaneBetweenImagePixelsAndTheDialogsPoints)
{
    const std::string stored = MeasuredPlaneText();
    // Scale 1 is the control: all three readings are then the stored numbers themselves. At scale
    // 2 the start (10, 12) is loaded as (5, 6), becomes (10, 12) while scaled, and is (5, 6) again
    // after OK.
    for (double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        MakeSession(HostTest::Pattern(48, 36, 3, 8), false);
        Session().Resources().Replace({{Tavolin::kPlanesResourceType, {stored}}});
        ASSERT_EQ(Call(kSelectorParameters), 0);
        script = {};
        script.window = true;
        Tavolin::Point<double> loaded[2], scaled[2], after[2];
        double windowScale = 0;
        script.run = [&](Project::PFilter& f) {
            windowScale = f.DialogScaleFactor();
            const std::list<Tavolin::Measurement*> measurements =
                Data(f).GetMeasurementManager()->GetHitTestOrderedList();
            ASSERT_EQ(measurements.size(), 1u);
            Tavolin::Measurement* m = measurements.front();
            m->GetLocation(loaded[0], loaded[1]);
            f.ScaleDataModel(windowScale);
            m->GetLocation(scaled[0], scaled[1]);
            // Undone before OK, because saving does its own scaling from points to pixels. Left
            // in, the text would hold (20, 24) for (10, 12) at scale 2.
            f.ScaleDataModel(1 / windowScale);
            PressOK(f, script);
            // Read inside the callback, while the document that holds the measurement still
            // exists.
            m->GetLocation(after[0], after[1]);
        };
        Native::ScreenInfo screen;
        screen.frame = screen.visibleFrame = {{0, 0}, {1440, 900}};
        screen.backingScale = scale;
        Native::Headless::SetScreens({screen});
        ASSERT_EQ(Call(kSelectorPrepare), 0);
        Call(kSelectorStart);
        screen.backingScale = 1;
        Native::Headless::SetScreens({screen});
        // Checked before the coordinates: if the callback stopped early, the points compared below
        // were never filled in.
        ASSERT_EQ(windowScale, scale);
        const Tavolin::Point<double> ends[2] = {{10, 12}, {30, 20}};
        for (int k : {0, 1}) {
            EXPECT_NEAR(loaded[k].x, ends[k].x / scale, 1e-9) << k;
            EXPECT_NEAR(loaded[k].y, ends[k].y / scale, 1e-9) << k;
            EXPECT_NEAR(scaled[k].x, ends[k].x, 1e-9) << k;
            EXPECT_NEAR(scaled[k].y, ends[k].y, 1e-9) << k;
            EXPECT_NEAR(after[k].x, ends[k].x / scale, 1e-9) << k;
            EXPECT_NEAR(after[k].y, ends[k].y / scale, 1e-9) << k;
        }
        EXPECT_EQ(Session().Resources().All().at(Tavolin::kPlanesResourceType), std::vector<std::string>{stored});
        Call(kSelectorFinish);
    }
}

// A floor of the room whose far edge leans, so that it has two vanishing points and
// the third follows from the image's centre; stored in image pixels.
std::string LeaningFloorText()
{
    // The far edge drops 40 pixels over 500, so it meets the line of the level near edge at (5050,
    // 960). The two sides meet at about (760, 422). Both points are finite, which leaves the third
    // to be found from the centre of the 1600 x 1000 picture, (800, 500).
    Tavolin::Document doc;
    support::DocumentPlanes planes(doc);
    planes.Add(planes.NewGroup(),
               Tavolin::EditSurfaceUtils::WoundPointsToSurfaceBox({550, 600}, {1050, 640}, {1475, 960}, {125, 960}));
    std::ostringstream out;
    Tavolin::DocumentToStream(doc, out);
    return out.str();
}

// The third vanishing point depends on the image's centre, so centre and planes have to be in the
// same units. At scale 2 the planes are in points and the centre belongs at (400, 250); with (800,
// 500) the geometry would be a different one and the projection could change its type.
TEST_F(Image, AFloorWithTwoVanishingPointsKeepsItsProjectionAtEveryBackingScale)
{
    const std::string stored = LeaningFloorText();
    for (double scale : {1.0, 2.0}) {
        MakeSession(HostTest::Pattern(1600, 1000, 3, 8), false);
        Session().Resources().Replace({{Tavolin::kPlanesResourceType, {stored}}});
        ASSERT_EQ(Call(kSelectorParameters), 0);
        script = {};
        script.window = true;
        // In the dialog's points, then in image pixels as while the grids are written.
        int type[2] = {-1, -1};
        bool valid[2] = {false, false};
        double windowScale = 0;
        script.run = [&](Project::PFilter& f) {
            windowScale = f.DialogScaleFactor();
            Tavolin::SurfacesModeManager& planes = *Data(f).GetSurfacesModeManager();
            ASSERT_EQ(planes.GetHitTestOrderedList().size(), 1u);
            Tavolin::Surface* plane = planes.GetHitTestOrderedList().front();
            for (int i : {0, 1}) {
                if (i == 1)
                    f.ScaleDataModel(windowScale);
                // Fetched again in each pass, so the second reading is of what the group holds
                // after the scaling and not of anything remembered from before it.
                const Tavolin::SurfaceRelationsProjectionData& group = plane->GetRelations()->GetProjectionData();
                type[i] = group.projectionType;
                const Tavolin::SurfaceProjectionData* data = group.GetProjectionData(plane);
                // A plane without projection data counts as not valid, so the test reports it
                // instead of following a null pointer.
                valid[i] = data && data->valid;
            }
            f.ScaleDataModel(1 / windowScale);
            PressOK(f, script);
        };
        Native::ScreenInfo screen;
        screen.frame = screen.visibleFrame = {{0, 0}, {1440, 900}};
        screen.backingScale = scale;
        Native::Headless::SetScreens({screen});
        ASSERT_EQ(Call(kSelectorPrepare), 0);
        Call(kSelectorStart);
        screen.backingScale = 1;
        Native::Headless::SetScreens({screen});
        EXPECT_EQ(windowScale, scale);
        for (int i : {0, 1}) {
            EXPECT_EQ(type[i], 0) << "three vanishing points around the centre at scale " << scale << " " << i;
            EXPECT_TRUE(valid[i]) << scale << " " << i;
        }
        EXPECT_EQ(Session().Resources().All().at(Tavolin::kPlanesResourceType), std::vector<std::string>{stored})
            << scale;
        Call(kSelectorFinish);
    }
}

// The room's leaning floor with grid ticks of 40 image pixels and a measurement across
// it, all in image pixels.
std::string MeasuredFloorText()
{
    // At y = 880 the floor reaches from about x = 219 to x = 1369, so the measurement from 346 to
    // 1154 lies on it with room at both ends.
    Tavolin::Document doc;
    support::DocumentPlanes planes(doc);
    Tavolin::Surface* floor = planes.Add(
        planes.NewGroup(40),
        Tavolin::EditSurfaceUtils::WoundPointsToSurfaceBox({550, 600}, {1050, 640}, {1475, 960}, {125, 960}));
    std::list<Tavolin::Measurement*> added{new Tavolin::Measurement(floor, {346, 880}, {1154, 880})};
    doc.GetDocumentData()->GetMeasurementManager()->AddMeasurements(added);
    doc.GetDocumentData()->GetMeasurementManager()->DeselectAll();
    std::ostringstream out;
    Tavolin::DocumentToStream(doc, out);
    return out.str();
}

// Adds up the lines kept under each vanishing point. A plane without a valid projection gives 0,
// so a caller that compares two counts must first make sure that one of them is not zero.
std::size_t GridLines(const Tavolin::Surface& plane)
{
    const Tavolin::SurfaceProjectionData* data = plane.GetRelations()->GetProjectionData().GetProjectionData(&plane);
    std::size_t lines = 0;
    if (data && data->valid)
        for (const auto& [vp, list] : data->gridLines)
            lines += list.size();
    return lines;
}

// The first measurement's length in the units its plane's group was calibrated to.
double MeasuredLength(Tavolin::DocumentData& data)
{
    // Every failure answers -1: a number of measurements other than one, or a plane with no valid
    // projection to measure by. No real length is negative, so a comparison with 250 then fails.
    const std::list<Tavolin::Measurement*> measurements = data.GetMeasurementManager()->GetHitTestOrderedList();
    if (measurements.size() != 1)
        return -1;
    Tavolin::Point<double> start, end;
    measurements.front()->GetLocation(start, end);
    const Tavolin::SurfaceProjectionData* measuring = Tavolin::GetMeasuringData(measurements.front()->GetSurface());
    // The qualified call is the library's function on two points; this helper shares its name but
    // takes the document's data.
    return measuring && measuring->valid ? Tavolin::MeasuredLength(*measuring, start, end) : -1;
}

// Wraps a whole invocation in one call, so a test can chain sessions by giving the text returned
// by one to the next, each at a backing scale of its own.
class ScaledImage : public Image {
protected:
    // One invocation over the room with the dialog on a screen of backing scale
    // `scale`, the planes text `stored`, and `work` as the user's; OK when `ok`.
    // Gives the planes text stored afterwards.
    std::string Session(double scale, const std::string& stored, const std::function<void(Project::PFilter&)>& work,
                        bool ok = true)
    {
        MakeSession(HostTest::Pattern(1600, 1000, 3, 8), false);
        // This method hides the fixture's Session(), so the session object has to be asked for
        // through Image. The EXPECTs here cannot be ASSERTs, since a fatal assertion needs a
        // function that returns void.
        Image::Session().Resources().Replace({{Tavolin::kPlanesResourceType, {stored}}});
        EXPECT_EQ(Call(kSelectorParameters), 0);
        script = {};
        script.window = true;
        script.run = [&](Project::PFilter& f) {
            EXPECT_EQ(f.DialogScaleFactor(), scale);
            work(f);
            // OK comes after the work, so the work must leave the model in the dialog's points.
            // Without OK the session only reads.
            if (ok)
                PressOK(f, script);
        };
        Native::ScreenInfo screen;
        screen.frame = screen.visibleFrame = {{0, 0}, {1440, 900}};
        screen.backingScale = scale;
        Native::Headless::SetScreens({screen});
        EXPECT_EQ(Call(kSelectorPrepare), 0);
        Call(kSelectorStart);
        screen.backingScale = 1;
        Native::Headless::SetScreens({screen});
        // Taken before finish. at() throws if the session left no planes text, so a lost resource
        // ends the test and is not taken for an empty one.
        const std::string after = Image::Session().Resources().All().at(Tavolin::kPlanesResourceType).at(0);
        Call(kSelectorFinish);
        return after;
    }
};

// Tick distances are in the planes' units: at every backing scale the dialog shows as
// many grid lines as are written in image pixels and as a scale-1 session shows, and
// the grid size new planes take, kept in the preferences, is the same number of image
// pixels session after session.
TEST_F(ScaledImage, TheDialogShowsTheGridLinesThatAreWrittenAtEveryBackingScale)
{
    const std::string stored = MeasuredFloorText();
    std::size_t atOne = 0;
    Session(1, stored, [&](Project::PFilter& f) {
        atOne = GridLines(*Data(f).GetSurfacesModeManager()->GetHitTestOrderedList().front());
    });
    // Guards the comparisons that follow: if the floor had no grid at all, every count would be 0
    // and they would agree without proving anything.
    ASSERT_GT(atOne, 10u);
    // Scale 2 comes twice because each session reads the grid size that the one before it saved.
    // The second such session shows that the dialog's 20 points were kept as 40 pixels; kept
    // unscaled, they would read 20 here.
    for (double scale : {1.0, 2.0, 2.0}) {
        SCOPED_TRACE(scale);
        std::size_t shown = 0, written = 0;
        double gridSize = 0, kept = 0;
        Session(scale, stored, [&](Project::PFilter& f) {
            // Read before the work touches anything, so it is what the earlier session left
            // behind.
            kept = f.GetPreferences().settings.gridSize;
            Tavolin::SurfacesModeManager& planes = *Data(f).GetSurfacesModeManager();
            ASSERT_EQ(planes.GetHitTestOrderedList().size(), 1u);
            Tavolin::Surface& floor = *planes.GetHitTestOrderedList().front();
            shown = GridLines(floor);
            // With nothing selected the active distance is the one that new planes will take,
            // expected to be the floor's: 40 at scale 1 and 20 at scale 2.
            planes.DeselectAll();
            int minimum = 0, maximum = 0;
            gridSize = planes.GetActiveTickDistance(minimum, maximum);
            f.ScaleDataModel(scale);
            written = GridLines(floor);
            // Back to the dialog's points, because Session presses OK as soon as this returns.
            f.ScaleDataModel(1 / scale);
        });
        EXPECT_EQ(shown, atOne);
        EXPECT_EQ(written, atOne);
        EXPECT_DOUBLE_EQ(gridSize, 40 / scale) << "the floor's grid size, in the dialog's points";
        EXPECT_DOUBLE_EQ(kept, 40) << "what the session before kept, in image pixels";
    }
}

// A measurement calibrated to 250 in a session at one backing scale reads 250 in the
// next session at the other.
TEST_F(ScaledImage, ACalibratedLengthReadsTheSameAtAnotherBackingScale)
{
    // Going from 2 to 1 and from 1 to 2 catches a unit length stored in points instead of pixels,
    // which would read 125 or 500. Going from 2 to 2 would hide that mistake, but shows that the
    // calibration itself is kept.
    const std::pair<double, double> cases[] = {{2, 1}, {1, 2}, {2, 2}};
    for (const auto& [calibrated, reopened] : cases) {
        SCOPED_TRACE(std::to_string(calibrated) + " then " + std::to_string(reopened));
        double there = 0, here = 0;
        const std::string stored = Session(calibrated, MeasuredFloorText(), [&](Project::PFilter& f) {
            Tavolin::MeasurementManager& measures = *Data(f).GetMeasurementManager();
            measures.SetActiveLength(250, true, false);
            measures.SetActiveLength(250, false, true);
            there = MeasuredLength(Data(f));
        });
        EXPECT_NEAR(there, 250, 1e-6);
        // Only looks at the length, so it leaves without OK.
        Session(
            reopened, stored, [&](Project::PFilter& f) { here = MeasuredLength(Data(f)); }, false);
        EXPECT_NEAR(here, 250, 1e-3) << "up to the stored text's digits";
    }
}

// A plane in one-point perspective around the centre of the 320 x 240 picture (its near
// and far edges level, its sides meeting at (160, 120)) has a grid but no camera, so no
// 3D layer can be made of it.
std::string LevelFloorText()
{
    Tavolin::Document doc;
    support::DocumentPlanes planes(doc);
    // The sides leave (160, 120) at 1.2 pixels across for each pixel down: 40 down gives 160 - 48
    // = 112 for the far corner, and 100 down gives 160 - 120 = 40 for the near one. Moving a
    // single corner would tilt the plane out of one-point perspective and could give it a camera.
    Tavolin::Surface* floor =
        planes.Add(planes.NewGroup(20),
                   Tavolin::EditSurfaceUtils::WoundPointsToSurfaceBox({112, 160}, {208, 160}, {280, 220}, {40, 220}));
    std::list<Tavolin::Measurement*> added{new Tavolin::Measurement(floor, {80, 210}, {240, 210})};
    doc.GetDocumentData()->GetMeasurementManager()->AddMeasurements(added);
    doc.GetDocumentData()->GetMeasurementManager()->DeselectAll();
    std::ostringstream out;
    Tavolin::DocumentToStream(doc, out);
    return out.str();
}

// Every pixel of the working image, in rows.
std::vector<std::uint8_t> WorkingPixels(Tavolin::DocumentData& data)
{
    // Needs an 8-bit working image, as Get8 is followed without a check. The bytes are copied out,
    // so a snapshot stays as it was when the image is drawn on later.
    Tavolin::TiledImage<Tavolin::ImagePixel>& image = *data.GetSourceImage()->GetImage()->Get8();
    std::vector<std::uint8_t> bytes;
    for (int y = 0; y < image.Size().y; ++y)
        for (int x = 0; x < image.Size().x; ++x) {
            const Tavolin::ImagePixel p = image.Get(x, y);
            bytes.insert(bytes.end(), {p.b, p.g, p.r, p.a});
        }
    return bytes;
}

// OK with grids and measurements to render and a 3D layer that cannot be made fails with
// the layer's own title and description, and leaves the dialog's image and the stored
// planes as they were: nothing rendered, ready for another OK once the planes are mended.
TEST_F(Image, AFailedOKShowsTheLayersOwnErrorAndLeavesTheImageAsItWas)
{
    const std::string stored = LevelFloorText();
    MakeSession(HostTest::Pattern(320, 240, 3, 8), false);
    Session().Resources().Replace({{Tavolin::kPlanesResourceType, {stored}}});
    ASSERT_EQ(Call(kSelectorParameters), 0);
    script = {};
    script.window = true;
    std::string task, error;
    // Each flag starts at the opposite of what is expected, so the test also fails when the
    // callback never gets as far as setting them.
    bool changed = true, textKept = false, drawn = false;
    script.run = [&](Project::PFilter& f) {
        Tavolin::DocumentData& data = Data(f);
        // Both kinds of marks are asked for, so there is something that a failed OK could wrongly
        // leave in the image.
        data.SetWriteGrids(true);
        data.SetWriteMeasurements(true);
        data.SetReturn3DLayer(true);
        const std::vector<std::uint8_t> before = WorkingPixels(data);
        const std::string text = data.DataRef();
        try {
            // Saves directly instead of pressing OK, so the error reaches this callback and its
            // title and description can be read.
            f.SaveImage();
            ADD_FAILURE() << "OK went through";
        } catch (const Kalvex::CError& e) {
            task = e.Task().GetUTF8String();
            error = e.Error().GetUTF8String();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "not a framework error: " << e.what();
        } catch (std::int16_t code) {
            ADD_FAILURE() << "not a framework error: " << code;
        } catch (...) {
            ADD_FAILURE() << "not a framework error";
        }
        changed = WorkingPixels(data) != before;
        textKept = data.DataRef() == text;
        // Without the layer the same OK renders the marks.
        data.SetReturn3DLayer(false);
        PressOK(f, script);
        // Compared with the same snapshot as the failed attempt. This also shows that the
        // comparison can see the marks, so finding no change earlier means something.
        drawn = WorkingPixels(data) != before;
    };
    ASSERT_EQ(Call(kSelectorPrepare), 0);
    EXPECT_EQ(Call(kSelectorStart), 0);
    EXPECT_EQ(task, "$$$/Orthelion/error/bad3DError/title=Cannot Export a Marrowick 3D Layer");
    EXPECT_EQ(error,
              "$$$/Orthelion/error/bad3DError/description=Planes could not be exported as 3D geometry. Ensure "
              "all your planes are 3D-valid (colored blue) before exporting a 3D layer.");
    EXPECT_FALSE(changed) << "no grid or measurement is left in the image";
    EXPECT_TRUE(textKept) << "the stored planes text is the host's until an OK goes through";
    EXPECT_TRUE(drawn) << "the grid and the measurement are rendered by the OK that goes through";
}

// Version 202 is replaced after a plain warning, whatever the responder would say. For a newer
// version and for damaged text the user is asked once: the first button lets OK write new planes,
// the second keeps the old text byte for byte.
TEST_F(Image, PlanesThatCannotBeReadAreKeptOnReplayAndOnOKUnlessReplaced)
{
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"202\n", "$$$/Orthelion/FileConversionUnsupported/text="},
        {"999\n", "$$$/Orthelion/PlanesNewerVersion/text="},
        {"203\n1\nx\n", "$$$/Orthelion/PlanesDamaged/text="},
    };
    for (const Case& c : cases) {
        for (bool replace : {false, true}) {
            MakeSession(HostTest::Pattern(6, 5, 3, 8), false);
            Session().Resources().Replace({{Tavolin::kPlanesResourceType, {c.text}}});
            alerts.alerts.clear();
            int asked = 0;
            // Stands in for the user and counts the questions. It refers to this pass's locals, so
            // it is taken out again before they go.
            Native::Alert::SetResponder([&](const Native::Alert&) {
                ++asked;
                return replace ? Native::kAlertFirstButtonReturn : Native::kAlertSecondButtonReturn;
            });
            script = {};
            script.run = [&](Project::PFilter& f) { PressOK(f, script); };
            ASSERT_EQ(Call(kSelectorParameters), 0);
            ASSERT_EQ(Call(kSelectorPrepare), 0);
            EXPECT_EQ(Call(kSelectorStart), 0);
            Native::Alert::SetResponder({});
            const bool question = std::string(c.text) != "202\n";
            EXPECT_EQ(asked, question ? 1 : 0) << c.text;
            if (!question) {
                ASSERT_EQ(alerts.alerts.size(), 1u);
                EXPECT_EQ(alerts.alerts[0].message.rfind(c.message, 0), 0u) << alerts.alerts[0].message;
                EXPECT_EQ(alerts.alerts[0].title, "$$$/Orthelion/FileConversionWarning/title=Conversion Warning");
            }
            const std::string now = Session().Resources().All().at(Tavolin::kPlanesResourceType).at(0);
            // Of the six passes only two keep the text: versions 999 and 203, each answered with
            // the second button.
            const bool kept = question && !replace;
            EXPECT_EQ(now == c.text, kept) << c.text << replace;
            Call(kSelectorFinish);
        }
    }
}

// A replay has no dialog in which to answer, so the choice is made for the user: one alert says
// that the planes are kept, the call succeeds and the text does not change.
TEST_F(Image, TheReplayAlwaysKeepsPlanesItCannotRead)
{
    for (const char* text : {"999\n", "203\n1\nx\n"}) {
        MakeSession(HostTest::Pattern(6, 5, 3, 8), true);
        Session().Resources().Replace({{Tavolin::kPlanesResourceType, {text}}});
        Host::Descriptor action;
        action.PutText(Project::kActionTextKey, "replayed");
        // The recorded action is given to the session as a handle of formatted text, which has to
        // be there before prepare and start.
        Session().Descriptor().descriptor = Session().Handles().NewWithBytes(Host::FormatDescriptor(action));
        alerts.alerts.clear();
        ASSERT_EQ(Call(kSelectorPrepare), 0);
        EXPECT_EQ(Call(kSelectorStart), 0) << text;
        // Shows that the replay did its work without opening the dialog.
        EXPECT_EQ(script.runs, 0);
        ASSERT_EQ(alerts.alerts.size(), 1u) << text;
        EXPECT_EQ(alerts.alerts[0].detail, "$$$/Orthelion/PlanesKept/text=They are kept as they are.");
        EXPECT_EQ(Session().Resources().All().at(Tavolin::kPlanesResourceType), std::vector<std::string>{text});
        Call(kSelectorFinish);
    }
}

// A ray record of the saved-planes text, written independently.
std::string RayText(const Tavolin::VanishRay& r)
{
    // The stream keeps its default of six significant digits, so coordinates that are not round
    // reach the reader slightly rounded. The ids are cast to int so that they are written as
    // numbers.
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
std::string RaysText(const Tavolin::SurfaceBox& box)
{
    // The text lists the four rays in the order 1, 5, 7, 3, not by rising number.
    std::string text;
    for (auto id :
         {Tavolin::VanishRay::kRay1, Tavolin::VanishRay::kRay5, Tavolin::VanishRay::kRay7, Tavolin::VanishRay::kRay3})
        text += RayText(box.GetVanishRay(id));
    return text;
}

TEST_F(Image, PlanesOfTheOlderFormatAreConvertedWithOneAlert)
{
    // The altitudes of the triangle v0, v1, v2 meet at (250, 250), so the three points can be the
    // vanishing points of three perpendicular directions for a camera centred there. The ground
    // uses v0 and v1, the wall v0 and v2; they share the corner and the direction v0, so they form
    // one group of two planes at 90 degrees.
    const Tavolin::Point<double> corner{0, 600}, v0{-1000, 0}, v1{1000, 0}, v2{250, 3750};
    const Tavolin::SurfaceBox ground = support::MakeBox(corner, v0, v1, 0.2);
    const Tavolin::SurfaceBox wall =
        support::WithAngle(support::MakeBox(corner, v0, v2, 0.2, Tavolin::kVP0, Tavolin::kVP2), 90);
    // Version 101: no angle and no rotated vanishing point; ids as ints.
    const std::string old =
        "101\n1\n30\n2\n1\n0\n" + RaysText(ground) + "2\n1\n" + RaysText(wall) + "201\n30\n0\n30\n1\n";
    MakeSession(HostTest::Pattern(6, 5, 3, 8), false);
    Session().Resources().Replace({{Tavolin::kPlanesResourceType, {old}}});
    std::size_t planes = 0;
    script = {};
    script.run = [&](Project::PFilter& f) {
        planes = Data(f).GetSurfacesModeManager()->GetHitTestOrderedList().size();
        PressOK(f, script);
    };
    // The dialog, hidden while the image is read, is shown before the alert
    // comes up over it (and asked once more, in vain, before it runs).
    std::vector<std::size_t> alertsAtReveal;
    script.reveal = [&] { alertsAtReveal.push_back(alerts.alerts.size()); };
    ASSERT_EQ(Call(kSelectorParameters), 0);
    ASSERT_EQ(Call(kSelectorPrepare), 0);
    EXPECT_EQ(Call(kSelectorStart), 0);
    EXPECT_EQ(planes, 2u);
    EXPECT_EQ(alertsAtReveal, (std::vector<std::size_t>{0, 1}));
    ASSERT_EQ(alerts.alerts.size(), 1u);
    EXPECT_EQ(alerts.alerts[0].message.rfind("$$$/Orthelion/FileConversionWarning/text=", 0), 0u);
    EXPECT_EQ(alerts.alerts[0].icon, 3);
    // Saved in the current format.
    EXPECT_EQ(Session().Resources().All().at(Tavolin::kPlanesResourceType).at(0).substr(0, 4), "203\n");
}

// Counts the host's handle resizes, passing them on.
struct CountingHandleProcs {
    // These are static because the host's table takes plain function pointers, which carry no
    // object with them. The count therefore runs on from one session to the next until it is
    // reset.
    static inline int resizes = 0;
    // Has to be set before SetSize is put in the table, since each call is passed on through it.
    static inline std::int16_t (*original)(HostHandle, std::int32_t) = nullptr;
    static std::int16_t SetSize(HostHandle h, std::int32_t size)
    {
        ++resizes;
        return original(h, size);
    }
};

// Forty zero bytes have to shrink to the four bytes of the empty text, which takes one resize. A
// handle that already has four bytes is written in place, with none.
TEST_F(Image, TheHandleIsResizedOnlyWhenItsSizeDiffersFromTheText)
{
    struct Case {
        std::string handle;
        int resizes;
    };
    // The text written back for no private clipboard and stamp 0 is four bytes.
    const Case cases[] = {{std::string(40, '\0'), 1}, {std::string("0\n0\0", 4), 0}};
    for (const Case& c : cases) {
        MakeSession(HostTest::Pattern(6, 5, 3, 8), false);
        SetSlot(c.handle);
        // A copy of the table, so that only this record sees the counting function. The record
        // points at this local, which has to stay alive for as long as the selectors run.
        HandleProcs counting = *Record().handleProcs;
        // Saved before the entry is replaced; the other way round, SetSize would call itself
        // without end.
        CountingHandleProcs::original = counting.setSize;
        counting.setSize = &CountingHandleProcs::SetSize;
        Record().handleProcs = &counting;
        // Reset only after the handle was filled, so that the test's own resizing is not counted.
        CountingHandleProcs::resizes = 0;
        script = {};
        script.run = [&](Project::PFilter& f) { PressOK(f, script); };
        ASSERT_EQ(Call(kSelectorPrepare), 0);
        EXPECT_EQ(Call(kSelectorStart), 0);
        EXPECT_EQ(CountingHandleProcs::resizes, c.resizes) << c.handle.size();
        EXPECT_EQ(SlotBytes(), std::string("0\n0\0", 4));
        Call(kSelectorFinish);
    }
}

} // namespace
