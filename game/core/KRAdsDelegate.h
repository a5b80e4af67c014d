#pragma once

// Receives the reward of a rewarded video that the implementer asked for.
class KRAdsDelegate {
public:
    // A delegate that goes away is dropped from the ads singleton, so a late
    // finish report never reaches it.
    virtual ~KRAdsDelegate();

    virtual void adsDidFinish(int reward) = 0;
};
