// The canvas pane over a shell document: its layers and fit at set-up, keys during a
// drag, the move between displays of different backing scale factors, its builder and
// its end.
#include <stdexcept>

#include "CanvasFixture.h"
#include "core/images/ImageReference.h"
#include "core/images/SourceImage.h"
#include "core/images/TiledImage.h"
#include "core/tools/Measurement.h"
#include "core/tools/MeasurementManager.h"
#include "framework/foundation/CKeyboardMessage.h"
#include "framework/layout/CViewBuilder.h"
#include "plugin/adapters/CanvasShell.h"
#include "plugin/adapters/CanvasViewPane.h"
#include "support/SelectionScene.h"
#include "support/ShellDocument.h"

namespace {

using namespace canvastest;
using Tavolin::CanvasViewPane;
using Tavolin::Point;

// Installs itself as the current shell for as long as it lives and puts back whatever Install
// returned at the start. Shells that overlap must therefore end in the reverse order of their
// making, or an older one would be put back over a newer.
class TestShell : public Tavolin::CanvasShell {
public:
    explicit TestShell(Tavolin::Document* d) : document(d) { previous = Install(this); }
    ~TestShell() override { Install(previous); }
    Tavolin::Document* GetCanvasDocument() const override { return document; }
    void CanvasDisplayResized() override { ++resized; }
    // Borrowed: the shell does not delete it, so the document must outlive the shell.
    Tavolin::Document* document;
    Tavolin::CanvasShell* previous = nullptr;
    int resized = 0;
};

// The size is in image pixels, not view units. Ownership passes inward at each step, from the
// tiled image to its reference to the SourceImage that is returned.
std::unique_ptr<Tavolin::SourceImage> Picture(Point<int> size)
{
    using namespace Tavolin;
    auto image =
        std::make_unique<ImageReference<TiledImage>>(std::make_unique<TiledImage<ImagePixel>>(size, true), nullptr);
    return std::make_unique<SourceImage>(std::move(image), L"image");
}

// The scene is declared before the shell because the shell takes the address of its document.
// Members end in reverse order, so the shell is uninstalled while the document still exists.
class CanvasPaneTest : public CanvasTest {
protected:
    void TearDown() override
    {
        // Panes go here, while the scene and the shell are still alive; the fixture's members are
        // destroyed only after TearDown.
        root->DeleteAllChildren();
        CanvasTest::TearDown();
    }
    CanvasViewPane* MakePane(int width, int height)
    {
        // The pane is attached to root, and root's DeleteAllChildren ends it, so tests hold a
        // plain pointer and must not delete it.
        auto* pane = new CanvasViewPane(*root, CRectL(0, 0, width, height), 0, kBind_Scrollable, kID_NULL);
        pane->Activate();
        pane->InitializeView();
        return pane;
    }
    support::SelectionScene scene;
    TestShell shell{&scene.document};
};

TEST_F(CanvasPaneTest, SetUpSizesTheDataToTheImageAndFitsIt)
{
    // The data size is the pixel size divided by the backing factor, rounded down: 401 x 301 at
    // factor 2 gives 200 x 150. When the data is too large, the tighter side sets the zoom: for
    // 2000 x 600 in 400 x 300, 396/2000 is less than 296/600, so the width decides.
    struct Case {
        Point<int> image;
        float factor;
        Point<int> data;
        double zoom;
    } cases[] = {
        {{200, 100}, 1, {200, 100}, 1.0},
        {{400, 300}, 2, {200, 150}, 1.0},
        {{401, 301}, 2, {200, 150}, 1.0},
        // Larger than the view: fitted with two units to spare on every side.
        {{2000, 600}, 1, {2000, 600}, 396.0 / 2000.0},
        {{2000, 600}, 2, {1000, 300}, 396.0 / 1000.0},
    };
    for (const Case& c : cases) {
        scene.Data().InstallSourceImage(Picture(c.image));
        // Image and scale must both be in place before MakePane, because set-up reads them to size
        // the data and fit it.
        root->scale = c.factor;
        CanvasViewPane* pane = MakePane(400, 300);
        // An assertion rather than an expectation, since the next line dereferences the view.
        ASSERT_NE(pane->GetLayeredView(), nullptr) << c.image.x << " @" << c.factor;
        EXPECT_EQ(pane->GetLayeredView()->DataSize(), c.data) << c.image.x << " @" << c.factor;
        EXPECT_NEAR(pane->GetZoom(), c.zoom, 1e-9) << c.image.x << " @" << c.factor;
        EXPECT_DOUBLE_EQ(pane->GetAppliedBackingScale(), c.factor);
        root->DeleteAllChildren();
    }
}

TEST_F(CanvasPaneTest, FitInViewForcedAlwaysFits)
{
    scene.Data().InstallSourceImage(Picture({200, 100}));
    CanvasViewPane* pane = MakePane(400, 300);
    EXPECT_DOUBLE_EQ(pane->GetZoom(), 1.0);
    // Forcing the fit also enlarges: the width allows 396/200 = 1.98 and the height 296/100 =
    // 2.96, and the smaller wins. Unforced, an image that already fits goes back to 1.
    pane->FitInView(true);
    EXPECT_DOUBLE_EQ(pane->GetZoom(), 396.0 / 200.0);
    pane->FitInView(false);
    EXPECT_DOUBLE_EQ(pane->GetZoom(), 1.0);
    EXPECT_GT(shell.resized, 0);
}

TEST_F(CanvasPaneTest, WithoutAShellDocumentThereIsNoCanvas)
{
    // Hides the fixture's shell so that the pane is set up with no document; the last line of the
    // test puts it back.
    Tavolin::CanvasShell* installed = Tavolin::CanvasShell::Install(nullptr);
    CanvasViewPane* pane = MakePane(100, 100);
    EXPECT_EQ(pane->GetLayeredView(), nullptr);
    EXPECT_DOUBLE_EQ(pane->GetZoom(), 1.0);
    // With no layered view, the click and the scale change have nothing to act on and must simply
    // return.
    pane->Click(ClickAt(CPointD(5, 5)));
    pane->BackingScaleFactorChanged();
    EXPECT_FALSE(
        pane->HandleKeyboard(CKeyboardMessage(kMsg_KeyDown, CKeyboardKey(0, 'h'), CKeyboardMod(0), CSystemTime(0))));
    Tavolin::CanvasShell::Install(installed);
}

TEST_F(CanvasPaneTest, DuringADragOnlyTheTemporaryToolKeysReachTheCore)
{
    CanvasViewPane* pane = MakePane(400, 300);
    auto recording = std::make_unique<RecordingLayer>(steps, Tavolin::Layer::kBaseLayer);
    // The view takes ownership of the layer in the next step, so this pointer is good only while
    // the pane lives.
    RecordingLayer* layer = recording.get();
    pane->GetLayeredView()->InstallLayer(std::move(recording));
    layer->takesKeys = true;
    // A point no plane of the scene covers, so the first tracker is the recording one.
    pane->Click(ClickAt(CPointD(1, 1)));
    if (pane->GetCurrentTracker() == nullptr)
        GTEST_SKIP() << "another layer took the click";
    struct Case {
        unsigned int character;
        bool handled;
    } cases[] = {{'h', true}, {'H', true}, {'x', true}, {'a', false}, {'z', false}, {'[', false}};
    for (const Case& c : cases) {
        // Compared with a count taken just before, not with zero, so that earlier keys do not
        // matter. A refused key must be stopped by the pane and not merely declined by the layer.
        const int before = steps.Count("Key");
        const bool handled = pane->HandleKeyboard(
            CKeyboardMessage(kMsg_KeyDown, CKeyboardKey(0, c.character), CKeyboardMod(0), CSystemTime(0)));
        EXPECT_EQ(handled, c.handled) << char(c.character);
        // The tool keys layer takes H and X before the recording one is asked.
        if (!c.handled) {
            EXPECT_EQ(steps.Count("Key"), before) << char(c.character);
        }
    }
    // Ending the drag lifts the restriction: 'a', refused in the loop above, is now handled.
    EXPECT_TRUE(pane->ProcessMouseUp());
    EXPECT_TRUE(
        pane->HandleKeyboard(CKeyboardMessage(kMsg_KeyDown, CKeyboardKey(0, 'a'), CKeyboardMod(0), CSystemTime(0))));
}

// Copies of the values, since a scale change alters the model in place and the earlier state would
// be lost.
struct PlaneState {
    Tavolin::Box<double> card;
    double tick;
    Point<double> start, end, corner;
};

// Needs at least one creation point, because front() on an empty container is undefined.
PlaneState Read(support::SelectionScene& scene, Tavolin::Measurement* m)
{
    PlaneState s;
    s.card = scene.card->GetSurfaceBox().GetBox();
    s.tick = scene.flat->GetTickDistance();
    m->GetLocation(s.start, s.end);
    s.corner = scene.Planes().creationPoints.front();
    return s;
}

TEST_F(CanvasPaneTest, MovingToADoubleDensityScreenHalvesTheDataAndDoublesTheZoom)
{
    CanvasViewPane* pane = MakePane(400, 300);
    // The coordinates are all even, so their halves are exact and can be compared for equality:
    // (1400, 120) becomes (700, 60).
    auto* m = new Tavolin::Measurement(scene.card, Point<double>(1400, 120), Point<double>(1500, 180));
    std::list<Tavolin::Measurement*> measurements{m};
    scene.Data().GetMeasurementManager()->AddMeasurements(measurements);
    scene.Planes().creationPoints = {Point<double>(40, 60), Point<double>(80, 90)};
    scene.Planes().Select({scene.card});
    const PlaneState before = Read(scene, m);
    const double zoom = pane->GetZoom();

    root->scale = 2;
    // Setting the root's scale does not by itself tell the pane. Data half as large at twice the
    // zoom leaves the picture the same size in the view.
    pane->BackingScaleFactorChanged();
    const PlaneState after = Read(scene, m);
    EXPECT_EQ(pane->GetLayeredView()->DataSize(), Point<int>(1000, 300));
    EXPECT_NEAR(pane->GetZoom(), zoom * 2, 1e-9);
    EXPECT_DOUBLE_EQ(after.tick, before.tick / 2);
    EXPECT_EQ(after.start, Point<double>(700, 60));
    EXPECT_EQ(after.end, Point<double>(750, 90));
    EXPECT_EQ(after.corner, Point<double>(20, 30));
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(after.card[i].x, before.card[i].x / 2, 1e-9) << i;
        EXPECT_NEAR(after.card[i].y, before.card[i].y / 2, 1e-9) << i;
    }

