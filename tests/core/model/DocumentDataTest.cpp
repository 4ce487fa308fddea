/*
 * Exercises the hub object that a Document owns: its settings, current tool, editing mode, source
 * image, centre of projection and nested transactions. Recorders register with the hub, the test
 * changes state, and the recorded messages are compared with the expected ones in number and
 * order. Several tests register a recorder only after the setup calls, so that broadcasts caused
 * by the setup do not count. One group of tests also makes a listener throw, to check how a
 * transaction behaves when a listener fails.
 */
#include "core/model/DocumentData.h"

#include "core/editing/CloneBrushModeManager.h"
#include "core/editing/MarqueeModeManager.h"
#include "core/editing/PaintBrushModeManager.h"
#include "core/editing/SurfaceSelection.h"
#include "core/images/ImageReference.h"
#include "core/images/SourceImage.h"
#include "core/model/Document.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceRelations.h"
#include "core/model/SurfaceRelationsProjectionData.h"
#include "core/model/Transaction.h"
#include "core/tools/SurfacesModeManager.h"
#include "support/FakeShellAccess.h"
#include "support/GeometryPrinters.h"
#include "support/PlaneBoxes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using namespace Tavolin;
using support::FakeShellAccess;
using support::MakeBox;

// M is the exact parameter type of the listener, often a const reference. What is stored is a
// plain copy, so heard stays usable after the message object itself is gone.
template <class M>
class Recorder : public Listener<M> {
public:
    void ListenToMessage(M message) override
    {
        // Recording comes before the callback, so a message whose callback throws still shows up
        // in heard. The failing-listener tests count on this order.
        heard.push_back(message);
        if (onMessage) {
            onMessage(message);
        }
    }
    std::vector<std::remove_cvref_t<M>> heard;
    // Optional hook that runs while the broadcast is under way. Tests use it to throw, or to look
    // at other state at that very moment.
    std::function<void(M)> onMessage;
};

// Reduces the messages to their setting codes, so a test can compare a whole sequence in one
// expectation.
std::vector<std::int32_t> Settings(Recorder<DocumentSettingMessage const&> const& r)
{
    std::vector<std::int32_t> out;
    for (DocumentSettingMessage const& m : r.heard) {
        out.push_back(m.setting);
    }
    return out;
}

std::unique_ptr<SourceImage> Image(int width, int height)
{
    return std::make_unique<SourceImage>(
        std::make_unique<ImageReference<TiledImage>>(kReference8Bit, Point<int>(width, height)), L"");
}

TEST(DocumentData, EachSettingBroadcastsOncePerRealChange)
{
    struct Case {
        void (DocumentData::*set)(bool);
        bool (DocumentData::*get)() const;
        bool initial;
        std::int32_t setting;
    };
    // The last three setters share code 5, so a listener cannot tell from the code alone which of
    // those flags changed.
    Case const cases[] = {
        {&DocumentData::SetShowEdges, &DocumentData::GetShowEdges, true, 0},
        {&DocumentData::SetShowMeasurements, &DocumentData::GetShowMeasurements, true, 1},
        {&DocumentData::SetCalcProjection, &DocumentData::GetCalcProjection, true, 4},
        {&DocumentData::SetWriteGrids, &DocumentData::GetWriteGrids, false, 5},
        {&DocumentData::SetReturn3DLayer, &DocumentData::GetReturn3DLayer, false, 5},
        {&DocumentData::SetWriteMeasurements, &DocumentData::GetWriteMeasurements, false, 5},
    };
    for (Case const& c : cases) {
        // A new document per row keeps a changed flag from leaking into the next row's check of
        // the initial value.
        Document doc;
        DocumentData& hub = *doc.GetDocumentData();
        Recorder<DocumentSettingMessage const&> settings;
        hub.RegisterForDocumentSettings(&settings);
        EXPECT_EQ((hub.*c.get)(), c.initial);
        (hub.*c.set)(c.initial);
        // Writing the value that is already there must stay silent.
        EXPECT_TRUE(settings.heard.empty()) << c.setting;
        (hub.*c.set)(!c.initial);
        (hub.*c.set)(!c.initial);
        EXPECT_EQ((hub.*c.get)(), !c.initial);
        // The setter ran twice with the same new value, yet one message is expected, because the
        // second call changes nothing.
        ASSERT_EQ(Settings(settings), std::vector<std::int32_t>{c.setting});
        EXPECT_EQ(settings.heard.front().document, &doc);
    }
}

