// The Edit menu's key commands in the options bar's focused Grid Size field, in
// marrowick-host edit, headless and on the desktop: Command-A selects the field's text,
// Command-X cuts it, Command-V pastes it back after a typed digit, and the field, not the
// canvas (whose Command-V pastes a copied area), takes them; Return enters the value into
// the selected floor's group and the next Return applies the session.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "HostEditRun.h"
#include "support/FakeShellAccess.h"

namespace {

// The floor selected with the edit tool; a click in the bar's Grid Size field (showing
// 100) gives it the keys.
const std::string kFieldFocused =
    std::string(support::kFloorAndWall) + support::kSelectTheFloor + "click 125 23\n" + "wait 0.2\n";

struct FieldCase {
    const char* name;
    const char* keys;
    double gridSize;
};

// "42" typed over the selected text, all of it cut, "1" typed, "42" pasted: 142. Typed
// straight, 142 as well; a field that took no command would end with 1 (the cut leaving
// "42" selected for the "1").
const FieldCase kFieldCases[] = {
    {"cut-and-paste",
     "mods command\nkey a\nmods\nkey 4\nkey 2\nmods command\nkey a\nkey x\nmods\nkey 1\n"
     "mods command\nkey v\nmods\n",
     142},
    {"copy-and-paste",
     "mods command\nkey a\nmods\nkey 7\nmods command\nkey a\nkey c\nmods\nkey Right\n"
     "mods command\nkey v\nkey v\nmods\n",
     777},
    {"typed", "mods command\nkey a\nmods\nkey 1\nkey 4\nkey 2\n", 142},
};

class FieldEditKeysRun : public support::HostEditRun {
protected:
    void ExpectTheFieldsValues(const std::string& backEnd, const std::vector<std::string>& display)
    {
        support::FakeShellAccess shell(1.0f);
        for (const FieldCase& c : kFieldCases) {
            const std::string name = std::string(c.name) + "-" + backEnd;
            const std::optional<double> kept =
                KeptGridSize(name, kFieldFocused + c.keys + "key Return\nwait 0.2\nkey Return\n", display);
            ASSERT_TRUE(kept.has_value()) << name;
            EXPECT_EQ(*kept, c.gridSize) << name;
        }
    }
};

TEST_F(FieldEditKeysRun, CommandASelectsXCutsCCopiesAndVPastesInTheFocusedField)
{
    ExpectTheFieldsValues("headless", {});
}

TEST_F(FieldEditKeysRun, OnTheDesktopTheFieldTakesTheEditCommandsToo)
{
    const std::vector<std::string> desktop = Desktop();
    if (desktop.empty())
        GTEST_SKIP() << "no display";
    ExpectTheFieldsValues("desktop", desktop);
}

} // namespace
