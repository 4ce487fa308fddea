/*
 * Runs nested progress objects against a recorder that lists what the bar was shown and when the
 * buttons were dimmed. A child's progress moves its parent by the child's share, and a child's end
 * completes that share. The recorder is declared before the root, so it still exists when the
 * root's destructor reports.
 */
#include <vector>

#include <gtest/gtest.h>

#include "core/images/PlatformProgress.h"
#include "support/ProgressRecorder.h"

using support::ProgressRecorder;
using Tavolin::PlatformProgress;

TEST(PlatformProgress, ChildrenTakeConsecutiveStretchesOfTheirParent)
{
    ProgressRecorder recorder;
    {
        PlatformProgress root;
        {
            PlatformProgress first(&root, 0.5);
            first.SetProgress(0.5);
            EXPECT_DOUBLE_EQ(root.GetProgress(), 0.25);
        } // ends at 1: the root reaches 0.5
        EXPECT_DOUBLE_EQ(root.GetProgress(), 0.5);
        {
            PlatformProgress second(&root, 0.25);
            PlatformProgress nested(&second, 0.5);
            nested.SetProgress(1.0);
            EXPECT_DOUBLE_EQ(root.GetProgress(), 0.5 + 0.25 * 0.5);
        }
        EXPECT_DOUBLE_EQ(root.GetProgress(), 0.75);
    }
    // Read after the root is gone, because its end adds the 1.0. The 0.625 is 0.5 + 0.25 * 0.5
    // from the nested child.
    EXPECT_EQ(recorder.shown, (std::vector<double>{0.25, 0.5, 0.625, 0.75, 1.0}));
    EXPECT_TRUE(recorder.dims.empty());
}

TEST(PlatformProgress, BarMovesOnlyWhenTheWholePercentChanges)
{
    ProgressRecorder recorder;
    PlatformProgress root;
    for (double v : {0.001, 0.009, 0.01, 0.0199, 0.5, 0.5})
        root.SetProgress(v);
    // 0.001 and 0.009 are still 0 percent, 0.0199 is still 1 percent, and the repeated 0.5 changes
    // nothing.
    EXPECT_EQ(recorder.shown, (std::vector<double>{0.01, 0.5}));
}

TEST(PlatformProgress, LongOperationsDimOKAndCancelUntilTheRootEnds)
{
    ProgressRecorder recorder;
    {
        PlatformProgress root;
        // Exactly 1000 ms is not yet long; the limit must be passed.
        recorder.now += 1000;
        root.SetProgress(0.1);
        EXPECT_TRUE(recorder.dims.empty());
        recorder.now += 1;
        root.SetProgress(0.15); // 1001 ms after the start
        root.SetProgress(0.2);
        EXPECT_EQ(recorder.dims, (std::vector<bool>{true}));
    }
    EXPECT_EQ(recorder.dims, (std::vector<bool>{true, false}));
}

TEST(PlatformProgress, WithoutABarOrDisplayNothingIsShown)
{
    {
        ProgressRecorder noBar(false);
        PlatformProgress root;
        noBar.now += 5000;
        root.SetProgress(0.5);
        EXPECT_TRUE(noBar.dims.empty());
    }
    PlatformProgress orphan; // no display installed: reports nowhere
    orphan.SetProgress(0.7);
    EXPECT_DOUBLE_EQ(orphan.GetProgress(), 0.7);
}
