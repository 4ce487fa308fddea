// The free functions around window making: owners with and without a process,
// window class names and signatures, fixed ids, pane swapping and theme buttons.
#include <gtest/gtest.h>

#include <memory>

#include "../ui/ViewFixture.h"
#include "framework/controls/drawn/CButtonGraphic.h"
#include "framework/layout/LumoWindowFunctions.h"
#include "framework/ui/CSystemAlert.h"
#include "framework/ui/CWindow.h"

using namespace Kalvex;
using namespace viewtest;

namespace {

unsigned int Code(const char (&c)[5])
{
    return (unsigned(c[0]) << 24) | (unsigned(c[1]) << 16) | (unsigned(c[2]) << 8) | unsigned(c[3]);
}

} // namespace

TEST(WindowFunctions, WithoutAProcessOwnersAreNoneAndNamesAreTheFrameworksOwn)
{
    ASSERT_EQ(CProcess::Get(), nullptr);
    EXPECT_EQ(GetWindowOwner(), nullptr);
    EXPECT_EQ(GetFloaterOwner(), nullptr);
    EXPECT_EQ(GetDocumentOwner(), nullptr);
    EXPECT_EQ(GetAppModalOwner(), nullptr);
    EXPECT_EQ(GetDocModalOwner(), nullptr);
    const struct {
        int windowClass;
        const char* name;
    } names[] = {{2, "Kalvex_ModalClass"},   {3, "Kalvex_FloatingClass"}, {4, "Kalvex_PopupClass"},
                 {5, "Kalvex_LayeredClass"}, {6, "Kalvex_MDIFrameClass"}, {7, "Kalvex_MDIChildClass"},
                 {8, "Kalvex_ChildClass"},   {0, "Kalvex_WindowClass"},   {42, "Kalvex_WindowClass"}};
    for (const auto& n : names)
        EXPECT_EQ(WindowClassToName(n.windowClass).GetUTF8String(), n.name);
    const struct {
        int signature;
        unsigned int code;
    } codes[] = {{0, Code("Kwin")}, {1, Code("Kmvw")}, {2, Code("Kctl")},
                 {3, Code("Kpop")}, {4, Code("Kcbx")}, {9, Code("Kwin")}};
    for (const auto& c : codes)
        EXPECT_EQ(WindowSignature(c.signature), c.code) << c.signature;
}

class WindowFunctionsTest : public ViewTest {};

TEST_F(WindowFunctionsTest, OwnersAreTheProcesssAnswers)
{
    EXPECT_EQ(GetWindowOwner(), process->DefaultWindowOwner());
    EXPECT_EQ(GetFloaterOwner(), process->DefaultFloaterOwner());
    EXPECT_EQ(GetDocumentOwner(), process->DefaultDocumentOwner());
    EXPECT_EQ(GetAppModalOwner(), process.get());
    EXPECT_EQ(GetDocModalOwner(), process.get());
    EXPECT_EQ(WindowClassToName(3).GetUTF8String(), process->GetWindowClassName(3).GetUTF8String());
    EXPECT_EQ(WindowSignature(1), process->GetWindowSignature(1));
}

TEST_F(WindowFunctionsTest, OneCallFormsMakeAndMeasure)
{
    std::unique_ptr<CWindow> window(MakeWindow("CWindow(width: 80, height: 60) { CPane(width: 10, height: 10); }"));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->GetOwner(), process.get());
    EXPECT_EQ(MeasureLumoPane("CPane(width: 33, height: 22);", *window), CPointL(33, 22));
    std::unique_ptr<CPane> pane(MakeLumoPane("CPane(width: 5, height: 6);", *window));
    ASSERT_TRUE(pane);
    EXPECT_EQ(window->ChildCount(), 2u);
}

TEST_F(WindowFunctionsTest, SharedIdsCompareEqual)
{
    EXPECT_EQ(kAlert_Yes, kAlert_OK);
    EXPECT_EQ(kAlert_No, kAlert_Other);
    EXPECT_EQ(kMsg_PopupClosed, CObjID("Kalvex/Message/PopupClosed"));
    EXPECT_EQ(kID_CloseBox, CObjID("Kalvex/Window/CloseBox"));
}

TEST_F(WindowFunctionsTest, SwappingPanesExchangesTheirPlaces)
{
    TestContext root(CRectL(0, 0, 200, 100));
    CPane a(root, CRectL(0, 0, 10, 10), 0, 0, kID_NULL);
    CPane b(root, CRectL(50, 20, 80, 60), 0, 0, kID_NULL);
    CRectL ra, rb;
    a.GetEnclosureView(ra);
    b.GetEnclosureView(rb);
    SwapPaneLocations(a, b);
    CRectL na, nb;
    a.GetEnclosureView(na);
    b.GetEnclosureView(nb);
    EXPECT_EQ(na, rb);
    EXPECT_EQ(nb, ra);
    SwapPaneLocations(a, a);
    a.GetEnclosureView(na);
    EXPECT_EQ(na, rb);
}

TEST(WindowFunctions, ButtonStatesAndThemeButtonSpaces)
{
    const struct {
        bool able, active, pressed, rollover;
        int state;
    } states[] = {{true, true, true, false, 1},  {true, true, true, true, 1},    {true, true, false, true, 2},
                  {true, true, false, false, 0}, {true, false, true, true, 3},   {false, true, true, false, 4},
                  {false, false, true, true, 5}, {false, false, false, false, 5}};
    for (const auto& s : states)
        EXPECT_EQ(int(MakeButtonState(s.able, s.active, s.pressed, s.rollover)), s.state);
    const ThemeButtonDrawInfo info{1, 2, 3};
    const struct {
        int kind;
        CRectL inset, outset;
    } kinds[] = {{0, CRectL(14, 0, 14, 0), CRectL(6, 6, 6, 6)},
                 {1, CRectL(22, 0, 0, 0), CRectL()},
                 {2, CRectL(22, 0, 0, 0), CRectL()},
                 {5, CRectL(), CRectL(2, 2, 3, 4)},
                 {3, CRectL(), CRectL()}};
    for (const auto& k : kinds) {
        EXPECT_EQ(ThemeButtonInset(k.kind, info), k.inset) << k.kind;
        EXPECT_EQ(ThemeButtonOutset(k.kind, ThemeButtonDrawInfo()), k.outset) << k.kind;
    }
}
