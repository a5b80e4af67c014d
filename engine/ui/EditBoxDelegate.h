#pragma once

#include <string>

namespace eng {

class EditBox;

// What an edit box tells its owner, in this order for one session:
// editing did begin, text changed (once per change), editing did end (with how it
// ended), and, when the return key ended it, return.
class EditBoxDelegate {
public:
    enum class EndAction { UNKNOWN, TAB_TO_NEXT, TAB_TO_PREVIOUS, RETURN };

    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* editBox) { (void)editBox; }
    virtual void editBoxTextChanged(EditBox* editBox, const std::string& text)
    {
        (void)editBox;
        (void)text;
    }
    virtual void editBoxEditingDidEndWithAction(EditBox* editBox, EndAction action)
    {
        (void)editBox;
        (void)action;
    }
    virtual void editBoxReturn(EditBox* editBox) = 0;
};

} // namespace eng
