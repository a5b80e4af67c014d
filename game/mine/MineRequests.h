#pragma once

#include <deque>
#include <map>

// The mine's requests in flight, by tag in the order sent, each with whether it holds a
// busy overlay. A reply or failure ends the oldest of its tag: a background request
// never takes down the overlay of another request of its tag.
class MineRequests {
public:
    enum class Ended {
        // No request of the tag was in flight.
        NONE,
        QUIET,
        BUSY,
    };

    void sent(int tag, bool busy);
    Ended end(int tag);
    // A request of the tag that holds an overlay is in flight.
    bool isBusyPending(int tag) const;

private:
    std::map<int, std::deque<bool>> inFlight;
};
