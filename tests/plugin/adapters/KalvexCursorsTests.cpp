// The canvas cursors: the table from the core's ids to the framework's and the
// plug-in's own cursors, those made from the resource file, the help text the arrow
// clears, and the animated wait cursor.
#include <gtest/gtest.h>

#include "framework/foundation/CResourceDataProvider.h"
#include "framework/foundation/KalvexStartup.h"
#include "platform/resources/ResourceManager.h"
#include "platform/ui/Application.h"
#include "platform/ui/NativeCursors.h"
#include "platform/ui/RunLoop.h"
#include "plugin/adapters/KalvexCursors.h"
#include "support/RecordingHelperText.h"
#include "support/TestProcess.h"

namespace {

using namespace Tavolin;

// Each test runs with its own cursor table installed and the resource file open. The installed
// table, the open file and the provider's state are shared by the whole process, so TearDown
// undoes what SetUp changed.
class CursorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Native::Application::UseHeadless();
        process = std::make_unique<TestSupport::TestProcess>();
        file = Native::ResourceManager::Get().OpenFile(ORTH_BUILD_DIR "/resources/Orthelion.rsrc");
        // A fatal failure here ends SetUp and keeps the test body from running without its
        // resources.
        ASSERT_GT(file, 0);
        // The remembered file number and the provider may still stand for an earlier file, so both
        // are cleared once the new one is open and before a cursor is asked for.
        Kalvex::ClearResourceRefNum();
        Kalvex::CResourceDataProvider::Instance().Reset();
        previous = PlatformCursors::Install(&cursors);
    }
    void TearDown() override
    {
        // The earlier table goes back first, because the installed pointer refers to a member of
        // this fixture and would dangle once the fixture is destroyed.
        PlatformCursors::Install(previous);
        Native::ResourceManager::Get().CloseFile(file);
        Kalvex::ClearResourceRefNum();
        Kalvex::CResourceDataProvider::Instance().Reset();
        process.reset();
    }
    std::unique_ptr<TestSupport::TestProcess> process;
    short file = 0;
    KalvexCursors cursors;
    PlatformCursors* previous = nullptr;
};

