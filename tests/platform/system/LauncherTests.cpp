/*
 * Checks which URLs, documents and applications may be launched, and the exact argument list each
 * launch uses. The fixture's recorder collects those lists in runs, and the tests compare them
 * word for word. Refused input must return an error and leave runs empty. Documents are passed on
 * as file URLs made from references, so the tests first create the files they open.
 */
#include "platform/system/Launcher.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>

#include "support/LaunchRecorder.h"
#include "support/ScratchFolder.h"

namespace {

using namespace Native;

class NativeLauncher : public ::testing::Test {
protected:
    LaunchRecorder recorder;
    // Bound to a member of recorder, so it has to be declared after recorder: members are
    // initialised in the order of declaration.
    std::vector<std::vector<std::string>>& runs = recorder.runs;
};

TEST_F(NativeLauncher, OnlyFileAndHttpsURLsAreOpened)
{
    struct Case {
        const char* url;
        bool openable;
    };
    const Case cases[] = {
        {"https://example.com/help?a=1#b", true},
        {"HTTPS://example.com", true},
        {"file:///tmp/a%20b.txt", true},
        {"http://example.com", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--option", false},
        {"file:relative", false},
        {"--help", false},
        {"https://ex\xC3\xA4mple.com", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(IsOpenableURL(c.url), c.openable);
        // Emptied for each case, so the checks below see only what this URL caused.
        runs.clear();
        EXPECT_EQ(OpenURL(c.url), c.openable ? 0 : kErrParam);
        if (c.openable) {
            ASSERT_EQ(runs.size(), 1u);
            EXPECT_EQ(runs[0], (std::vector<std::string>{"xdg-open", c.url}));
        } else {
            EXPECT_TRUE(runs.empty());
        }
    }
}

TEST_F(NativeLauncher, DocumentsWithSpacesAndAccentsGoAsOneURLArgument)
{
    ScratchFolder dir;
    // The semicolon, spaces and $(x) would mean something to a shell; here they must arrive as
    // part of the name.
    const std::string docPath = dir / "my pl\xC3\xA4ne; $(x).orx";
    std::ofstream(docPath) << "x";
    const std::string appPath = dir / "viewer app";
    std::ofstream(appPath) << "#!/bin/sh\n";
    // The execute permission is what lets this file serve as an application. The document has none
    // and is refused as one below.
    ASSERT_EQ(chmod(appPath.c_str(), 0755), 0);
    FileRef doc, app;
    ASSERT_EQ(MakeRef(docPath, doc), 0);
    ASSERT_EQ(MakeRef(appPath, app), 0);

    const std::string url = FileURL(doc);
    ASSERT_EQ(OpenWithApplication({url}, app), 0);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], (std::vector<std::string>{appPath, url}));
    EXPECT_EQ(PercentDecoded(url), "file://" + docPath);
    EXPECT_TRUE(IsOpenableURL(url));

    const std::string desktopPath = dir / "viewer.desktop";
    std::ofstream(desktopPath) << "[Desktop Entry]\n";
    FileRef desktop;
    ASSERT_EQ(MakeRef(desktopPath, desktop), 0);
    // A .desktop file goes through "gio launch" and needs no execute permission, as it was written
    // without one.
    ASSERT_EQ(OpenWithApplication({url}, desktop), 0);
    EXPECT_EQ(runs.back(), (std::vector<std::string>{"gio", "launch", desktopPath, url}));

    runs.clear();
    EXPECT_EQ(OpenWithApplication({docPath}, app), kErrParam); // a plain path is no URL
    // OpenURL accepts https, but documents for an application have to be file URLs.
    EXPECT_EQ(OpenWithApplication({"https://example.com/"}, app), kErrParam);
    EXPECT_EQ(OpenWithApplication({url}, doc), kErrAccessDenied); // not executable
    EXPECT_TRUE(runs.empty());
}

TEST_F(NativeLauncher, RevealOpensTheHoldingFolder)
{
    ScratchFolder dir;
    std::ofstream(dir / "shown.png") << "x";
    FileRef ref;
    ASSERT_EQ(MakeRef(dir / "shown.png", ref), 0);
    ASSERT_EQ(RevealEntry(ref), 0);
    ASSERT_EQ(runs.size(), 1u);
    // The command names the folder and not the file, so the entry itself is never opened.
    EXPECT_EQ(runs[0], (std::vector<std::string>{"xdg-open", "file://" + dir.Path()}));
    EXPECT_EQ(RevealEntry(FileRef{}), kErrNotFound);
}

} // namespace