TEST(DocumentData, SetCurToolDerivesTheEditingMode)
{
    struct Case {
        // An empty list means that the tool leaves the editing mode as it was. Even the unlisted
        // tool value 42 is announced as a tool but picks no mode.
        ToolID tool;
        std::vector<EditingMode> modes; // editing-mode broadcasts
    };
    // Each case starts from a fresh document with no tool selected.
    Case const cases[] = {
        {kToolEditPlane, {kEditingModePlanes}},
        {kToolCreatePlane, {kEditingModePlanes}},
        {kToolMarquee, {kEditingModeMarquee}},
        {kToolCloneStamp, {kEditingModeCloneStamp}},
        {kToolTransform, {kEditingModeMarquee}},
        {kToolHand, {}},
        {kToolZoom, {}},
        {kToolEyedropper, {}},
        {kToolBrush, {kEditingModeBrush}},
        {kToolMeasure, {kEditingModeMeasure}},
        {static_cast<ToolID>(42), {}},
    };
    for (Case const& c : cases) {
        Document doc;
        DocumentData& hub = *doc.GetDocumentData();
        Recorder<EditingMode const> modes;
        Recorder<ToolID const> tools;
        hub.RegisterForEditMode(&modes);
        hub.RegisterForCurrentTool(&tools);
        EXPECT_EQ(hub.GetCurTool(), kNoTool);
        hub.SetCurTool(c.tool);
        EXPECT_EQ(modes.heard, c.modes) << c.tool;
        EXPECT_EQ(tools.heard, std::vector<ToolID>{c.tool});
        // Tools that choose no mode leave the hub in the planes mode it started with.
        EXPECT_EQ(hub.GetEditingMode(), c.modes.empty() ? kEditingModePlanes : c.modes.front());
        hub.SetCurTool(c.tool);
        EXPECT_EQ(tools.heard.size(), 1u) << "the same tool again broadcasts nothing";
    }
}

TEST(DocumentData, SwitchingFromTheCloneStampReleasesItsPreviewAndKeepsTheMode)
{
    Document doc;
    DocumentData& hub = *doc.GetDocumentData();
    hub.SetCurTool(kToolCloneStamp);
    std::shared_ptr<PseudoClipboard> none;
    // The selection has to exist before the switch, otherwise there would be no preview to
    // release.
    hub.GetCloneBrushModeManager()->CreateNewSelection(
        SurfaceSelection(nullptr, nullptr, nullptr, Rect<double>(0, 0, 10, 10), none, true, true));
    Recorder<ClearBrushSelectionMessage const&> cleared;
    // Registered after the tool and the selection are in place, so the recorders hear only what
    // the switch to the hand tool causes.
    hub.GetCloneBrushModeManager()->RegisterForClearSelect(&cleared);
    Recorder<EditingMode const> modes;
    Recorder<ToolID const> tools;
    hub.RegisterForEditMode(&modes);
    hub.RegisterForCurrentTool(&tools);

    hub.SetCurTool(kToolHand);
    EXPECT_EQ(cleared.heard.size(), 1u);
    EXPECT_NE(hub.GetCloneBrushModeManager()->GetSelection(), nullptr) << "released, not reset";
    EXPECT_TRUE(modes.heard.empty());
    // The hand tool has no mode of its own, so the mode still names the clone stamp although the
    // current tool is now the hand.
    EXPECT_EQ(hub.GetEditingMode(), kEditingModeCloneStamp);
    EXPECT_EQ(tools.heard, std::vector<ToolID>{kToolHand});

    // Choosing the same tool again is no switch, so the release message is not sent a second time.
    hub.SetCurTool(kToolHand);
    EXPECT_EQ(cleared.heard.size(), 1u);
}

TEST(DocumentData, SetEditingModeBroadcastsEvenWithoutAChange)
{
    Document doc;
    Recorder<EditingMode const> modes;
    doc.GetDocumentData()->RegisterForEditMode(&modes);
    // Planes is already the mode of a new document. Unlike the boolean settings, this setter does
    // not compare with the old value first.
    doc.GetDocumentData()->SetEditingMode(kEditingModePlanes);
    EXPECT_EQ(modes.heard, std::vector<EditingMode>{kEditingModePlanes});
}

