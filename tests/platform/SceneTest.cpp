// Scenes: asynchronous loads and unloads, lookup by path, sibling order, prefab copies and
// destruction at the end of the frame.
#include <gtest/gtest.h>

#include "Platform/ComponentFields.h"
#include "Recorder.h"

namespace tf::test {
namespace {

using Lines = std::vector<std::string>;

/// Points at other objects of its scene or prefab.
struct Link : Component {
    // Both pointers stay null until a loader fills them through the fields registered in
    // SceneTest. They don't own what they point at.
    GameObject* target = nullptr;
    GameObject* sibling = nullptr;
};

// The world already holds one scene, `scene`, before a test begins, so a scene count of 1 below
// means that nothing was added.
struct SceneTest : ::testing::Test, TestWorld {
    SceneTest() {
        // Link must be known to the registry by name before a prefab that uses it is instantiated.
        // A type name the registry lacks makes a load fail, as the bad_unknown_type test shows.
        world.registry().Add<Link>("Link").Field("target", &Link::target).Field("sibling", &Link::sibling);
    }
    // Keeps the list's own order, so comparing the result checks order as well as membership.
    std::vector<std::string> Names(const std::vector<std::unique_ptr<GameObject>>& objects) const {
        std::vector<std::string> out;
        for (const auto& o : objects) out.push_back(o->name());
        return out;
    }
};

// --- loading ---

TEST_F(SceneTest, LoadSceneAsyncCompletesAtTheEndOfTheFrame) {
    // The call only queues the load. Until the frame ends the operation is open, the scene can't
    // be found and no hook has run.
    const AsyncOperation op = world.LoadSceneAsync("menu");
    EXPECT_FALSE(op.isDone());
    EXPECT_EQ(world.FindScene("menu"), nullptr);
    EXPECT_TRUE(HookLog().empty());
    Frames(1);
    EXPECT_TRUE(op.isDone());
    EXPECT_FALSE(op.failed());
    Scene* menu = world.FindScene("menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isLoaded());
    EXPECT_EQ(Names(menu->roots()), (Lines{"Canvas", "Camera"}));
    GameObject* canvas = world.FindByPath("/Canvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->activeInHierarchy());
    // Start is absent because the load comes after the frame's updates. It runs in the next frame,
    // as the unload test's log shows.
    EXPECT_EQ(HookLog(), (Lines{"Canvas.Awake", "Canvas.OnEnable"}));
}

TEST_F(SceneTest, LoadedObjectsAreCreatedAndActivatedBeforeTheLoadCountsAsDone) {
    // Declared ahead of the factory so that the probe's hook can capture it by reference. The real
    // operation is assigned below, before the frame in which the hook runs.
    AsyncOperation op;
    std::vector<bool> doneWhenEnabled;
    // The factory sets the hook before it hands the component over, so the OnEnable that happens
    // during the load itself is caught.
    world.registry().AddType("DoneProbe", [&] {
        auto r = std::make_unique<Recorder>();
        r->onEnable = [&](Recorder&) { doneWhenEnabled.push_back(op.isDone()); };
        return r;
    });
    op = world.LoadSceneAsync("done_probe");
    Frames(1);
    // Exactly one false: the probe was enabled once, and the operation was still open at that
    // moment.
    EXPECT_EQ(doneWhenEnabled, (std::vector<bool>{false}));
    EXPECT_TRUE(op.isDone());
}

// The scene name is taken by value because a coroutine keeps its parameters in its own frame,
// where the string lasts across the wait. The two pointers are copied as pointers, so the world
// and the log must outlive the sequence.
Sequence LoadAndWait(World* world, std::string scene, std::vector<std::string>* log) {
    const AsyncOperation op = world->LoadSceneAsync(scene);
    co_await op;
    // One line records the frame, the outcome and whether the new objects could be found on
    // resuming, for example "resumed on frame 3 with the button".
    log->push_back("resumed on frame " + std::to_string(world->time().frameCount) + (op.failed() ? " failed" : "") +
                   (world->FindByPath("/Canvas/Panel/Button") ? " with the button" : ""));
}

TEST_F(SceneTest, SequenceAwaitingALoadResumesInTheNextFrame) {
    GameObject& runner = scene.CreateRoot("Runner");
    Recorder& r = runner.AddComponent<Recorder>();
    std::vector<std::string> events;
    r.onUpdate = [&](Recorder& self) {
        // Asked for in frame 2's Update, the load ends with frame 2, after that frame's sequences
        // have had their turn. The waiter therefore goes on in frame 3.
        if (world.time().frameCount == 2) self.StartSequence(LoadAndWait(&world, "menu", &events));
    };
    Frames(2);
    EXPECT_TRUE(events.empty());
    EXPECT_NE(world.FindScene("menu"), nullptr);  // loaded at the end of frame 2
    Frames(2);
    EXPECT_EQ(events, (Lines{"resumed on frame 3 with the button"}));
}

TEST_F(SceneTest, FailedLoadCompletesAsFailedAndAddsNoScene) {
    GameObject& runner = scene.CreateRoot("Runner");
    Recorder& r = runner.AddComponent<Recorder>();
    std::vector<std::string> events;
    // Started before any frame, so the load fails at the end of frame 1 and the waiter resumes in
    // frame 2. A failed load resumes its waiter just as a successful one does, and the waiter has
    // to ask failed().
    r.StartSequence(LoadAndWait(&world, "no_such_scene", &events));
    Frames(2);
    EXPECT_EQ(events, (Lines{"resumed on frame 2 failed"}));
    EXPECT_EQ(world.FindScene("no_such_scene"), nullptr);
    EXPECT_EQ(world.scenes().size(), 1u);
}

TEST_F(SceneTest, FailedLoadKeepsTheSceneFilesMessage) {
    const AsyncOperation op = world.LoadSceneAsync("bad_unknown_type");
    Frames(1);
    ASSERT_TRUE(op.failed());
    // The message has to name both the scene file and the type it could not find. It is printed if
    // either search fails.
    EXPECT_NE(op.state()->error.find("bad_unknown_type.json"), std::string::npos) << op.state()->error;
    EXPECT_NE(op.state()->error.find("NoSuchType"), std::string::npos) << op.state()->error;
}

// --- unloading ---

TEST_F(SceneTest, UnloadSceneAsyncCompletesAtTheEndOfTheFrame) {
    // LoadScene works at once, unlike LoadSceneAsync: its objects can be found on the next line
    // without running a frame.
    world.LoadScene("menu");
    GameObject* canvas = world.FindByPath("/Canvas");
    ASSERT_NE(canvas, nullptr);
    // Drops the Awake and OnEnable lines of the load, so the log below holds only what the last
    // frame did.
    HookLog().clear();
    const AsyncOperation op = world.UnloadSceneAsync("menu");
    EXPECT_FALSE(op.isDone());
    // A scene waiting to be unloaded stays whole, and lookup still gives the very same object.
    EXPECT_EQ(world.FindByPath("/Canvas"), canvas);
    Frames(1);
    EXPECT_TRUE(op.isDone());
    EXPECT_FALSE(op.failed());
    EXPECT_EQ(world.FindScene("menu"), nullptr);
    EXPECT_EQ(world.FindByPath("/Canvas"), nullptr);
    // The scene lives through one full frame after the request: Start, Update and LateUpdate run
    // as usual, and the disable and destroy hooks follow at the end.
    EXPECT_EQ(HookLog(), (Lines{"Canvas.Start", "Canvas.Update", "Canvas.LateUpdate", "Canvas.OnDisable", "Canvas.OnDestroy"}));
}

TEST_F(SceneTest, UnloadingASceneThatIsNotLoadedFails) {
    const AsyncOperation op = world.UnloadSceneAsync("menu");
    Frames(1);
    // A failed operation is also a done one, so a waiter is never left hanging on a scene that was
    // not there.
    EXPECT_TRUE(op.isDone());
    EXPECT_TRUE(op.failed());
    EXPECT_EQ(world.scenes().size(), 1u);
}

TEST_F(SceneTest, UnloadingTheActiveSceneMakesTheFirstLoadedOneActive) {
    Scene& menu = world.LoadScene("menu");
    ASSERT_TRUE(world.SetActiveScene(&menu));
    EXPECT_EQ(world.activeScene(), &menu);
    world.UnloadSceneAsync("menu");
    Frames(1);
    // With menu gone, the role falls to `scene`, which was in the world before it.
    EXPECT_EQ(world.activeScene(), &scene);
}

// --- lookup by path ---

struct PathRow {
    const char* path;
    // Compared with the Path() of the object found, so a hit on the wrong object shows up as a
    // different path.
    const char* found;  // the object's own path, or null
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in PathRow's namespace. The
// quotes keep the empty path visible in a failure message.
void PrintTo(const PathRow& row, std::ostream* os) { *os << '"' << row.path << '"'; }

class FindByPathTest : public SceneTest, public ::testing::WithParamInterface<PathRow> {
protected:
    // Load order matters: menu comes before floor, and both have a root named Canvas. The row for
    // /Canvas/Hud relies on menu's Canvas being tried first.
    void SetUp() override {
        GameObject& persistent = scene.CreateRoot("Persistent");
        // Children are made as roots and then moved, so after this line Child is no longer among
        // the scene's roots.
        scene.CreateRoot("Child").SetParent(&persistent);
        world.LoadScene("menu");
        world.LoadScene("floor");
    }
};

TEST_P(FindByPathTest, SearchesTheRootsOfEveryLoadedScene) {
    GameObject* o = world.FindByPath(GetParam().path);
    if (!GetParam().found) {
        // The message is evaluated only when the check fails, and then the pointer is not null.
        EXPECT_EQ(o, nullptr) << o->Path();
        return;
    }
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->Path(), GetParam().found);
}

// The null rows cover a missing last name, a skipped level (Button sits under Panel, not directly
// under Canvas), a path without the leading slash, a name that exists but is not a root, and the
// empty path.
INSTANTIATE_TEST_SUITE_P(
    Paths, FindByPathTest,
    ::testing::Values(PathRow{"/Canvas/Panel/Button", "/Canvas/Panel/Button"},
                      PathRow{"/Canvas", "/Canvas"},
                      PathRow{"/Persistent/Child", "/Persistent/Child"},
                      PathRow{"/Floor/Door", "/Floor/Door"},
                      // menu's Canvas has no Hud; the search goes on to floor's Canvas
                      PathRow{"/Canvas/Hud", "/Canvas/Hud"},
                      PathRow{"/Canvas/Panel/Missing", nullptr},
                      PathRow{"/Canvas/Button", nullptr},
                      PathRow{"Canvas/Panel", nullptr},
                      PathRow{"/Panel", nullptr},
                      PathRow{"", nullptr}));

TEST_F(SceneTest, FoundRootOfAPathIsInTheRightScene) {
    world.LoadScene("menu");
    Scene& floor = world.LoadScene("floor");
    GameObject* hud = world.FindByPath("/Canvas/Hud");
    ASSERT_NE(hud, nullptr);
    // Two scenes have a root Canvas but only floor's has a Hud, so the result must belong to
    // floor.
    EXPECT_EQ(hud->scene(), &floor);
    // When the path matches in both scenes, the one loaded first wins.
    EXPECT_EQ(world.FindByPath("/Canvas")->scene(), world.FindScene("menu"));
}

TEST_F(SceneTest, FindFollowsARelativePathBelowTheObject) {
    world.LoadScene("menu");
    GameObject* canvas = world.FindByPath("/Canvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->Find("Panel/Button"), world.FindByPath("/Canvas/Panel/Button"));
    EXPECT_EQ(canvas->Find("Title"), world.FindByPath("/Canvas/Title"));
    EXPECT_EQ(canvas->Find("Button"), nullptr);  // not a direct child
    // A missing name in the middle of the path ends the search with null, although a Button does
    // exist under Panel.
    EXPECT_EQ(canvas->Find("Panel/Missing/Button"), nullptr);
    EXPECT_EQ(canvas->Find("Camera"), nullptr);  // a root, not below the canvas
    EXPECT_EQ(canvas->FindChild("Panel")->GetChild(2)->name(), "Icon");
    // Panel has three children, so index 3 is one past the end. That gives null.
    EXPECT_EQ(canvas->FindChild("Panel")->GetChild(3), nullptr);
}

// --- sibling order ---

enum class Move { First, Last, Index };

struct SiblingRow {
    const char* name;
    const char* child;
    Move move;
    // Read only for Move::Index. The First and Last rows put 0 here as a filler.
    int index;
    // The names of all Panel's children after the move.
    Lines order;
};
void PrintTo(const SiblingRow& row, std::ostream* os) { *os << row.name; }

class SiblingOrderTest : public SceneTest, public ::testing::WithParamInterface<SiblingRow> {};

TEST_P(SiblingOrderTest, MovesAmongItsSiblings) {
    world.LoadScene("menu");
    GameObject* panel = world.FindByPath("/Canvas/Panel");
    ASSERT_NE(panel, nullptr);
    // Every row's expected order is worked out from this starting order, so the test stops here if
    // the file's order differs.
    ASSERT_EQ(Names(panel->children()), (Lines{"Button", "Label", "Icon"}));  // file order
    GameObject* child = panel->FindChild(GetParam().child);
    switch (GetParam().move) {
        case Move::First: child->SetAsFirstSibling(); break;
        case Move::Last: child->SetAsLastSibling(); break;
        case Move::Index: child->SetSiblingIndex(GetParam().index); break;
    }
    EXPECT_EQ(Names(panel->children()), GetParam().order);
    // The move shifts the neighbours too, so the index of each child is checked against its
    // position, not just that of the moved one.
    for (int i = 0; i < panel->childCount(); ++i) EXPECT_EQ(panel->GetChild(i)->GetSiblingIndex(), i);
    EXPECT_EQ(child->parent(), panel);
}

// The index is the final position, counted with the moved child taken out. Button to 1: removing
// it leaves Label, Icon, and inserting at 1 gives Label, Button, Icon. An index past the end, such
// as 99, puts the child last. LabelStays asks for the index the child already has and must change
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Siblings, SiblingOrderTest,
    ::testing::Values(SiblingRow{"IconFirst", "Icon", Move::First, 0, {"Icon", "Button", "Label"}},
                      SiblingRow{"ButtonLast", "Button", Move::Last, 0, {"Label", "Icon", "Button"}},
                      SiblingRow{"ButtonToOne", "Button", Move::Index, 1, {"Label", "Button", "Icon"}},
                      SiblingRow{"ButtonToTwo", "Button", Move::Index, 2, {"Label", "Icon", "Button"}},
                      SiblingRow{"IconToZero", "Icon", Move::Index, 0, {"Icon", "Button", "Label"}},
                      SiblingRow{"LabelStays", "Label", Move::Index, 1, {"Button", "Label", "Icon"}},
                      SiblingRow{"PastTheEndIsLast", "Button", Move::Index, 99, {"Label", "Icon", "Button"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneTest, RootsKeepTheirOrderInTheirScene) {
    Scene& menu = world.LoadScene("menu");
    GameObject* camera = menu.FindRoot("Camera");
    EXPECT_EQ(camera->GetSiblingIndex(), 1);
    // A root has no parent to hold its order, so the same sibling calls work on its scene's list
    // of roots.
    camera->SetAsFirstSibling();
    EXPECT_EQ(Names(menu.roots()), (Lines{"Camera", "Canvas"}));
    EXPECT_EQ(camera->GetSiblingIndex(), 0);
    EXPECT_EQ(world.FindByPath("/Camera"), camera);
}

TEST_F(SceneTest, SetParentAppendsAndSetParentNullMakesARootOfTheSameScene) {
    Scene& menu = world.LoadScene("menu");
    GameObject* panel = world.FindByPath("/Canvas/Panel");
    GameObject* camera = menu.FindRoot("Camera");
    // The move takes Camera out of the scene's roots and puts it behind the existing children.
    // Lookup and Path() follow at once, with no frame in between.
    camera->SetParent(panel);
    EXPECT_EQ(Names(panel->children()), (Lines{"Button", "Label", "Icon", "Camera"}));
    EXPECT_EQ(world.FindByPath("/Canvas/Panel/Camera"), camera);
    EXPECT_EQ(camera->Path(), "/Canvas/Panel/Camera");
    // A null parent puts the object at the end of the roots of the scene it is already in, here
    // menu, and not in the fixture's own scene.
    camera->SetParent(nullptr);
    EXPECT_EQ(Names(menu.roots()), (Lines{"Canvas", "Camera"}));
    EXPECT_EQ(camera->scene(), &menu);
}

// --- prefabs ---

TEST_F(SceneTest, InstantiateMakesAnActiveCopyUnderTheParent) {
    GameObject& holder = scene.CreateRoot("Holder");
    // Instantiate does its work inside the call: the copy is placed, its children exist and Awake
    // and OnEnable have run before it returns. Only Start waits for the next frame.
    GameObject* crate = world.Instantiate("Prefab/Crate", &holder);
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->parent(), &holder);
    // The copy takes its scene from the parent.
    EXPECT_EQ(crate->scene(), &scene);
    EXPECT_TRUE(crate->activeInHierarchy());
    EXPECT_EQ(world.FindByPath("/Holder/Crate/Lid"), crate->FindChild("Lid"));
    EXPECT_EQ(HookLog(), (Lines{"Crate.Awake", "Crate.OnEnable"}));
    Frames(1);
    EXPECT_EQ(LogWith("Crate.Start"), (Lines{"Crate.Start"}));
}

TEST_F(SceneTest, EachCopyOfAPrefabPointsInsideItself) {
    GameObject& holder = scene.CreateRoot("Holder");
    GameObject* first = world.Instantiate("Prefab/Crate", &holder);
    GameObject* second = world.Instantiate("Prefab/Crate", &holder);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // Both copies are checked against their own objects. A link still pointing at the template, or
    // at the other copy, would fail for at least one of them.
    for (GameObject* copy : {first, second}) {
        const Link* link = copy->FindChild("Lid")->GetComponent<Link>();
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->target, copy);
        EXPECT_EQ(link->sibling, copy->FindChild("Label"));
    }
    EXPECT_EQ(holder.childCount(), 2);
}

TEST_F(SceneTest, InstantiateWithoutAParentMakesARootOfTheActiveScene) {
    Scene& menu = world.LoadScene("menu");
    // Without a parent the active scene decides where the copy goes, and it is added behind the
    // existing roots.
    world.SetActiveScene(&menu);
    GameObject* crate = world.Instantiate("Prefab/Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->scene(), &menu);
    EXPECT_EQ(Names(menu.roots()), (Lines{"Canvas", "Camera", "Crate"}));
}

TEST_F(SceneTest, InstantiateOfAMissingOrBadPrefabGivesNothing) {
    GameObject& holder = scene.CreateRoot("Holder");
    EXPECT_EQ(world.Instantiate("Prefab/NoSuchPrefab", &holder), nullptr);
    EXPECT_EQ(world.Instantiate("Prefab/Broken", &holder), nullptr);
    // A prefab that fails must leave no half-built object under the parent.
    EXPECT_EQ(holder.childCount(), 0);
}

// --- destroying ---

TEST_F(SceneTest, DestroyHappensAtTheEndOfTheFrame) {
    world.LoadScene("menu");
    GameObject* panel = world.FindByPath("/Canvas/Panel");
    GameObject& probe = scene.CreateRoot("Probe");
    Recorder& r = probe.AddComponent<Recorder>();
    std::vector<std::string> seen;
    r.onUpdate = [&](Recorder&) {
        if (world.time().frameCount != 1) return;
        // Destroy only marks the panel. It and the objects below it can still be found for the
        // rest of the frame, through LateUpdate, and are gone once the frame ends.
        world.Destroy(*panel);
        seen.push_back(world.FindByPath("/Canvas/Panel/Button") ? "still there in Update" : "gone in Update");
    };
    r.onLateUpdate = [&](Recorder&) {
        if (world.time().frameCount == 1)
            seen.push_back(world.FindByPath("/Canvas/Panel") ? "still there in LateUpdate" : "gone in LateUpdate");
    };
    Frames(1);
    EXPECT_EQ(seen, (Lines{"still there in Update", "still there in LateUpdate"}));
    EXPECT_EQ(world.FindByPath("/Canvas/Panel"), nullptr);
    EXPECT_EQ(world.FindByPath("/Canvas/Panel/Button"), nullptr);
    // Title is a child of the same Canvas, which shows that only the panel's own branch went.
    EXPECT_NE(world.FindByPath("/Canvas/Title"), nullptr);
}

struct DestroyRow {
    const char* name;
    Lines destroyed;  // paths, in the order Destroy is called
};
void PrintTo(const DestroyRow& row, std::ostream* os) { *os << row.name; }

class DestroyChildTest : public SceneTest, public ::testing::WithParamInterface<DestroyRow> {};

TEST_P(DestroyChildTest, EveryObjectBelowGoesOnceWithItsParent) {
    // Builds Parent, Child and Grandchild as a chain with a recorder on each, so every level
    // reports its own end.
    GameObject& parent = scene.CreateRoot("Parent");
    parent.AddComponent<Recorder>();
    GameObject& child = scene.CreateRoot("Child");
    child.SetParent(&parent);
    child.AddComponent<Recorder>();
    GameObject& grandchild = scene.CreateRoot("Grandchild");
    grandchild.SetParent(&child);
    grandchild.AddComponent<Recorder>();
    // Each path is looked up again after the previous Destroy. That works only because marked
    // objects stay in the tree until the frame ends: in ParentThenGrandchild the second path still
    // leads through the marked Parent.
    for (const auto& path : GetParam().destroyed) world.Destroy(*world.FindByPath(path));
    HookLog().clear();
    Frames(1);
    // A count of 1 catches both errors: 0 if an object was passed over, 2 if overlapping requests
    // ran its hooks twice.
    EXPECT_EQ(LogWith("Parent.OnDestroy").size(), 1u);
    EXPECT_EQ(LogWith("Child.OnDestroy").size(), 1u);
    EXPECT_EQ(LogWith("Grandchild.OnDestroy").size(), 1u);
    EXPECT_EQ(LogWith("Grandchild.OnDisable").size(), 1u);
    EXPECT_EQ(world.FindByPath("/Parent"), nullptr);
    EXPECT_EQ(scene.roots().size(), 0u);
}

// The rows ask for the same end in different ways: by the parent alone, from below upwards, from
// above downwards, and twice for one object.
INSTANTIATE_TEST_SUITE_P(Destroys, DestroyChildTest,
                         ::testing::Values(DestroyRow{"ParentOnly", {"/Parent"}},
                                           DestroyRow{"ChildThenParent", {"/Parent/Child", "/Parent"}},
                                           DestroyRow{"ParentThenGrandchild", {"/Parent", "/Parent/Child/Grandchild"}},
                                           DestroyRow{"TwiceTheSame", {"/Parent", "/Parent"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneTest, OnDestroyMayDestroyObjectsBelowItsOwn) {
    // A behaviour that cleans up what it spawned, from its own OnDestroy.
    GameObject& spawner = scene.CreateRoot("Spawner");
    Recorder& r = spawner.AddComponent<Recorder>();
    GameObject& spawned = scene.CreateRoot("Spawned");
    spawned.SetParent(&spawner);
    spawned.AddComponent<Recorder>();
    // Spawned is already due to go with its parent when this request arrives in the middle of the
    // destruction. It must still get a single OnDestroy.
    r.onDestroy = [&](Recorder&) { world.Destroy(spawned); };
    world.Destroy(spawner);
    HookLog().clear();
    Frames(1);
    EXPECT_EQ(LogWith("Spawned.OnDestroy").size(), 1u);
    EXPECT_EQ(scene.roots().size(), 0u);
}

TEST_F(SceneTest, OnDestroyMayDestroyAnotherObject) {
    GameObject& first = scene.CreateRoot("First");
    Recorder& r = first.AddComponent<Recorder>();
    GameObject& second = scene.CreateRoot("Second");
    second.AddComponent<Recorder>();
    // Second is a separate root that nobody had marked. The request comes while the end-of-frame
    // destruction is running, and it has to be carried out in that same frame, since the test runs
    // only one.
    r.onDestroy = [&](Recorder&) { world.Destroy(second); };
    world.Destroy(first);
    Frames(1);
    EXPECT_EQ(LogWith("Second.OnDestroy").size(), 1u);
    EXPECT_EQ(scene.roots().size(), 0u);
}

// --- the world's parts ---

/// A list a folder above the core keeps in the world, as Render keeps its sprite list.
struct Roll {
    std::vector<const Component*> members;
    // Writes down how many members were left at the end, which lets the test see whether the list
    // outlived them.
    ~Roll() { Note("roll gone with " + std::to_string(members.size()) + " members"); }
};
/// Lists itself while enabled, as a sprite renderer does.
struct RollMember : Component {
    // The list holds plain pointers, so each entry must be taken out again in OnDisable before the
    // component goes.
    void OnEnable() override { world().Part<Roll>().members.push_back(this); }
    void OnDisable() override {
        std::erase(world().Part<Roll>().members, this);
        Note("member left");
    }
};

TEST(WorldPartTest, IsOneObjectForEveryReaderAndOutlivesTheScenesThatLeaveIt) {
    HookLog().clear();
    {
        // The inner block ends the world before the log is checked. The log lives outside the
        // world and keeps what its teardown wrote.
        World world{TestConfig()};
        // The const reference picks the const way of asking for a part, which must also create the
        // part when it is not there yet.
        const World& reader = world;
        EXPECT_TRUE(reader.Part<Roll>().members.empty());  // first asked for by a reader
        Scene& scene = world.CreateScene("Main");
        scene.CreateRoot("a").AddComponent<RollMember>();
        scene.CreateRoot("b").AddComponent<RollMember>();
        EXPECT_EQ(&reader.Part<Roll>(), &world.Part<Roll>());
        // Two members without a frame having run: adding a component to an active object enables
        // it at once.
        EXPECT_EQ(reader.Part<Roll>().members.size(), 2u);
    }
    // The members leave as the world unloads its scenes; only then does the list go.
    EXPECT_EQ(HookLog(), (Lines{"member left", "member left", "roll gone with 0 members"}));
}

}  // namespace
}  // namespace tf::test