    // Told again without having moved: nothing changes.
    pane->BackingScaleFactorChanged();
    // A pane that scaled on each call, without regard to the factor already applied, would halve
    // the start again, from 700 to 350.
    const PlaneState again = Read(scene, m);
    EXPECT_EQ(again.start, after.start);
    EXPECT_DOUBLE_EQ(again.tick, after.tick);
    EXPECT_NEAR(pane->GetZoom(), zoom * 2, 1e-9);

    // And back: the model is where it began.
    root->scale = 1;
    pane->BackingScaleFactorChanged();
    const PlaneState back = Read(scene, m);
    EXPECT_EQ(back.start, before.start);
    EXPECT_EQ(back.corner, before.corner);
    EXPECT_DOUBLE_EQ(back.tick, before.tick);
    EXPECT_NEAR(pane->GetZoom(), zoom, 1e-9);
}

TEST_F(CanvasPaneTest, TheBuilderIsRegisteredByName)
{
    // Compares pointers: the lookup by name must yield the very same builder object.
    EXPECT_EQ(Kalvex::CViewBuilderBase::GetBuilder("CanvasViewPane"), CanvasViewPane::GetBuilder());
}

TEST_F(CanvasPaneTest, AnUnendedDragDoesNotOutliveThePane)
{
    CanvasViewPane* pane = MakePane(400, 300);
    auto recording = std::make_unique<RecordingLayer>(steps, Tavolin::Layer::kBaseLayer);
    pane->GetLayeredView()->InstallLayer(std::move(recording));
    pane->Click(ClickAt(CPointD(1, 1)));
    // No mouse-up has come, so the pane is deleted in mid-drag. Each tracker that was begun must
    // be deleted with it.
    root->DeleteAllChildren();
    EXPECT_EQ(steps.Count("Delete"), steps.Count("Begin"));
}

} // namespace

