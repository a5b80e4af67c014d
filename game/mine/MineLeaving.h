#pragma once

// The ways out of the mine and how far each has gone: the proper exit asked for (and,
// after it failed, the step off the entrance it waits for), a notice whose Ok leaves
// for the town, and the scene replacement once it has begun. The scene owns one.
class MineLeaving {
public:
    // The scene replacement begins; false when one had begun already.
    bool leave();
    bool isLeaving() const { return leaving; }

    void startExit() { exiting = true; }
    // The exit was refused: the next try waits until he has stepped off the entrance.
    void exitRefused();
    bool isExiting() const { return exiting; }
    // Whether the exit still waits for him to step off; it stops waiting once he is off.
    bool waitsForStepOff(bool onEntrance);

    void leaveAfterNotice() { afterNotice = true; }
    bool leavesAfterNotice() const { return afterNotice; }
    // True once for a notice that leaves: the Ok that closes it.
    bool takeLeaveAfterNotice();

private:
    bool leaving { false };
    bool exiting { false };
    bool stepOffAwaited { false };
    bool afterNotice { false };
};
