/*
 * Runs short text scripts against a started headless program and checks what they report and what
 * they do to the game. The fixture starts the demo or a small scene built in the test, then hands
 * each script to a fresh runner on that same program, so game time and scene carry over from one
 * script to the next. Results are read from the outcome, from JSON dumps parsed back from the
 * temporary folder, from the game clock and from the director. The last test goes without the
 * fixture, because it runs whole programs from a script file and compares their exit codes and
 * dumps.
 */
#include "ProgramFixture.h"
#include "app/ScriptRunner.h"
#include "engine/scene/DemoScene.h"
#include "engine/scene/Director.h"
#include "engine/scene/MoveTo.h"
#include "engine/scene/TransitionFade.h"
#include "engine/scene/Widget.h"
#include "engine/services/HttpClient.h"
#include "engine/services/HttpRequest.h"
#include "engine/services/Services.h"

#include "tests/support/ScriptedServer.h"

#include <picojson.h>

#include <functional>
#include <limits>

namespace {

using korvel::ScriptRunner;

picojson::value readJson(const std::string& path)
{
    picojson::value value;
    // The parser returns its error as text, empty when the parse went well. A failure is recorded
    // but does not stop the test here, since this function has to return a value.
    const std::string error = picojson::parse(value, test::readFileBytes(path));
    EXPECT_EQ(error, "") << path;
    return value;
}

// The node of the dump whose tag is `tag`, depth first.
const picojson::object* findTag(const picojson::value& node, int tag)
{
    // The result points into the parsed value, so that value must outlive it. Calling this on a
    // temporary works only when the result is used up within the same full expression.
    const auto& object = node.get<picojson::object>();
    if (object.at("tag").get<double>() == tag)
        return &object;
    for (const auto& child : object.at("children").get<picojson::array>())
        if (const auto* found = findTag(child, tag))
            return found;
    return nullptr;
}

class ScriptRunnerTest : public apptest::ProgramFixture {
protected:
    // Needs a started program, since the pointer is dereferenced at once. The name given with the
    // script is the one that failure messages begin with, as in "play.txt:3:".
    ScriptRunner::Outcome run(const std::string& script)
    {
        ScriptRunner runner(*program);
        return runner.run(script, "play.txt");
    }
    // A scene whose widget "go", once released, fades in one second into a new
    // scene that `fill` furnishes.
    static korvel::AppLifecycle fadingOnGo(std::function<void(eng::Scene*)> fill)
    {
        // The listener runs long after the launch has returned, so each lambda holds its own copy
        // of the callback instead of a reference.
        return launching([fill = std::move(fill)] {
            auto* first = eng::Scene::create();
            auto* go = eng::Widget::create();
            go->setName("go");
            go->setContentSize({ 100, 100 });
            go->setTouchEnabled(true);
            go->addTouchEventListener([fill](eng::Ref*, eng::Widget::TouchEventType type) {
                // One tap sends several touch events; acting on the release alone starts a single
                // scene change.
                if (type != eng::Widget::TouchEventType::ENDED)
                    return;
                auto* next = eng::Scene::create();
                fill(next);
                eng::Director::getInstance().replaceScene(eng::TransitionFade::create(1, next));
            });
            first->addChild(go);
            eng::Director::getInstance().runWithScene(first);
            return true;
        });
    }
};

TEST_F(ScriptRunnerTest, TappingTheDemoButtonChangesTheDump)
{
    start();
    const std::string before = folder.file("before.json");
    const std::string after = folder.file("after.json");
    // The expect in the middle passes only because of the tap before it: the marker is in the tree
    // from the start but hidden, and expect wants a shown target.
    const auto outcome = run("# look, tap, look\nwait 2\ndump " + before + "\ntap tag:2\nexpect tag:3\ndump " + after
        + "\nscreenshot " + folder.file("shot.png") + "\n");
    ASSERT_TRUE(outcome.ok) << outcome.message;
    EXPECT_FALSE(outcome.quit);

    const picojson::value first = readJson(before);
    const picojson::value second = readJson(after);
    const auto* widget = findTag(first, eng::DemoScene::kWidgetTag);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->at("kind").get<std::string>(), "Widget");
    EXPECT_TRUE(widget->at("enabled").get<bool>());
    // Centred at (0.5, 0.25) of a 480 x 320 frame, a quarter wide and 0.15 high.
    const auto& rect = widget->at("rect").get<picojson::object>();
    EXPECT_DOUBLE_EQ(rect.at("x").get<double>(), 180);
    // The centre is at 0.25 * 320 = 80 and the height is 0.15 * 320 = 48, so the lower edge is at
    // 80 - 24 = 56, counted from the bottom.
    EXPECT_DOUBLE_EQ(rect.at("y").get<double>(), 56);
    EXPECT_DOUBLE_EQ(rect.at("width").get<double>(), 120);
    EXPECT_DOUBLE_EQ(rect.at("height").get<double>(), 48);
    // The same in frame pixels from the top-left, as down/move/up take them.
    const auto& pixels = widget->at("frameRect").get<picojson::object>();
    EXPECT_DOUBLE_EQ(pixels.at("x").get<double>(), 180);
    // Flipped to count from the top: 320 - (56 + 48) = 216.
    EXPECT_DOUBLE_EQ(pixels.at("y").get<double>(), 216);
    EXPECT_DOUBLE_EQ(pixels.at("width").get<double>(), 120);
    EXPECT_FALSE(findTag(first, eng::DemoScene::kMarkerTag)->at("visible").get<bool>());
    EXPECT_TRUE(findTag(second, eng::DemoScene::kMarkerTag)->at("visible").get<bool>());
    // A PNG file starts with one non-text byte and then these three letters.
    EXPECT_EQ(test::readFileBytes(folder.file("shot.png")).substr(1, 3), "PNG");
}

