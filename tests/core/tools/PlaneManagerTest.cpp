#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/MultiUndoer.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceRelations.h"
#include "core/tools/RemoveSurfaceDeed.h"
#include "core/tools/SurfacesModeManager.h"
#include "support/FoldScene.h"
#include "support/PlaneBoxes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Tavolin::test {
namespace {

using support::MakeBox;

// Names the planes of each message, in one log.
struct NamedLog : Listener<AddSurfaceMessage const&>,
                  Listener<RemoveSurfaceMessage const&>,
                  Listener<SurfaceSelectionMessage const&>,
                  Listener<SurfaceEnableMessage const&>,
                  Listener<SurfaceDiedMessage const&> {
    NamedLog(SurfacesModeManager& m, std::map<Surface const*, std::string> names) : names(std::move(names))
    {
        m.RegisterForAddSurface(this);
        m.RegisterForRemoveSurface(this);
        m.RegisterForSurfaceSelection(this);
        m.RegisterForSurfaceEnable(this);
        m.RegisterForSurfaceDied(this);
    }
    void ListenToMessage(AddSurfaceMessage const& m) override { log.push_back("add " + names[m.surface]); }
    void ListenToMessage(RemoveSurfaceMessage const& m) override { log.push_back("remove " + names[m.surface]); }
    void ListenToMessage(SurfaceEnableMessage const& m) override
    {
        log.push_back((m.surface->Enabled() ? "enable " : "disable ") + names[m.surface]);
    }
    void ListenToMessage(SurfaceDiedMessage const& m) override { log.push_back("died " + names[m.surface]); }
    void ListenToMessage(SurfaceSelectionMessage const& m) override
    {
        std::string line = "toggle";
        for (Surface const* s : *m.toggled)
            line += " " + names[s];
        log.push_back(line);
    }
    std::map<Surface const*, std::string> names;
    std::vector<std::string> log;
};

// Planes A (oldest) to D: A is a root, B is torn off A and D off B; C is the
// root of a group of its own.
struct FourPlanes : ::testing::Test {
    FourPlanes()
    {
        SurfacesModeManager& m = Planes();
        first = std::make_shared<SurfaceRelations>(&m, &document, 30, 30, true, nullptr);
        second = std::make_shared<SurfaceRelations>(&m, &document, 30, 30, true, nullptr);
        a = Add(first, nullptr);
        b = Add(first, a);
        c = Add(second, nullptr);
        d = Add(first, b);
        m.DeselectAll();
    }

    Surface* Add(std::shared_ptr<SurfaceRelations> const& group, Surface* parent)
    {
        auto plane = std::make_unique<Surface>(MakeBox({0, 600}, {-1000, 0}, {1000, 0}, 0.2), group, parent, false);
        Surface* raw = plane.get();
        Planes().AddSurface(plane);
        return raw;
    }

    std::map<Surface const*, std::string> Names() const { return {{a, "A"}, {b, "B"}, {c, "C"}, {d, "D"}}; }
    SurfacesModeManager& Planes() { return *document.GetDocumentData()->GetSurfacesModeManager(); }

