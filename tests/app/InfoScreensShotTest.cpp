/*
 * Starts the program anew for each screen in a table, saves a picture and checks the layout of its
 * buttons: inside the panel, and no two overlapping. The table holds a function for making each
 * screen, so one loop serves them all. Positions are compared as world rectangles, whatever
 * parents the buttons hang under. The program and the services are dropped at the end of a round,
 * so the next start does not build on them.
 */
#include "ShotFixture.h"

#include "app/NodeInfo.h"

#include "game/core/BaseLayer.h"
#include "game/core/BaseScene.h"
#include "game/core/ResourceSetup.h"
#include "game/screens/KRBuyBitcoin.h"
#include "game/screens/KRCredits.h"
#include "game/screens/KRCryptoMining.h"
#include "game/screens/KRGlinter.h"
#include "game/screens/KRNFTDetails.h"
#include "game/screens/KRRewardInfo.h"
#include "game/screens/KRVisitLinks.h"

#include "engine/scene/Director.h"
#include "engine/services/BuildSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

// The file name serves both for the picture and as the trace that tells which screen failed.
struct Screen {
    const char* file;
    BaseLayer* (*create)();
};

// Gives the createScreen() functions one signature. A pointer to a function returning a derived
// class's pointer does not convert to the type of Screen::create, though the returned pointer
// itself does convert here.
template <typename T>
BaseLayer* make()
{
    return T::createScreen();
}

const Screen kScreens[] {
    { "glinter.png", &make<KRGlinter> },       { "crypto_mining.png", &make<KRCryptoMining> },
    { "visit_links.png", &make<KRVisitLinks> }, { "nft.png", &make<KRNFTDetails> },
    { "buy_bitcoin.png", &make<KRBuyBitcoin> }, { "credits.png", &make<KRCredits> },
    { "reward_info.png", &make<KRRewardInfo> },
};

// Adds the buttons below node in tree order, without those tagged TAG_BLOCKER. It goes on into the
// children of each node, a button or blocker included.
void collectButtons(eng::Node* node, std::vector<eng::Button*>& buttons)
{
    for (eng::Node* child : node->getChildren()) {
        if (auto* button = dynamic_cast<eng::Button*>(child); button && button->getTag() != TAG_BLOCKER)
            buttons.push_back(button);
        collectButtons(child, buttons);
    }
}

// True if an ancestor of node is a ScrollView; node itself does not count. Scrolled content may
// lie above or below the panel, so such buttons are spared the vertical check.
bool insideScrolledOut(const eng::Node* node)
{
    for (const eng::Node* up = node->getParent(); up; up = up->getParent())
        if (dynamic_cast<const eng::ScrollView*>(up))
            return true;
    return false;
}

// Each information screen through the desktop program with no game art, as a
// player would see it. Set KORVEL_KEEP_SCREENSHOTS to a folder to keep the
// pictures and look at them.
class InfoScreensShotTest : public apptest::ShotFixture { };

TEST_F(InfoScreensShotTest, EveryScreenLaysOutItsButtonsApartOnThePanelWithoutArt)
{
    for (const Screen& entry : kScreens) {
        SCOPED_TRACE(entry.file);
        BaseLayer* screen = nullptr;
        start(launching([&] {
            ResourceSetup::apply(*eng::Director::getInstance().getOpenGLView());
            // The settings must be in place before entry.create(), so that a screen can read its
            // links while it is built.
            auto settings = std::make_shared<eng::BuildSettings>();
            settings->setLink("company_name", "Example Games Ltd");
            settings->setLink("credits.music", "https://music.example/tracks");
            settings->setLink("visit_links.bitcoin_info", "https://bitcoin-info.example/what-is-bitcoin");
            settings->setLink("crypto_mining.pool_stats.domain", "pools.example");
            eng::Services::setBuildSettings(settings);
            BaseScene* scene = BaseScene::create();
            screen = entry.create();
            scene->addChild(screen);
            eng::Director::getInstance().runWithScene(scene);
            return true;
        }));
        runSeconds(1.0);

        saveShot(entry.file);

        // The panel is taken to be the last child of the screen. A node placed after it would be
        // measured in its stead.
        eng::Node* panel = screen->getChildren().back();
        const eng::Rect panelRect = korvel::NodeInfo::worldRect(*panel);
        std::vector<eng::Button*> buttons;
        collectButtons(panel, buttons);
        // Without this, a screen with no buttons would pass, since the loops below would have
        // nothing to check.
        ASSERT_FALSE(buttons.empty());
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const eng::Rect rect = korvel::NodeInfo::worldRect(*buttons[i]);
            SCOPED_TRACE(buttons[i]->getTag());
            // The sides are checked for scrolled buttons and the cross too, with one unit of slack
            // for rounding.
            EXPECT_GE(rect.getMinX(), panelRect.getMinX() - 1);
            EXPECT_LE(rect.getMaxX(), panelRect.getMaxX() + 1);
            // The cross sits across the panel's top edge.
            if (!insideScrolledOut(buttons[i]) && buttons[i]->getTag() != TAG_CLOSE) {
                EXPECT_GE(rect.getMinY(), panelRect.getMinY() - 1);
                EXPECT_LE(rect.getMaxY(), panelRect.getMaxY() + 1);
            }
            // Starting at i + 1 takes each pair once and never a button with itself: three buttons
            // give 0-1, 0-2 and 1-2.
            for (std::size_t j = i + 1; j < buttons.size(); ++j)
                EXPECT_FALSE(rect.intersectsRect(korvel::NodeInfo::worldRect(*buttons[j])))
                    << buttons[i]->getTag() << " overlaps " << buttons[j]->getTag();
        }
        // The program goes first, while the services it was started with are still there.
        program.reset();
        eng::Services::reset();
    }
}

} // namespace