// A press held on a target and let go there, as a walk arrow or the hammer is held.
TEST_F(ScriptRunnerTest, TheFingerGoesDownAndUpOnATarget)
{
    start();
    const std::string after = folder.file("after.json");
    const auto outcome = run("wait 0.5\ndown tag:2\nwait 0.2\nmove tag:2\nup\ndump " + after + "\n");
    ASSERT_TRUE(outcome.ok) << outcome.message;
    EXPECT_TRUE(findTag(readJson(after), eng::DemoScene::kMarkerTag)->at("visible").get<bool>());
    // A second down needs an up before it, and a down needs a place.
    EXPECT_FALSE(run("down tag:2\ndown 10 10\n").ok);
    EXPECT_FALSE(run("down\n").ok);
}

// A reply that the server holds back is waited for with the game's time standing
// still; one that does not come in time fails the command.
TEST_F(ScriptRunnerTest, WaitRepliesHoldsTheGameUntilTheRepliesAreHandled)
{
    start();
    test::ScriptedServer server;
    // The delay passes on the real clock, long enough that the reply is still out when the script
    // starts to wait.
    server.setFallback(test::ScriptedReply::json("{}").after(std::chrono::milliseconds(50)));
    int handled = 0;
    const auto send = [&] {
        eng::HttpRequest request;
        request.setUrl(server.url("/v1/slow"));
        request.setCompletion([&](const eng::HttpResponse&) { ++handled; });
        eng::Services::httpClient().send(std::move(request));
    };
    send();
    const double before = program->getGameTime();
    const auto outcome = run("wait-replies\n");
    ASSERT_TRUE(outcome.ok) << outcome.message;
    EXPECT_EQ(handled, 1);
    // Compared exactly, because not even one frame's worth of game time may pass during the wait.
    EXPECT_EQ(program->getGameTime(), before);
    EXPECT_EQ(eng::Services::httpClient().pendingCount(), 0u);

    send();
    // The limit of 10 ms is shorter than the server's 50 ms, so this wait gives up first. The
    // request itself stays pending, and the next wait-replies sees it handled.
    const auto late = run("wait-replies 0.01\n");
    EXPECT_FALSE(late.ok);
    EXPECT_NE(late.message.find("1 request(s) still without their reply"), std::string::npos) << late.message;
    ASSERT_TRUE(run("wait-replies\n").ok);
    EXPECT_EQ(handled, 2);
    // The client goes before the server, which would otherwise wait out its kept-alive connection.
    program.reset();
    eng::Services::reset();
}