TEST_F(CursorTest, EveryCoreIdHasItsCursor)
{
    using namespace Kalvex;
    // Cursors are compared by address, so each accessor has to return the same object on every
    // call. Ids 1010 and 1012 share the cross. The last rows lie just outside the range 1000 to
    // 1035, or are negative, and must give null.
    struct Case {
        int id;
        CCursor* cursor;
    } cases[] = {
        {1000, &ArrowCursor()},
        {1001, &ArrowMoveCursor()},
        {1002, &GreyArrowCursor()},
        {1003, &CopyArrowCursor()},
        {1004, &TearOffCursor()},
        {1005, &MoveSurfaceCursor()},
        {1006, &MoveNodeCursor()},
        {1007, &CreateSurfaceCursor()},
        {1008, &MoveSelectionCursor()},
        {1009, &MoveFloatingCursor()},
        {1010, &CrossCursor()},
        {1011, &DupeSourceCursor()},
        {1012, &CrossCursor()},
        {1013, &HandCursor()},
        {1014, &PlusMagCursor()},
        {1015, &MinusMagCursor()},
        {1016, &BlankMagCursor()},
        {1017, &LtoRCursor()},
        {1018, &TtoBCursor()},
        {1019, &TLtoBRCursor()},
        {1020, &BLtoTRCursor()},
        {1021, &ArrowPivotCursor()},
        {1022, &DropperGrayCursor()},
        {1023, &NoCursor()},
        {1024, &RotateRCursor()},
        {1025, &RotateBRCursor()},
        {1026, &RotateBCursor()},
        {1027, &RotateBLCursor()},
        {1028, &RotateLCursor()},
        {1029, &RotateTLCursor()},
        {1030, &RotateTCursor()},
        {1031, &RotateTRCursor()},
        {1032, &CreateMeasurement()},
        {1033, &MoveMeasurementEndpoint()},
        {1034, &MoveWholeMeasurement()},
        {1035, &TearoffMeasurementCopy()},
        {999, nullptr},
        {1036, nullptr},
        {-1, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CursorForID(ECursorID(c.id)), c.cursor) << c.id;
}

TEST_F(CursorTest, OwnCursorsComeFromTheResourcesAtBothResolutions)
{
    // The one hot value is checked against both coordinates, so these hot spots all lie on the
    // diagonal: 1 for the arrow-like cursors near the top left corner, 7 for those near the middle
    // of the 16-point square.
    struct Case {
        Kalvex::CIconCursor& cursor;
        int id;
        double hot;
    } cases[] = {
        {TearOffCursor(), 1004, 1},           {DupeSourceCursor(), 1011, 7},     {GreyArrowCursor(), 1002, 1},
        {MoveSelectionCursor(), 1008, 1},     {MoveSurfaceCursor(), 1005, 1},    {MoveFloatingCursor(), 1009, 1},
        {CreateSurfaceCursor(), 1007, 7},     {MoveNodeCursor(), 1006, 1},       {CreateMeasurement(), 1032, 7},
        {MoveMeasurementEndpoint(), 1033, 1}, {MoveWholeMeasurement(), 1034, 1}, {TearoffMeasurementCopy(), 1035, 1},
    };
    for (const Case& c : cases) {
        // Stops the test before a null cursor is handed on and its info dereferenced.
        ASSERT_NE(c.cursor.NativeCursor(), nullptr) << c.id;
        const Native::CursorInfo* info = Native::GetCursorInfo(c.cursor.NativeCursor());
        ASSERT_NE(info, nullptr);
        EXPECT_DOUBLE_EQ(info->size.width, 16) << c.id;
        EXPECT_DOUBLE_EQ(info->hotSpot.x, c.hot) << c.id;
        EXPECT_DOUBLE_EQ(info->hotSpot.y, c.hot) << c.id;
        // The size stays 16 points while the second representation is 32 pixels wide, which is the
        // picture for a display at twice the resolution.
        ASSERT_EQ(info->representations.size(), 2u) << c.id;
        EXPECT_EQ(info->representations[1].width, 32) << c.id;
        // Goes through the static entry point, so this also checks that the installed table is the
        // one consulted and that it sets the very cursor the accessor returns.
        PlatformCursors::SetCursor(ECursorID(c.id));
        EXPECT_EQ(Native::CurrentCursor(), c.cursor.NativeCursor()) << c.id;
    }
    // Ids outside the table leave the cursor as it is.
    PlatformCursors::SetCursor(ECursorID(999));
    PlatformCursors::SetCursor(ECursorID(1036));
    // The loop's last row was 1035, so that cursor must still be current after the two ids that
    // have no entry.
    EXPECT_EQ(Native::CurrentCursor(), TearoffMeasurementCopy().NativeCursor());
}

TEST_F(CursorTest, TheArrowClearsTheTrackingHelpTextEachTime)
{
    test::RecordingHelperText help;
    help.SetDefaultHelpText(EHelperText(3));
    help.SetTrackingHelpText(EHelperText(7), nullptr);
    // Forgets what the two setup calls showed, so the single entry expected below comes from the
    // arrow alone.
    help.shown.clear();
    PlatformCursors::SetCursor(kArrowCursor);
    ASSERT_EQ(help.shown.size(), 1u);
    EXPECT_EQ(help.shown[0].value, EHelperText(3));
    // The arrow is already the current cursor here. Setting it again must still clear the new
    // tracking text and bring back the default 3, so SetCursor may not return early for an
    // unchanged cursor.
    help.SetTrackingHelpText(EHelperText(8), nullptr);
    PlatformCursors::SetCursor(kArrowCursor);
    EXPECT_EQ(help.shown.back().value, EHelperText(3));
}

TEST_F(CursorTest, TheWaitCursorStepsWhileHeldAndEndsOnTheArrow)
{
    Kalvex::CWaitCursor& wait = Kalvex::AnimatedWaitCursor();
    wait.Reset();
    {
        // Held in an inner block so that its destruction, which ends the waiting, happens before
        // the last check of the frame.
        std::unique_ptr<PlatformCursors::WaitCursor> held = PlatformCursors::GetWaitCursorContext();
        auto* kalvex = dynamic_cast<KalvexWaitCursor*>(held.get());
        ASSERT_NE(kalvex, nullptr);
        EXPECT_EQ(wait.Frame(), 1u);
        EXPECT_TRUE(kalvex->IsTicking());
        EXPECT_DOUBLE_EQ(kalvex->GetPeriod().GetSeconds(), 0.5);
        kalvex->Advance();
        EXPECT_EQ(wait.Frame(), 2u);
        // With a period of 0.5 s, ticks fall at 0.5 and 1.0, so 1.01 s takes in exactly two and
        // stays well short of the third at 1.5. The frame goes from 2 to 4.
        const double end = Native::RunLoop::Main().Now() + 1.01;
        while (Native::RunLoop::Main().Now() < end)
            Native::RunLoop::Main().RunOnce(Native::kDefaultRunLoopMode, end);
        EXPECT_EQ(wait.Frame(), 4u);
        for (int i = 0; i < 5; ++i)
            kalvex->Advance();
        // Five steps from frame 4 run 5, 6, 7, 0, 1.
        EXPECT_EQ(wait.Frame(), 1u); // eight frames, round
    }
    // Letting go of the context puts the animation back to frame 0, so the next wait starts from
    // the beginning.
    EXPECT_EQ(wait.Frame(), 0u);
}

} // namespace
