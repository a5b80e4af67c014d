/*
 * Builds a small scene and checks which node each textual target finds. Targets are steps of name,
 * tag or text joined by slashes, with later steps searched below the node found by the earlier
 * ones. Failures are checked through the error text as well as the null node.
 */
#include "app/NodeFinder.h"
#include "engine/base/ReleasePool.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

#include <gtest/gtest.h>

namespace {

using korvel::NodeFinder;

// Returns the child rather than the parent, so calls can be nested to build a branch from the top
// down.
eng::Node* named(eng::Node* parent, eng::Node* child, const std::string& name, int tag = eng::Node::INVALID_TAG)
{
    child->setName(name);
    child->setTag(tag);
    parent->addChild(child);
    return child;
}

TEST(NodeFinderTest, PathsOfNamesTagsAndTexts)
{
    eng::RefPtr<eng::Scene> scene = eng::Scene::create();
    eng::Node* hud = named(scene.get(), eng::Node::create(), "HUD_LAYER");
    eng::Node* coins = named(hud, eng::Node::create(), "", 100);
    // The box between the two lets "tag:100/name:count" show that a step reaches deeper
    // descendants, not just direct children.
    eng::Node* deep = named(named(coins, eng::Node::create(), "box"), eng::Label::createWithTTF("12", "", 10), "count");
    // Added earlier and placed higher than the visible button with the same title, so neither
    // order nor depth could explain the other one winning.
    eng::Node* hiddenOk = named(scene.get(), eng::Button::create(), "hiddenOk");
    static_cast<eng::Button*>(hiddenOk)->setTitleText("Ok");
    hiddenOk->setVisible(false);
    eng::Node* popup = named(scene.get(), eng::Node::create(), "popup");
    eng::Node* shownOk = named(named(popup, eng::Node::create(), "row"), eng::Button::create(), "shownOk");
    static_cast<eng::Button*>(shownOk)->setTitleText("Ok");
    // Holds a slash and quotes, so its target works only if quoted text is not split at the slash
    // and escaped quotes are read back.
    eng::Node* quoted = named(scene.get(), eng::Label::createWithTTF("a/b \"c\"", "", 10), "quoted");

    // The two null cases fail on ancestry: popup is a sibling of HUD_LAYER, and tag 100 lies above
    // count, not below it. A hidden node can still be found by its name.
    const struct {
        const char* target;
        eng::Node* node;
    } cases[] = {
        { "name:HUD_LAYER", hud },
        { "name:HUD_LAYER/tag:100", coins },
        { "tag:100/name:count", deep },
        { "text:12", deep },
        { "text:\"Ok\"", shownOk }, // shown beats hidden, whatever the depth
        { "name:popup/text:Ok", shownOk },
        { "name:hiddenOk", hiddenOk },
        { "text:\"a/b \\\"c\\\"\"", quoted },
        { "name:HUD_LAYER/name:popup", nullptr },
        { "name:count/tag:100", nullptr },
    };
    for (const auto& c : cases) {
        const NodeFinder::Result result = NodeFinder::find(scene.get(), c.target);
        EXPECT_EQ(result.node, c.node) << c.target << ": " << result.error;
        if (!c.node) {
            EXPECT_NE(result.error.find("nothing matches"), std::string::npos) << result.error;
        }
    }
    // A null root must give an error message instead of being searched.
    EXPECT_NE(NodeFinder::find(nullptr, "name:a").error.find("no running scene"), std::string::npos);
    // The scene reference is let go first, then the pool is drained, so the nodes do not linger
    // into other tests.
    scene = nullptr;
    eng::ReleasePool::instance().drain();
}

} // namespace