TEST_F(ScriptRunnerTest, FailuresNameTheLineTheReasonAndTheNearestNames)
{
    // The tree is a shown layer holding one shown node with a tag and one hidden node, enough to
    // tell a target that is missing from one that is merely not visible.
    start(launching([] {
        auto* scene = eng::Scene::create();
        auto* hud = eng::Node::create();
        hud->setName("HUD_LAYER");
        scene->addChild(hud);
        auto* coins = eng::Node::create();
        coins->setName("COINS");
        coins->setTag(100);
        hud->addChild(coins);
        auto* hidden = eng::Node::create();
        hidden->setName("PAUSE");
        hidden->setVisible(false);
        hud->addChild(hidden);
        eng::Director::getInstance().runWithScene(scene);
        return true;
    }));
    const struct {
        const char* script;
        int line;
        const char* message;
    } cases[] = {
        { "wait 0.1\nexpect name:HUD_LAYER/tag:100\nexpect name:HUD_LAYR\n", 3,
            "play.txt:3: expect name:HUD_LAYR: nothing matches name:HUD_LAYR (nearest: name:HUD_LAYER" },
        { "expect name:PAUSE\n", 1, "the target exists but is not shown" },
        { "tap name:PAUSE\n", 1, "the target is not shown" },
        { "expect-text name:COINS 5\n", 1, "the target (Node) shows no text" },
        { "wait 1\nwiat 1\n", 2,
            "play.txt:2: wiat 1: unknown command 'wiat' (wait, wait-replies, wait-settled, tap, down, move, up, type, key, "
            "screenshot, dump, "
            "expect, expect-text, quit)" },
        { "wait soon\n", 1, "expected a number of seconds" },
        { "wait-settled name:COINS soon\n", 1, "expected a number of seconds of at least 0 after the target" },
        { "wait-settled name:PAUSE 0.1\n", 1, "not settled after 0.1 s of game time: the target is not shown" },
        { "down 10\n", 1, "expected X Y in frame pixels or a target" },
        { "down name:PAUSE\n", 1, "the target is not shown" },
        { "up 10 10\n", 1, "the finger is not down" },
        { "tap HUD_LAYER\n", 1, "a target step starts with name:, tag: or text:" },
        { "expect tag:x1\n", 1, "tag:x1 is not a whole number" },
        { "expect text:\"Ok\n", 1, "is not closed" },
        { "key Escape\n", 1, "unknown key 'Escape'" },
        { "type hello\n", 1, "no edit box is being edited" },
        { "quit now\n", 1, "takes nothing" },
    };
    for (const auto& c : cases) {
        const auto outcome = run(c.script);
        EXPECT_FALSE(outcome.ok) << c.script;
        EXPECT_EQ(outcome.line, c.line) << c.script;
        EXPECT_NE(outcome.message.find(c.message), std::string::npos) << outcome.message;
    }
    // A script is checked whole before it runs: the bad last line stops the wait.
    const double before = program->getGameTime();
    EXPECT_FALSE(run("wait 5\nbogus\n").ok);
    // Exact again: had the first line run, the clock would be 5 seconds further on.
    EXPECT_EQ(program->getGameTime(), before);
}

TEST_F(ScriptRunnerTest, DuringATransitionScriptsSeeTheIncomingScene)
{
    start(fadingOnGo([](eng::Scene* next) {
        auto* arrived = eng::Node::create();
        arrived->setName("arrived");
        next->addChild(arrived);
    }));
    // The second wait covers 0.2 s of a fade of one second, so the script ends with the change
    // still under way.
    const auto outcome = run("wait 0.1\ntap name:go\nwait 0.2\nexpect name:arrived\n");
    EXPECT_TRUE(outcome.ok) << outcome.message;
    EXPECT_TRUE(eng::Director::getInstance().isInTransition());
}

