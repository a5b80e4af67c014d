#pragma once

// What a popup screen opened over the town or the mine tells its opener when it
// is done: the stored state changed (refresh what shows it), or it was closed.
enum PopupResult : int {
    POPUP_RESULT_UPDATED = 0,
    POPUP_RESULT_CLOSED = 1,
};
