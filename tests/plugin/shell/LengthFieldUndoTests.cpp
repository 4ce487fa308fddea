// The measurement's length typed into the options bar of marrowick-host edit, then
// undone and redone with the keys, headless and on the desktop: "250" typed and entered
// is one undo step, so one Command-Z gives back the length the measurement had before,
// Command-Shift-Z brings 250 back, and a second Command-Z takes away the measurement
// itself; Return in the field with nothing typed changes nothing; a click on the canvas
// after the typing enters it as Return does, before the click deselects the measurement.
#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <optional>
#include <string>
#include <vector>

#include "HostEditRun.h"
#include "support/FakeShellAccess.h"

namespace {

// The floor and the back wall, and a measurement across the floor.
const std::string kFloorAndMeasurement = std::string(support::kFloorAndWall)
    + "key r\nwait 0.2\ndown 400 700\ndrag 450 700\ndrag 700 700\ndrag 1000 700\nup 1000 700\nwait 0.3\n";

// The length field at the bar's left: its whole text replaced by 250, one key at a time.
const char* kType250 = "click 113 23\nwait 0.2\nmods command\nkey a\nmods\n"
                       "key 2\nwait 0.1\nkey 5\nwait 0.1\nkey 0\nwait 0.1\nkey Return\nwait 0.3\n";

// The same typing left by a click on the back wall, which deselects the measurement.
const char* kType250ClickAway = "click 113 23\nwait 0.2\nmods command\nkey a\nmods\n"
                                "key 2\nwait 0.1\nkey 5\nwait 0.1\nkey 0\nwait 0.1\nclick 600 300\nwait 0.3\n";

// The field clicked into and left with Return, nothing typed: it shows the length
// to two decimals, which is not quite what the measurement measures.
const char* kEnterUntyped = "click 113 23\nwait 0.2\nkey Return\nwait 0.3\n";

// A length with decimals typed in the same way.
const char* kType12345 = "click 113 23\nwait 0.2\nmods command\nkey a\nmods\n"
                         "key 1\nkey 2\nkey 3\nkey .\nkey 4\nkey 5\nwait 0.1\nkey Return\nwait 0.3\n";

const char* kUndo = "mods command\nkey z\nmods\nwait 0.2\n";
const char* kRedo = "mods command shift\nkey z\nmods\nwait 0.2\n";

class LengthFieldUndo : public support::HostEditRun {
protected:
    // Runs the session to OK; the length of the one measurement it keeps, none when it
    // keeps none.
    std::optional<double> StoredLength(const std::string& name, const std::string& steps,
                                       const std::vector<std::string>& display = {})
    {
        support::FakeShellAccess shell(1.0f);
        Tavolin::Document document;
        if (!RunToKeptPlanes(name, steps + "key Return\n", display, document))
            return std::nullopt;
        const std::list<Tavolin::Measurement*> measurements = support::Measurements(document);
        if (measurements.empty())
            return std::nullopt;
        EXPECT_EQ(1u, measurements.size()) << name;
        const std::optional<double> length = support::LengthOf(*measurements.front());
        if (!length)
            ADD_FAILURE() << name << ": the measurement measures nothing";
        return length;
    }
};

TEST_F(LengthFieldUndo, TypingALengthIsOneStepThatUndoesAndRedoesInOrder)
{
    const std::string base = kFloorAndMeasurement;
    const std::optional<double> before = StoredLength("before", base);
    ASSERT_TRUE(before.has_value());
    ASSERT_GT(std::abs(*before - 250), 1) << "a length the typing changes";
    ASSERT_GT(std::abs(*before - 25), 1);
    ASSERT_GT(std::abs(*before - std::round(*before)), 0.01) << "a length the field rounds";

    const struct {
        const char* name;
        std::string steps;
        std::optional<double> length;
    } cases[] = {
        {"typed", base + kType250, 250.0},
        {"undone", base + kType250 + kUndo, *before},
        {"redone", base + kType250 + kUndo + kRedo, 250.0},
        {"undone-again", base + kType250 + kUndo + kRedo + kUndo, *before},
        {"undone-twice", base + kType250 + kUndo + kUndo, std::nullopt},
        {"clicked-away", base + kType250ClickAway, 250.0},
        {"clicked-away-undone", base + kType250ClickAway + kUndo, *before},
        {"untyped", base + kEnterUntyped, *before},
        {"untyped-undone", base + kEnterUntyped + kUndo, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<double> length = StoredLength(c.name, c.steps);
        ASSERT_EQ(c.length.has_value(), length.has_value()) << "the second undo takes the measurement away";
        if (c.length && length) {
            EXPECT_NEAR(*c.length, *length, 0.01);
        }
    }
}

TEST_F(LengthFieldUndo, ALengthTypedWithDecimalsIsKeptWithThem)
{
    const std::optional<double> length = StoredLength("decimals", kFloorAndMeasurement + kType12345);
    ASSERT_TRUE(length.has_value());
    EXPECT_NEAR(123.45, *length, 0.001);
}

TEST_F(LengthFieldUndo, OnTheDesktopTheTypedLengthUndoesAndRedoesAsOneStepToo)
{
    const std::vector<std::string> desktop = Desktop();
    if (desktop.empty())
        GTEST_SKIP() << "no display";
    const std::string base = kFloorAndMeasurement;
    const std::optional<double> before = StoredLength("before", base, desktop);
    const std::optional<double> undone = StoredLength("undone", base + kType250 + kUndo, desktop);
    const std::optional<double> redone = StoredLength("redone", base + kType250 + kUndo + kRedo, desktop);
    ASSERT_TRUE(before && undone && redone);
    EXPECT_NEAR(*before, *undone, 0.01);
    EXPECT_NEAR(250, *redone, 0.01);
}

} // namespace