// A tap lands only on a screen that stands still: touches are dropped while
// scenes change, and a popup sliding in is elsewhere than it will be. The wait
// ends at the event, whatever the frame size makes the scene change take.
TEST_F(ScriptRunnerTest, WaitSettledRunsFramesUntilTheTargetStandsStill)
{
    // Being static, it can be used in the lambda below without a capture.
    static constexpr eng::Vec2 kPanelEnd { 40, 30 };
    start(fadingOnGo([](eng::Scene* next) {
        auto* panel = eng::Node::create();
        panel->setName("panel");
        panel->setPosition({ -400, 0 });
        next->addChild(panel);
        auto* box = eng::Node::create();
        box->setName("box");
        panel->addChild(box);
        // Moves in once the scene is entered, as a popup slides in.
        panel->runAction(eng::MoveTo::create(0.6f, kPanelEnd));
        auto* stuck = eng::Node::create();
        stuck->setName("stuck");
        // Still moving while the first script waits for the box, so it also shows that an
        // unrelated node in motion does not hold up the wait.
        stuck->runAction(eng::MoveTo::create(100, { 1, 1 }));
        next->addChild(stuck);
    }));
    // The box has no action of its own; it is the panel above it that carries it across the
    // screen.
    const auto outcome = run("wait 0.1\ntap name:go\nwait-settled name:panel/name:box\n");
    ASSERT_TRUE(outcome.ok) << outcome.message;
    const eng::Director& director = eng::Director::getInstance();
    EXPECT_FALSE(director.isInTransition());
    const eng::Node* panel = director.getRunningScene()->getChildByName("panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getPosition(), kPanelEnd);
    // The wait ended with the fade (longer than the move), within the tap's frames.
    EXPECT_NEAR(program->getGameTime(), 0.1 + 1, 3 * program->getFrameSeconds());

    // The move lasts 100 s, so it is far from done when the limit of 0.2 s runs out.
    const auto stuck = run("wait-settled name:stuck 0.2\n");
    EXPECT_FALSE(stuck.ok);
    EXPECT_NE(stuck.message.find("not settled after 0.2 s of game time: Node 'stuck' (tag -1) still has 1 action(s) running"),
        std::string::npos) << stuck.message;
}

TEST_F(ScriptRunnerTest, QuitEndsTheScriptThere)
{
    start();
    const auto outcome = run("wait 0.5\nquit\nwait 10\n");
    EXPECT_TRUE(outcome.ok);
    EXPECT_TRUE(outcome.quit);
    // Had the last wait run, the clock would stand near 10.5.
    EXPECT_NEAR(program->getGameTime(), 0.5, 1e-3);
}

TEST_F(ScriptRunnerTest, ANodeOfNonFiniteSizeDumpsItsRectangleAsNull)
{
    start();
    program->runFrame();
    eng::Node* odd = eng::Node::create();
    odd->setTag(77);
    odd->setContentSize({ 10, 10 });
    // A width of 10 times infinity is infinite, and JSON has no way to write such a number.
    odd->setScale(std::numeric_limits<float>::infinity());
    eng::Director::getInstance().getRunningScene()->addChild(odd);
    const std::string path = folder.file("odd.json");
    const auto outcome = run("dump " + path + "\n");
    ASSERT_TRUE(outcome.ok) << outcome.message;
    const picojson::value dumped = readJson(path);
    const auto* node = findTag(dumped, 77);
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->at("rect").get<picojson::object>().at("width").is<picojson::null>());
}

TEST(ScriptProgramTest, SameScriptTwiceGivesIdenticalDumpsAndAFailingExpectExitsNonZero)
{
    test::TemporaryFolder folder;
    // Writes the script to a file, runs a whole program on it and returns the exit status. The
    // services are shared by the process, so they are reset before the next run. All runs use one
    // data folder, and a later one starts with whatever an earlier one left there.
    const auto runProgram = [&](const std::string& script, const std::string& name) {
        test::writeFileBytes(folder.file(name + ".txt"), script);
        korvel::DesktopOptions options;
        options.headless = true;
        options.dataDir = folder.path();
        options.scriptFile = folder.file(name + ".txt");
        korvel::DesktopProgram program(options, korvel::demoLifecycle(), { "--settings", folder.file("none") });
        const int status = program.run();
        eng::Services::reset();
        return status;
    };
    // Ends in an open dump command, so that the runs differ in nothing but the file they write to.
    const std::string play = "wait 0.7\ntap tag:2\nwait 1.3\ndown 100 100\nmove 120 90\nup 130 90\ndump ";
    EXPECT_EQ(runProgram(play + folder.file("one.json") + "\n", "one"), 0);
    EXPECT_EQ(runProgram(play + folder.file("two.json") + "\n", "two"), 0);
    const std::string one = test::readFileBytes(folder.file("one.json"));
    // Two empty files would be equal too, so the dump must first have some content.
    EXPECT_GT(one.size(), 100u);
    // Compared byte by byte: a value in the dump that varies from run to run, such as a time of
    // day, would fail this.
    EXPECT_EQ(one, test::readFileBytes(folder.file("two.json")));

    EXPECT_NE(runProgram("wait 0.1\nexpect name:Missing\n", "fails"), 0);
}

} // namespace