TEST(DocumentData, MultiPlaneAndClipOptionsFollowTheCurrentTool)
{
    Document doc;
    DocumentData& hub = *doc.GetDocumentData();
    Recorder<DocumentSettingMessage const&> settings;
    hub.RegisterForDocumentSettings(&settings);

    hub.SetCurTool(kToolEditPlane);
    // The plane tool has no edit options, so both calls are dropped: no message goes out and the
    // clone brush manager keeps true. The hub's own getter still answers false, since it answers
    // for the current tool.
    hub.SetDoMultiSurfaceSelection(false);
    hub.SetClipEditsToSurface(false);
    EXPECT_TRUE(settings.heard.empty());
    EXPECT_TRUE(hub.GetCloneBrushModeManager()->GetDoMultiSurfaceSelection());
    EXPECT_FALSE(hub.GetDoMultiSurfaceSelection());
    EXPECT_FALSE(hub.GetEditSettingsEnabled());

    hub.SetCurTool(kToolBrush);
    EXPECT_TRUE(hub.GetEditSettingsEnabled());
    hub.SetDoMultiSurfaceSelection(true); // unchanged, still announced
    hub.SetClipEditsToSurface(false);
    EXPECT_EQ(Settings(settings), (std::vector<std::int32_t>{2, 3}));
    // With the brush active, one call reaches both brush managers, while the marquee manager keeps
    // its own value.
    EXPECT_FALSE(hub.GetCloneBrushModeManager()->GetClipEditsToSurface());
    EXPECT_FALSE(hub.GetPaintBrushModeManager()->GetClipEditsToSurface());
    EXPECT_TRUE(hub.GetDoMultiSurfaceSelection());
    EXPECT_TRUE(hub.GetMarqueeModeManager()->GetClipEditsToSurface());

    hub.SetCurTool(kToolTransform);
    // The transform tool works through the marquee manager, so the same call now lands there.
    hub.SetClipEditsToSurface(false);
    EXPECT_FALSE(hub.GetMarqueeModeManager()->GetClipEditsToSurface());
    EXPECT_FALSE(hub.GetClipEditsToSurface());

    hub.SetCurTool(kToolZoom);
    // The brush left this option on, but the zoom tool has no such option and the hub reports
    // false.
    EXPECT_FALSE(hub.GetDoMultiSurfaceSelection());
}

// Registers one recorder for document messages before each test. The recorder is declared after
// the document and is therefore destroyed before it.
class TransactionTest : public ::testing::Test {
protected:
    void SetUp() override { doc.GetDocumentData()->RegisterForDocumentMessage(&messages); }

    std::vector<std::int32_t> Heard() const
    {
        std::vector<std::int32_t> out;
        for (DocumentMessage const& m : messages.heard) {
            out.push_back(m.message);
        }
        return out;
    }

    Document doc;
    Recorder<DocumentMessage const&> messages;
};

