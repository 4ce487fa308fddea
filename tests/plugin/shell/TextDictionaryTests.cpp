// The framework's resource file carries the texts of every key the tool palette, the
// options bar and the help line use, each equal to its key's own default.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/tools/HelperTextTable.h"
#include "framework/foundation/CStringTable.h"
#include "framework/foundation/KalvexStartup.h"
#include "platform/resources/ResourceManager.h"
#include "platform/ui/Application.h"
#include "plugin/shell/HelperTextDisplay.h"
#include "plugin/shell/OptionsBarOptions.h"
#include "support/TestProcess.h"

namespace {

// Gathers the keys from the tables the program itself uses, then looks each one up in the built
// resource file.
TEST(TextDictionary, EveryKeyOfTheOptionsBarAndTheHelpLineHasItsTextInTheResourceFile)
{
    std::vector<std::string> keys;
    for (int value = 1; value <= 33; ++value)
        keys.push_back(Tavolin::GetHelperTextKey(Tavolin::EHelperText(value)));
    // Entries without a text have no key to look up and are left out.
    for (const Tavolin::FlyoutEntry& e : Tavolin::kFlyoutEntries)
        if (e.text)
            keys.push_back(e.text);
    for (const char* k : Tavolin::kHealModeItems)
        keys.push_back(k);
    for (const char* k : Tavolin::kMoveModeItems)
        keys.push_back(k);
    keys.push_back(Tavolin::kHelpTipHolder);
    // 33 help texts, 10 flyout entries, 5 heal and move items together and the tip make 49. The
    // count is checked so that a table that lost entries cannot pass by testing less.
    ASSERT_EQ(33u + 10u + 5u + 1u, keys.size());

    Native::Application::UseHeadless();
    TestSupport::TestProcess process;
    const short file = Native::ResourceManager::Get().OpenFile(ORTH_BUILD_DIR "/resources/Orthelion.rsrc");
    ASSERT_GT(file, 0);
    Kalvex::ClearResourceRefNum();
    Kalvex::CStringTable table;
    for (const std::string& key : keys) {
        // A key is "$$$", a path, "=" and the default text. For "$$$/A/B=Text" the first "=" is at
        // 7, so substr(3, 4) gives the path "/A/B" and substr(8) the default "Text". A later "="
        // stays part of the text.
        ASSERT_EQ(0u, key.rfind("$$$", 0)) << key;
        const std::size_t eq = key.find('=');
        ASSERT_NE(std::string::npos, eq) << key;
        const Kalvex::CString* text = table.Lookup(key.substr(3, eq - 3).c_str());
        ASSERT_NE(nullptr, text) << key;
        EXPECT_EQ(key.substr(eq + 1), text->GetUTF8String()) << key;
    }
    Native::ResourceManager::Get().CloseFile(file);
    Kalvex::ClearResourceRefNum();
}

// Item numbers do not follow positions: position 6 holds item 8 and position 10 holds item 9.
TEST(FlyoutEntries, ItemNumbersStandAtTheirMenuPositionsWithTheirKeys)
{
    const struct {
        int position, item;
        unsigned short key, modifiers;
        unsigned int flags;
    } expected[] = {{1, 0, 17, 1, 5},  {2, 1, 17, 9, 5}, {3, -1, 0, 0, 0}, {4, 2, 0, 0, 1},  {5, 3, 0, 0, 1},
                    {6, 8, 0, 0, 1},   {7, -1, 0, 0, 0}, {8, 4, 14, 1, 1}, {9, 5, 14, 9, 1}, {10, 9, 0, 0, 1},
                    {11, -1, 0, 0, 0}, {12, 6, 0, 0, 1}, {13, 7, 0, 0, 1}};
    for (const auto& e : expected) {
        // Positions count from 1, the array from 0.
        const Tavolin::FlyoutEntry& got = Tavolin::kFlyoutEntries[e.position - 1];
        EXPECT_EQ(e.item, got.item) << e.position;
        EXPECT_EQ(e.key, got.key) << e.position;
        EXPECT_EQ(e.modifiers, got.modifiers) << e.position;
        EXPECT_EQ(e.flags, got.flags) << e.position;
        // A negative item and a missing text must go together, as at positions 3, 7 and 11.
        EXPECT_EQ(e.item < 0, got.text == nullptr) << e.position;
    }
}

} // namespace
