#pragma once

// The kinds of generic popup. A popup's node tag is its type, and both answers
// carry it back to the delegate.
enum Popup_Type : int {
    POPUP_CONFIRM = 1111,
    POPUP_MESSAGE = 1120,
    // Never shown; the hospital's answers treat it as the reverse of the others.
    POPUP_HOSPITAL = 1121,
    POPUP_SOS = 1122,
    POPUP_SMALL_BACKPACK = 1123,
    POPUP_MEDIUM_BACKPACK = 1124,
    POPUP_UPDATE_USERNAME = 1125,
    POPUP_LAST_TILE = 1126,
    POPUP_TERMS = 1127,
};