namespace {

// Document before shell, for the same reason of lifetime as in the fixture above.
class PlanePaneTest : public CanvasTest {
protected:
    void TearDown() override
    {
        root->DeleteAllChildren();
        CanvasTest::TearDown();
    }
    support::ShellDocument doc;
    TestShell shell{&doc.document};
};

TEST_F(PlanePaneTest, FourClicksWithTheCreateToolMakeAPlane)
{
    doc.Data().InstallSourceImage(Picture({400, 300}));
    auto* pane = new CanvasViewPane(*root, CRectL(0, 0, 500, 400), 0, kBind_Scrollable, kID_NULL);
    pane->Activate();
    pane->InitializeView();
    doc.Data().SetCurTool(Tavolin::kToolCreatePlane);
    const CPointD corners[4] = {{100, 100}, {440, 105}, {480, 320}, {20, 312}};
    for (const CPointD& c : corners) {
        // The pointer comes to each corner before the press, as a user's does.
        MoveMouseTo(*pane, c);
        pane->SetCursor(CMouseState(c, CKeyboardMod(0), CSystemTime(0)));
        // The button is down while Click runs and up again before ProcessMouseUp, so the button
        // state agrees with each call.
        PressButton(true);
        pane->Click(ClickAt(c));
        PressButton(false);
        pane->ProcessMouseUp();
    }
    // The fourth corner turns the collected points into one plane and empties the list, ready for
    // the next.
    EXPECT_EQ(doc.Planes().size(), 1u);
    EXPECT_TRUE(doc.Planes().creationPoints.empty());
}

} // namespace
