// Help texts go to the process's help line, with the view they belong to.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/controls/native/CTip.h"
#include "framework/ui/ViewFixture.h"
#include "platform/ui/Application.h"

namespace {

using namespace Kalvex;
using namespace viewtest;

// Checks the help line from the receiving end: HelpProcess overrides ChangeHelpText and records
// text and view in two vectors that grow together, so a test reads what was sent, in order. The
// fixture opens a 200 by 100 root, and the tests either move the mouse over it or set the current
// help tip directly. Computed is a pane that supplies its text only when asked through
// CalcHelpText.
class HelpProcess : public CProcess {
public:
    HelpProcess() : CProcess(false) {}
    void ChangeHelpText(const CString& text, CView* view) override
    {
        texts.push_back(text.GetUTF8String());
        views.push_back(view);
    }
    std::vector<std::string> texts;
    std::vector<CView*> views;
};

struct Computed : CPane {
    using CPane::CPane;
    void CalcHelpText(CTip&, CString& text) override { text = "computed"; }
};

class HelpTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Native::Application::UseHeadless();
        process = std::make_unique<HelpProcess>();
        CView::InitializeClass();
        root = std::make_unique<TestContext>(CRectL(0, 0, 200, 100));
        root->Open();
    }
    void TearDown() override
    {
        // A help tip that dies while current still sends an empty text, so the current tip is
        // cleared first and the process outlives the root and its views.
        CTip::ClearCurrentHelpText();
        CView::ClearMouseView();
        root.reset();
        process.reset();
    }
    std::unique_ptr<HelpProcess> process;
    std::unique_ptr<TestContext> root;
};

TEST_F(HelpTextTest, HoverSendsTheTextForTheViewsStateAndClearsItElsewhere)
{
    auto* pane = new CPane(*root, CRectL(10, 10, 60, 60), 0, 0, kID_NULL);
    pane->AddTip("while able", CTip::kHelpEnabled);
    pane->AddTip("any state", CTip::kHelp);
    // Both tips fit an able pane, and the one for the enabled state wins.
    root->MouseInView(CMouseState(CPointD(20, 20), CKeyboardMod(), CSystemTime(0)));
    ASSERT_EQ(process->texts, std::vector<std::string>{"while able"});
    EXPECT_EQ(process->views.back(), pane);
    root->MouseInView(CMouseState(CPointD(21, 21), CKeyboardMod(), CSystemTime(0)));
    EXPECT_EQ(process->texts.size(), 1u); // the same help tip: nothing new
    // (150, 50) lies outside the pane's 10 to 60 square: one empty text goes out, with a null
    // view.
    root->MouseInView(CMouseState(CPointD(150, 50), CKeyboardMod(), CSystemTime(0)));
    ASSERT_EQ(process->texts.size(), 2u);
    EXPECT_EQ(process->texts.back(), "");
    EXPECT_EQ(process->views.back(), nullptr);
    // Disabling rules out the kHelpEnabled tip, which leaves the kHelp one.
    pane->Disable();
    CView::SetMouseView(pane, CMouseState());
    pane->SetHelpText(CMouseState());
    EXPECT_EQ(process->texts.back(), "any state");
}

TEST_F(HelpTextTest, EmptyTextIsAskedOfTheViewAndADyingHelpTipEmptiesTheLine)
{
    auto* pane = new Computed(*root, CRectL(10, 10, 60, 60), 0, 0, kID_NULL);
    pane->AddTip("", CTip::kHelp);
    CTip::SetCurrentHelpText(pane->FindTip(CTip::kHelp, CTip::kHelp));
    ASSERT_EQ(process->texts.back(), "computed");
    // The pane takes its tips with it, the current one included.
    delete pane;
    EXPECT_EQ(CTip::GetCurrentHelpText(), nullptr);
    EXPECT_EQ(process->texts.back(), "");
    EXPECT_EQ(process->views.back(), nullptr);
}

} // namespace
