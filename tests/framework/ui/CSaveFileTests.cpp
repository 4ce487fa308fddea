/*
 * Drives CSaveFile::SaveFile on the headless back end, where a responder function plays the user's
 * part. The fixture gives each test an existing folder and a responder that records the panel's
 * state before it confirms. The panel state lives in statics, so the responder has to be installed
 * before SaveFile is called and removed before the next test. The tests then compare what the
 * panel proposed with what SaveFile wrote back into its folder, name and exists arguments.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "framework/ui/CSaveFile.h"
#include "platform/ui/Application.h"
#include "platform/ui/SavePanel.h"

using namespace Kalvex;

namespace {

// Packs four characters with the first in the top byte: "3ds " gives 0x33647320. The array type
// accepts only literals of exactly four characters, so short extensions are padded with a space.
constexpr unsigned int Code(const char (&c)[5])
{
    return unsigned(std::uint8_t(c[0])) << 24 | unsigned(std::uint8_t(c[1])) << 16 | unsigned(std::uint8_t(c[2])) << 8
        | unsigned(std::uint8_t(c[3]));
}

class SaveFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        Native::Application::UseHeadless();
        // The process id keeps test processes running at the same time out of each other's folder.
        dir = std::filesystem::temp_directory_path() / ("orth-savefile-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override
    {
        // The responder holds references to a test's locals, which are gone by now, so it must not
        // survive into the next test.
        Native::SavePanel::SetResponder({});
        std::filesystem::remove_all(dir);
    }
    // What the panel showed when the user answered.
    struct Seen {
        // ConfirmProposal fills these by position, so their order must match its braced list.
        std::u16string name, title;
        std::size_t selection = 0;
        std::vector<std::string> allowed;
        bool hideable = true, navOpen = false, canCreate = false;
    };
    // The user keeps the proposed name and confirms, in the test's folder.
    void ConfirmProposal(Seen& seen)
    {
        // Keeps a reference to seen, which therefore has to outlive the SaveFile call.
        Native::SavePanel::SetResponder([&seen, this](Native::SavePanel& p) {
            seen = {p.NameFieldStringValue(),     p.Title(),
                    p.NameFieldSelection(),       p.AllowedFileTypes(),
                    p.CanSelectHiddenExtension(), CNavigator::sNavIsOpen,
                    p.CanCreateDirectories()};
            p.SetDirectory(dir.string());
            return Native::kSavePanelOK;
        });
    }
    std::filesystem::path dir;
};

TEST_F(SaveFile, TheTypesExtensionReplacesTheNamesWithTheBaseSelected)
{
    struct Case {
        const char* name;
        unsigned int ext;
        const char16_t* proposed;
        std::size_t selection;
    };
    // Only the last extension is replaced: "a.b.c" becomes "a.b.dxf" with the 3 characters of
    // "a.b" selected. An extension of 0 leaves the name as it is.
    const Case cases[] = {
        {"Untitled.dxf", Code("3ds "), u"Untitled.3ds", 8},
        {"plan", Code("3ds "), u"plan.3ds", 4},
        {"a.b.c", Code("dxf "), u"a.b.dxf", 3},
        {"keep.txt", 0, u"keep.txt", 4},
    };
    for (const Case& c : cases) {
        Seen seen;
        ConfirmProposal(seen);
        CSaveFile save(nullptr, 0u, Code("ORX3"));
        CFileType type(0, CFileType::kAnyCreator, c.ext);
        save.AddType(type);
        save.SetTitle(CString("$$$/Test/Title=Export 3ds"));
        CDirectory folder;
        CString name(c.name);
        // Starts true so that the false expected below proves SaveFile wrote it.
        bool exists = true;
        ASSERT_TRUE(save.SaveFile(type, folder, name, exists, nullptr, nullptr)) << c.name;
        EXPECT_EQ(seen.name, c.proposed) << c.name;
        EXPECT_EQ(seen.selection, c.selection) << c.name;
        EXPECT_EQ(seen.title, u"Export 3ds");
        EXPECT_TRUE(seen.navOpen);
        EXPECT_TRUE(seen.canCreate);
        EXPECT_FALSE(seen.hideable);
        EXPECT_FALSE(CNavigator::sNavIsOpen);
        EXPECT_EQ(name.GetUTF8String(), std::string(std::filesystem::path(std::u16string(c.proposed)).string()));
        EXPECT_EQ(std::filesystem::path(folder.Path().GetUTF8String()), dir);
        EXPECT_FALSE(exists);
    }
}

TEST_F(SaveFile, ASetupProcedureOrNoTypesAllowEveryType)
{
    Seen seen;
    ConfirmProposal(seen);
    CFileType dxf(0, CFileType::kAnyCreator, Code("dxf "));
    {
        CSaveFile save(nullptr, 0u, 0);
        save.AddType(dxf);
        CDirectory folder;
        CString name("x");
        bool exists = false;
        ASSERT_TRUE(save.SaveFile(dxf, folder, name, exists, nullptr, nullptr));
        EXPECT_EQ(seen.allowed, std::vector<std::string>{"dxf"});
    }
    // The first pass has a type and a setup procedure, the second has neither. Both must replace
    // the "dxf" that seen still holds from the block above.
    for (bool withSetup : {true, false}) {
        CSaveFile save(nullptr, 0u, 0);
        if (withSetup)
            save.AddType(dxf);
        int setups = 0;
        CDirectory folder;
        CString name("x");
        bool exists = false;
        // Captures nothing; the counter arrives through the user data pointer.
        const CSaveFile::SetupProc count = [](Native::SavePanel*, void* n) { ++*static_cast<int*>(n); };
        ASSERT_TRUE(save.SaveFile(dxf, folder, name, exists, withSetup ? count : nullptr, &setups));
        EXPECT_TRUE(seen.allowed.empty()) << withSetup;
        EXPECT_EQ(setups, withSetup ? 1 : 0);
    }
}

TEST_F(SaveFile, CancelAndAFolderThatIsNotThereAnswerFalse)
{
    CFileType dxf(0, CFileType::kAnyCreator, Code("dxf "));
    for (int answer : {0, 1}) {
        Native::SavePanel::SetResponder([&](Native::SavePanel& p) {
            // Nothing creates this subfolder, so even a confirmed answer has to fail.
            p.SetDirectory((dir / "missing").string());
            return answer;
        });
        CSaveFile save(nullptr, 0u, 0);
        CDirectory folder;
        CString name("Untitled.dxf");
        bool exists = false;
        EXPECT_FALSE(save.SaveFile(dxf, folder, name, exists, nullptr, nullptr)) << answer;
        // A failed call leaves the caller's name untouched.
        EXPECT_EQ(name.GetUTF8String(), "Untitled.dxf");
        EXPECT_FALSE(CNavigator::sNavIsOpen);
    }
}

} // namespace