    Document document;
    std::shared_ptr<SurfaceRelations> first;
    std::shared_ptr<SurfaceRelations> second;
    Surface* a = nullptr;
    Surface* b = nullptr;
    Surface* c = nullptr;
    Surface* d = nullptr;
};

TEST_F(FourPlanes, HitTestOrderPutsTheSelectionAndItsFamilyFirst)
{
    struct Case {
        std::vector<Surface*> selected;
        std::vector<Surface*> order;
    };
    Case const cases[] = {
        {{}, {a, b, c, d}},  {{a, c}, {c, a, b, d}},       {{b}, {b, a, d, c}},
        {{d}, {d, b, a, c}}, {{a, b, c, d}, {d, c, b, a}},
    };
    for (Case const& k : cases) {
        Planes().Select(std::list<Selectable*>(k.selected.begin(), k.selected.end()));
        std::list<Surface*> const order = Planes().GetHitTestOrderedList();
        EXPECT_EQ(std::vector<Surface*>(order.begin(), order.end()), k.order) << k.selected.size();
    }
}

TEST_F(FourPlanes, EverySelectionChangeIsOneMessageOfTheFlippedPlanes)
{
    NamedLog log(Planes(), Names());
    Planes().Select({b, d});
    Planes().Select({d, b}); // already so
    Planes().Select({a});
    Planes().Select({});
    Planes().DeselectAll(); // nothing selected
    Planes().SelectAll();
    Planes().SelectAll(); // everything selected
    Planes().ToggleState({c});
    EXPECT_EQ(log.log,
              (std::vector<std::string>{"toggle B D", "toggle", "toggle A D B", "toggle A", "toggle", "toggle D C B A",
                                        "toggle", "toggle C"}));
}

TEST(SurfacesModeManager, ProjectionIsValidOnlyWhenEveryGroupIsValid)
{
    Document empty;
    EXPECT_TRUE(empty.GetDocumentData()->GetSurfacesModeManager()->HasValidProjection());
    support::FoldScene scene;
    EXPECT_TRUE(scene.Planes().HasValidProjection());

    // A second group whose plane shows one vanishing point only.
    auto group = std::make_shared<SurfaceRelations>(&scene.Planes(), &scene.document, 30, 30, true, nullptr);
    auto flat =
        std::make_unique<Surface>(support::MakeOnePointBox({0, 600}, {-1000, 0}, {0, 100}, 0.2), group, nullptr, false);
    scene.Planes().AddSurface(flat);
    EXPECT_FALSE(scene.Planes().HasValidProjection());
}

TEST(RemoveSurfaceDeed, UndoAndRedoMovePlanesInCreationOrder)
{
    support::FoldScene scene;
    std::map<Surface const*, std::string> const names{
        {scene.ground, "ground"}, {scene.wall, "wall"}, {scene.side, "side"}};
    MultiUndoer& undoer = *scene.document.GetDocumentData()->GetMultiUndoer();
    {
        NamedLog log(scene.Planes(), names);
        undoer.PostDeed(std::make_shared<RemoveSurfaceDeed>(
            scene.document, RemoveSurfaceDeed::SurfaceSet{scene.side, scene.wall}, false));
        EXPECT_EQ(std::vector<Surface*>(scene.Planes().begin(), scene.Planes().end()),
                  std::vector<Surface*>{scene.ground});
        undoer.Undo();
        EXPECT_EQ(std::vector<Surface*>(scene.Planes().begin(), scene.Planes().end()),
                  (std::vector<Surface*>{scene.side, scene.wall, scene.ground}));
        undoer.Redo();
        EXPECT_EQ(log.log,
                  (std::vector<std::string>{"disable wall", "remove wall", "disable side", "remove side", "enable wall",
                                            "add wall", "enable side", "add side", "disable wall", "remove wall",
                                            "disable side", "remove side"}));
    }
    EXPECT_FALSE(scene.wall->Enabled());
    NamedLog log(scene.Planes(), names);
    undoer.Reset(); // the deed dies holding the planes and deletes them
    EXPECT_EQ(log.log, (std::vector<std::string>{"died wall", "died side"}));
}

TEST(RemoveSurfaceDeed, ADeedWhosePlanesAreBackDeletesNothing)
{
    support::FoldScene scene;
    MultiUndoer& undoer = *scene.document.GetDocumentData()->GetMultiUndoer();
    undoer.PostDeed(
        std::make_shared<RemoveSurfaceDeed>(scene.document, RemoveSurfaceDeed::SurfaceSet{scene.side}, false));
    undoer.Undo();
    undoer.Reset();
    EXPECT_EQ(scene.Planes().size(), 3u);
    EXPECT_TRUE(scene.side->Enabled());

    // Planes taken out beforehand are the deed's from the start.
    scene.Planes().RemoveSurface(scene.side, false);
    auto deed = std::make_shared<RemoveSurfaceDeed>(scene.document, RemoveSurfaceDeed::SurfaceSet{scene.side}, true);
    deed->Undo();
    EXPECT_EQ(scene.Planes().size(), 3u);
}

} // namespace
} // namespace Tavolin::test

namespace Tavolin::test {
namespace {

TEST(RemoveSurfaceDeed, APlaneAlreadyGoneIsNotTakenOver)
{
    support::FoldScene scene;
    auto deed = std::make_shared<RemoveSurfaceDeed>(scene.document,
                                                    RemoveSurfaceDeed::SurfaceSet{scene.wall, scene.side}, false);
    scene.Planes().RemoveSurface(scene.side, false);
    std::unique_ptr<Surface> const kept(scene.side); // the test's now
    scene.document.GetDocumentData()->GetMultiUndoer()->PostDeed(deed);
    EXPECT_EQ(scene.Planes().size(), 1u);
    deed->Undo();
    EXPECT_EQ(scene.Planes().size(), 2u);
}

} // namespace
} // namespace Tavolin::test
