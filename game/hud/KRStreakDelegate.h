#pragma once

// The opener of the streak popup. The popup keeps it and has nothing to report
// yet: the mine and the town implement it with empty bodies.
class KRStreakDelegate {
public:
    virtual ~KRStreakDelegate() = default;
    virtual void streakButtonCallback(int result) = 0;
};
