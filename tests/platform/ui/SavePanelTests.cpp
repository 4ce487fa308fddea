#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/SavePanel.h"

namespace {

class SavePanelHeadless : public ::testing::Test {
protected:
    void SetUp() override
    {
        Native::Application::UseHeadless();
        Native::SavePanel::ClearAnswers();
        dir = std::filesystem::temp_directory_path() / ("orth-savepanel-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override
    {
        Native::SavePanel::ClearAnswers();
        Native::Alert::SetResponder({});
        ::unsetenv("ORTHELION_EVENT_SCRIPT");
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};

TEST_F(SavePanelHeadless, WithoutAnswersThePanelCancels)
{
    Native::SavePanel panel;
    panel.SetNameFieldStringValue(u"Untitled.dxf");
    EXPECT_EQ(panel.RunModal(), Native::kSavePanelCancel);
}

TEST_F(SavePanelHeadless, QueuedAnswersChooseTheFolderAndName)
{
    Native::SavePanel::QueueAnswer({true, (dir / "plan.dxf").string()});
    Native::SavePanel::QueueAnswer({false, {}});
    Native::SavePanel panel;
    bool ran = false;
    panel.PerformWhenRunning([&](Native::SavePanel& p) { ran = p.NameFieldStringValue() == u"x"; });
    panel.SetNameFieldStringValue(u"x");
    ASSERT_EQ(panel.RunModal(), Native::kSavePanelOK);
    EXPECT_TRUE(ran);
    EXPECT_EQ(panel.Directory(), dir.string());
    EXPECT_EQ(panel.NameFieldStringValue(), u"plan.dxf");
    EXPECT_EQ(panel.Path(), (dir / "plan.dxf").string());
    EXPECT_EQ(panel.RunModal(), Native::kSavePanelCancel);
}

TEST_F(SavePanelHeadless, TheEventScriptsSavePanelLinesAnswerInTurn)
{
    const std::filesystem::path script = dir / "script.txt";
    std::ofstream(script) << "click 10 10\nsave-panel save " << (dir / "a.3ds").string()
                          << "\nkey a\nsave-panel cancel\n";
    ::setenv("ORTHELION_EVENT_SCRIPT", script.c_str(), 1);
    Native::SavePanel first;
    ASSERT_EQ(first.RunModal(), Native::kSavePanelOK);
    EXPECT_EQ(first.Path(), (dir / "a.3ds").string());
    Native::SavePanel second;
    EXPECT_EQ(second.RunModal(), Native::kSavePanelCancel);
    Native::SavePanel third;
    EXPECT_EQ(third.RunModal(), Native::kSavePanelCancel);
}

TEST_F(SavePanelHeadless, AnExistingFileIsReplacedOnlyWhenTheUserAgrees)
{
    std::ofstream(dir / "old.dxf") << "old";
    int asked = 0;
    std::u16string question;
    Native::Alert::SetResponder([&](const Native::Alert& alert) {
        ++asked;
        question = alert.MessageText();
        // Cancel the first time, Replace the second.
        return asked == 1 ? Native::kAlertSecondButtonReturn : Native::kAlertFirstButtonReturn;
    });
    Native::SavePanel::QueueAnswer({true, (dir / "old.dxf").string()});
    Native::SavePanel::QueueAnswer({true, (dir / "old.dxf").string()});
    Native::SavePanel panel;
    EXPECT_EQ(panel.RunModal(), Native::kSavePanelOK);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(question, u"\u201Cold.dxf\u201D already exists. Do you want to replace it?");

    // Declined with nothing more to answer: cancelled. A new name asks nothing.
    asked = 0;
    Native::Alert::SetResponder([&](const Native::Alert&) {
        ++asked;
        return Native::kAlertSecondButtonReturn;
    });
    Native::SavePanel::QueueAnswer({true, (dir / "old.dxf").string()});
    Native::SavePanel declined;
    EXPECT_EQ(declined.RunModal(), Native::kSavePanelCancel);
    Native::SavePanel::QueueAnswer({true, (dir / "new.dxf").string()});
    Native::SavePanel fresh;
    EXPECT_EQ(fresh.RunModal(), Native::kSavePanelOK);
    EXPECT_EQ(asked, 1);
}

} // namespace
