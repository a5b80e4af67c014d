#include "ProgramFixture.h"

#include "app/AppLifecycle.h"
#include "app/NodeFinder.h"
#include "app/NodeInfo.h"
#include "app/ScriptRunner.h"


#include "engine/scene/Director.h"

#include "tests/support/DummyApiKey.h"
#include "tests/support/PlayScript.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/ScriptedTown.h"
#include "tests/support/TilesReplyBuilder.h"

#include <ostream>
#include <string>

namespace {

const std::string kToken = "eyJhbGciOiJIUzI1NiJ9.sign-in-sizes";

struct PhoneSize {
    int width;
    int height;
    // The design area the frame's aspect ratio selects.
    float designWidth;
    float designHeight;
};

void PrintTo(const PhoneSize& size, std::ostream* out)
{
    *out << size.width << " x " << size.height;
}

// The common phone and tablet frames: wide phones (2:1 and wider), 16:9, the
// older 16:9 phones and a 4:3 tablet.
constexpr PhoneSize kSizes[] = {
    { 2436, 1125, 2436, 1125 }, { 2340, 1080, 2436, 1125 }, { 1920, 1080, 1136, 640 },
    { 1334, 750, 1136, 640 }, { 1136, 640, 1136, 640 }, { 1024, 768, 1024, 768 },
};

// The real program, headless at a phone's frame size, on the road from the home
// screen through a new game into the town, whose sign-in popup is answered: at
// every size the popup comes to rest filling the design area with its form
// inside it, and the road signs in. The cut-scenes' wipes take longer on a wide
// phone's larger design area.
class TownSignInSizesTest : public apptest::ProgramFixture, public ::testing::WithParamInterface<PhoneSize> {
protected:
    TownSignInSizesTest()
    {
        frameWidth = GetParam().width;
        frameHeight = GetParam().height;
        test::ScriptedTown::signIn(server, kToken);
        test::ScriptedTown::answer(server, "{}", "{}", test::TilesReplyBuilder::entranceShaft());
    }
    void TearDown() override { endGame(); }
    void startGame()
    {
        program = std::make_unique<korvel::DesktopProgram>(headlessOptions(), korvel::gameLifecycle(),
            std::vector<std::string> { "--settings", folder.file("none"), "--server", server.baseUrl(), "--api-key",
                test::kDummyApiKey });
        std::string error;
        ASSERT_TRUE(program->start(error)) << error;
    }
    void play(const test::PlayScript& script)
    {
        korvel::ScriptRunner runner(*program);
        const korvel::ScriptRunner::Outcome outcome = runner.run(script.text(), "sign-in");
        ASSERT_TRUE(outcome.ok) << outcome.message;
    }
    static eng::Rect worldRectOf(const std::string& target)
    {
        const korvel::NodeFinder::Result found = korvel::NodeFinder::find(korvel::NodeInfo::currentScene(), target);
        EXPECT_NE(found.node, nullptr) << found.error;
        return found.node ? korvel::NodeInfo::worldRect(*found.node) : eng::Rect {};
    }

    test::ScriptedServer server;
};

// The shared road as every test plays it: a tap that lands while a scene change
// or the popup's entrance is still running goes nowhere.
TEST_P(TownSignInSizesTest, TheNewGameRoadSignsInInTheTown)
{
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_NO_FATAL_FAILURE(play(test::PlayScript().newGameToTown().signInInTown("miner@mail.com", "secret1")));
    const std::vector<test::RecordedRequest> sent = server.requests();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front().path, "/v1/user/login");
    EXPECT_NE(sent.front().body.find("miner@mail.com"), std::string::npos) << sent.front().body;
    EXPECT_EQ(korvel::NodeFinder::find(korvel::NodeInfo::currentScene(), "tag:20011").node, nullptr);
}

TEST_P(TownSignInSizesTest, TheSignInPopupComesToRestInsideTheWindow)
{
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_NO_FATAL_FAILURE(play(test::PlayScript().newGameToTown().waitSettled("tag:20011")));
    const PhoneSize size = GetParam();
    const eng::Size design = eng::Director::getInstance().getWinSize();
    EXPECT_EQ(design.width, size.designWidth);
    EXPECT_EQ(design.height, size.designHeight);
    const eng::Rect window { 0, 0, design.width, design.height };
    const eng::Rect popup = worldRectOf("tag:20011");
    EXPECT_EQ(popup.origin.x, 0);
    EXPECT_EQ(popup.origin.y, 0);
    EXPECT_EQ(popup.size.width, design.width);
    EXPECT_EQ(popup.size.height, design.height);
    // The panel is 0.6 of the window high, and the boxes and the button are on it.
    const eng::Rect panel = worldRectOf("tag:20011/tag:13006");
    EXPECT_NEAR(panel.size.height, 0.6f * design.height, 0.5f);
    EXPECT_TRUE(window.containsPoint(panel.origin) && window.containsPoint({ panel.getMaxX(), panel.getMaxY() }));
    for (const char* part : { "tag:20011/tag:13001/tag:13001", "tag:20011/tag:13002/tag:13002", "tag:20011/tag:13004" }) {
        const eng::Rect shown = worldRectOf(part);
        EXPECT_TRUE(panel.containsPoint(shown.origin)) << part << " at " << shown.origin.x << ", " << shown.origin.y;
        EXPECT_TRUE(panel.containsPoint({ shown.getMaxX(), shown.getMaxY() })) << part;
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, TownSignInSizesTest, ::testing::ValuesIn(kSizes),
    [](const ::testing::TestParamInfo<PhoneSize>& info) {
        return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
    });

} // namespace
