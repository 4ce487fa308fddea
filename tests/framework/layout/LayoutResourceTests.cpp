// Layouts kept as 'LUMf' resources of a resource file made by the resource compiler,
// found by id and by name in the framework's own file.
#include <gtest/gtest.h>

#include <memory>

#include "../ui/ViewFixture.h"
#include "framework/foundation/KalvexStartup.h"
#include "framework/layout/CExpressView.h"
#include "framework/ui/CWindow.h"
#include "support/ResourceFixture.h"

using namespace Kalvex;
using namespace viewtest;

namespace {

class LayoutResourceTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        fixture.Write("framework.txt", "Kalvex");
        fixture.Write("panel.lumo",
                      "CPane(width: 60, height: 20) { CPane(width: 10, height: 10); CPane(width: 15, height: 5); }");
        fixture.Write("window.lumo",
                      "CWindow(window_style: kWin_Document, width: 140, height: 70, window_title: 'From a resource') {"
                      " CPane(width: 40, height: 40); }");
        fixture.CompileAndOpen("Klvx 0 \"Kalvex\" framework.txt\n"
                               "LUMf 300 \"Test Panel\" panel.lumo\n"
                               "LUMf 301 \"Test Window.lumo\" window.lumo\n");
        ClearResourceRefNum();
    }
    void TearDown() override
    {
        ClearResourceRefNum();
        ViewTest::TearDown();
    }
    TestSupport::ResourceFixture fixture{"layout-resources"};
};

} // namespace

TEST_F(LayoutResourceTest, APaneBuildsByIdAndByName)
{
    TestContext root(CRectL(0, 0, 300, 200));
    CExpressView ev;
    std::unique_ptr<CPane> byID(ev.MakePaneFromResourceID(300, root));
    ASSERT_TRUE(byID);
    EXPECT_EQ(byID->ChildCount(), 2u);
    std::unique_ptr<CPane> byName(ev.MakePaneFromResourceName("Test Panel", root));
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName->ChildCount(), 2u);
    EXPECT_EQ(ev.MeasurePaneFromResourceID(300, root), CPointL(60, 20));
    EXPECT_EQ(ev.MakePaneFromResourceID(399, root), nullptr);
    EXPECT_EQ(ev.MakePaneFromResourceName("Test Panels", root), nullptr);
    EXPECT_EQ(root.ChildCount(), 2u);
}

TEST_F(LayoutResourceTest, AWindowOpensFromItsResourceName)
{
    CWindow window(process.get(), kWin_Document, 0u, CWindowState(kMonitor_Main, CPointL(0, 0), CPointL(20, 20)),
                   kID_NULL, false);
    window.OpenFromResourceName("Test Window.lumo");
    EXPECT_TRUE(window.IsOpen());
    ASSERT_NE(window.GetOSWindow(), nullptr);
    EXPECT_EQ(window.ChildCount(), 1u);
    CString title;
    window.GetTitle(title);
    EXPECT_EQ(title.GetUTF8String(), "From a resource");
    window.Close();

    CExpressView ev;
    std::unique_ptr<CWindow> made(ev.MakeWindowFromResourceID(301));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetKind(), kWin_Document);
    EXPECT_EQ(ev.MakeWindowFromResourceName("No Such Window"), nullptr);
}
