/*
 * Walks an engine scene tree recursively, parent before children, so that a test can find a node
 * by tag, check a label's text or type into an edit box.
 */
#include "tests/support/NodeSearch.h"

#include "engine/scene/Node.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Label.h"

#include <gtest/gtest.h>

namespace test {

eng::Node* findByTag(eng::Node* root, int tag)
{
    for (eng::Node* child : root->getChildren()) {
        if (child->getTag() == tag)
            return child;
        if (eng::Node* found = findByTag(child, tag))
            return found;
    }
    return nullptr;
}

// Unlike findByTag, this tests root itself as well as what lies beneath it.
bool showsText(eng::Node* root, const std::string& text)
{
    if (auto* label = dynamic_cast<eng::Label*>(root); label && label->getString() == text)
        return true;
    for (eng::Node* child : root->getChildren())
        if (showsText(child, text))
            return true;
    return false;
}

void typeInto(eng::Node* root, int tag, const std::string& text)
{
    eng::Node* frame = findByTag(root, tag);
    // A failed ASSERT leaves only this function, so the calling test runs on unless it checks for
    // fatal failures.
    ASSERT_NE(frame, nullptr) << tag;
    auto* field = frame->getChildByTag<eng::EditBox>(tag);
    ASSERT_NE(field, nullptr) << tag;
    field->openKeyboard();
    field->insertText(text);
    field->closeKeyboard();
}

} // namespace test
