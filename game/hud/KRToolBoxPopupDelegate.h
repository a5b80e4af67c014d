#pragma once

// The opener of the tool panel (the HUD) is told when the panel closes.
class KRToolBoxPopupDelegate {
public:
    virtual ~KRToolBoxPopupDelegate() = default;

    // Done: the slots chosen in the panel are stored already.
    virtual void doneButtonAction() = 0;
    // The cross: the slots stored when the panel opened are back in the store.
    virtual void cancelButtonAction() = 0;
};
