/*
 * Checks that a node holds a reference to its attachment, that an attachment belongs to one node
 * at a time, and that it is detached when that node dies.
 */
#include "engine/base/ReleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

struct Tag : NodeAttachment {
    static Tag* create()
    {
        auto* tag = new Tag();
        tag->autorelease();
        return tag;
    }
};

// A derived type, so asking for it must not return a plain Tag.
struct OtherTag : Tag { };

TEST(NodeAttachmentTest, NodeRetainsItsAttachmentsAndLetsThemGoWithIt)
{
    RefPtr<Tag> tag = Tag::create();
    RefPtr<Node> first = Node::create();
    RefPtr<Node> second = Node::create();
    // Drops the creation references, leaving one from the RefPtr and one from the node: 2 while
    // attached, 1 afterwards.
    ReleasePool::instance().drain();

    first->addAttachment(tag);
    EXPECT_EQ(tag->getNode(), first.get());
    EXPECT_EQ(first->getAttachment<Tag>(), tag.get());
    EXPECT_EQ(first->getAttachment<OtherTag>(), nullptr);

    second->addAttachment(tag); // moves
    EXPECT_EQ(tag->getNode(), second.get());
    EXPECT_TRUE(first->getAttachments().empty());
    EXPECT_EQ(tag->getReferenceCount(), 2);

    first->removeAttachment(tag); // not first's: nothing happens
    EXPECT_EQ(tag->getNode(), second.get());

    second = nullptr; // the node goes
    EXPECT_EQ(tag->getNode(), nullptr);
    EXPECT_EQ(tag->getReferenceCount(), 1);
}

} // namespace