TEST_F(TransactionTest, OnlyTheOutermostBracketIsAnnounced)
{
    {
        // Opening the outer bracket sends 0. The two inner brackets raise and lower the depth
        // without a message, and only the end of the outer one sends 1 and then 2.
        Transaction const outer(&doc);
        EXPECT_EQ(Heard(), std::vector<std::int32_t>{0});
        {
            Transaction const middle(&doc);
            Transaction const inner(&doc);
        }
        EXPECT_EQ(Heard(), std::vector<std::int32_t>{0});
    }
    EXPECT_EQ(Heard(), (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_EQ(messages.heard.back().document, &doc);
}

TEST_F(TransactionTest, AFailingListenerOfTheClosingIsReportedAndTheDepthStillFalls)
{
    // The shell is not handed to the document or the transaction, yet it receives the error
    // report. It must therefore stay alive while the bracket closes.
    FakeShellAccess shell(2.0f);
    messages.onMessage = [](DocumentMessage const& m) {
        if (m.message == DocumentMessage::kEnd) {
            throw std::runtime_error("listener failed");
        }
    };
    // The closing messages are sent from the destructor, where an escaping exception would
    // normally end the program. The error is caught there and reported to the shell instead.
    EXPECT_NO_THROW({ Transaction const t(&doc); });
    EXPECT_EQ(shell.reported, std::vector<std::string>{"listener failed"});
    // Closed: 2 still went out, and a new bracket is announced again.
    EXPECT_EQ(Heard(), (std::vector<std::int32_t>{0, 1, 2}));
    messages.onMessage = nullptr;
    {
        Transaction const again(&doc);
    }
    EXPECT_EQ(Heard(), (std::vector<std::int32_t>{0, 1, 2, 0, 1, 2}));
}

TEST_F(TransactionTest, AFailingListenerOfTheOpeningLeavesNoBracketOpen)
{
    messages.onMessage = [](DocumentMessage const& m) {
        if (m.message == DocumentMessage::kBegin) {
            throw std::runtime_error("listener failed");
        }
    };
    // When a constructor throws, the destructor of that object does not run. The constructor must
    // therefore undo its own depth count, or the next bracket would look nested and stay silent.
    EXPECT_THROW({ Transaction const t(&doc); }, std::runtime_error);
    messages.onMessage = nullptr;
    {
        Transaction const t(&doc);
    }
    // The first 0 belongs to the failed opening, which was recorded before the throw. The
    // remaining 0, 1, 2 come from the complete second bracket.
    EXPECT_EQ(Heard(), (std::vector<std::int32_t>{0, 0, 1, 2}));
}

TEST(DocumentData, CentreOfProjectionIsTheImageCentreInThePlanesPresentUnits)
{
    struct Case {
        bool shell;
        std::optional<float> factor;
        double units; // plane units per image pixel
        bool image;
        Point<double> centre;
    };
    // The centre is half the image size times the units: 1000 x 600 at 0.5 gives (250, 150), and
    // at 1.0 gives (500, 300). Without an image or without a shell the fixed point (250, 250) is
    // used.
    Case const cases[] = {
        {true, 2.0f, 0.5, true, {250, 150}}, // planes in the dialog's points
        {true, 2.0f, 1.0, true, {500, 300}}, // the same planes in image pixels while written
        {true, 1.0f, 1.0, true, {500, 300}},  {true, std::nullopt, 1.0, true, {500, 300}}, // no dialog runs
        {true, 2.0f, 0.5, false, {250, 250}}, {false, std::nullopt, 1.0, true, {250, 250}}, // no filter object
    };
    for (Case const& c : cases) {
        Document doc;
        std::unique_ptr<FakeShellAccess> shell;
        if (c.shell) {
            shell = std::make_unique<FakeShellAccess>(c.factor);
        }
        if (c.image) {
            doc.GetDocumentData()->InstallSourceImage(Image(1000, 600));
        }
        doc.GetDocumentData()->SetUnitsPerImagePixel(c.units);
        EXPECT_EQ(doc.GetDocumentData()->GetCenterOfProjection(), c.centre) << c.units;
    }
}

TEST(DocumentData, InstallingAnEmptyImageLeavesNone)
{
    Document doc;
    doc.GetDocumentData()->InstallSourceImage(Image(10, 10));
    ASSERT_NE(doc.GetDocumentData()->GetSourceImage(), nullptr);
    doc.GetDocumentData()->InstallSourceImage(nullptr);
    EXPECT_EQ(doc.GetDocumentData()->GetSourceImage(), nullptr);
}

// Vanishing points whose orthocentre, (0, 300), is not the document's centre of
// projection (250, 250).
Point<double> const kV0{-1000, 0};
Point<double> const kV1{1000, 0};
// The height is picked as 1000 * 1000 / 300, which puts the crossing of the triangle's altitudes
// at y = 300.
Point<double> const kV2{0, 10000.0 / 3.0};

// Both groups are built from boxes that share the corner (0, 600). The caller states which
// vanishing points a and b stand for, and they must match va and vb.
std::unique_ptr<Surface> NewPlane(std::shared_ptr<SurfaceRelations> const& group, Surface* parent, Point<double> va,
                                  Point<double> vb, EVanishPoint a, EVanishPoint b)
{
    return std::make_unique<Surface>(MakeBox({0, 600}, va, vb, 0.2, a, b), group, parent, false);
}

TEST(DocumentData, TurningCalculateProjectionOffDropsEveryGroupsDataFirst)
{
    Document doc;
    DocumentData& hub = *doc.GetDocumentData();
    SurfacesModeManager& planes = *hub.GetSurfacesModeManager();
    auto makeGroup = [&] { return std::make_shared<SurfaceRelations>(&planes, &doc, 30, 30, true, nullptr); };

    // One group with its root enabled; another whose root has been removed
    // (disabled) while two children still show the three vanishing points.
    auto first = makeGroup();
    auto root1 = NewPlane(first, nullptr, kV0, kV1, kVP0, kVP1);
    auto wall1 = NewPlane(first, root1.get(), kV1, kV2, kVP1, kVP2);
    auto second = makeGroup();
    auto root2 = NewPlane(second, nullptr, kV0, kV1, kVP0, kVP1);
    auto ground2 = NewPlane(second, root2.get(), kV0, kV1, kVP0, kVP1);
    auto wall2 = NewPlane(second, root2.get(), kV1, kV2, kVP1, kVP2);
    // AddSurface takes the planes over from the unique pointers, so the address is saved
    // beforehand for the later removal.
    Surface* const removed = root2.get();
    for (auto* p : {&root1, &wall1, &root2, &ground2, &wall2}) {
        planes.AddSurface(*p);
    }
    planes.RemoveSurface(removed, false);
    // RemoveSurface with false takes the plane out without deleting it, so the test becomes its
    // owner. It is kept alive because two children were built with it as their parent.
    std::unique_ptr<Surface> const held(removed);
    // The list omits the group whose root is disabled. Code that walked only this list would miss
    // the second group, which is why the test keeps its own pointers to both.
    ASSERT_EQ(planes.GetRelations(false).size(), 1u);

    std::vector<SurfaceRelations*> const groups = {first.get(), second.get()};
    for (SurfaceRelations* g : groups) {
        ASSERT_EQ(g->GetProjectionType(), 3);
        // Shows that the centre really was computed from the vanishing points beforehand;
        // otherwise the final check for (250, 250) could pass without any data being dropped.
        EXPECT_NEAR(g->GetProjectionData().centre.y, 300, 1e-6);
    }

    std::vector<Point<double>> centres;
    Recorder<DocumentSettingMessage const&> settings;
    // Reads the centres inside the broadcast, not after it. If the hub sent the message before
    // dropping the data, the listener would still see (0, 300).
    settings.onMessage = [&](DocumentSettingMessage const& m) {
        if (m.setting == DocumentSettingMessage::kCalcProjection) {
            for (SurfaceRelations* g : groups) {
                centres.push_back(g->GetProjectionData().centre);
            }
        }
    };
    hub.RegisterForDocumentSettings(&settings);
    hub.SetCalcProjection(false);
    EXPECT_EQ(centres, (std::vector<Point<double>>{{250, 250}, {250, 250}}));
}

// The managers exist as soon as the constructor returns, so callers need no further setup call.
// The source image and the selection matte, by contrast, start out as null.
TEST(Document, TheHubIsCompleteWhenTheDocumentIsMade)
{
    Document const doc;
    DocumentData const& hub = *doc.GetDocumentData();
    EXPECT_NE(hub.GetSurfacesModeManager(), nullptr);
    EXPECT_NE(hub.GetMultiUndoer(), nullptr);
    EXPECT_NE(hub.GetMarqueeModeManager(), nullptr);
    EXPECT_NE(hub.GetCloneBrushModeManager(), nullptr);
    EXPECT_NE(hub.GetPaintBrushModeManager(), nullptr);
    EXPECT_NE(hub.GetMeasurementManager(), nullptr);
    EXPECT_EQ(hub.GetSourceImage(), nullptr);
    EXPECT_EQ(hub.GetSelectionMatte(), nullptr);
    EXPECT_EQ(hub.GetPaintBrushModeManager()->GetCurrentBrushColor(), (RGBColor{255, 0, 0, 0}));
    EXPECT_TRUE(hub.GetAutoRevertToEditTool());
    EXPECT_FALSE(hub.GetHandToolMode());
}

} // namespace
