#pragma once

// The dig in progress: the solid tile the hammer works on (by index, -1 for none), the
// cracks made on it since it was chosen, and whether the hammer is held. The scene
// owns one and asks it; nothing else keeps this state.
class MineDigging {
public:
    // A tile keeps at most this many cracks when it is chosen again.
    static constexpr int kMaxKeptHits = 5;

    // The tile becomes the target and takes back the cracks it kept, when they are a
    // count it can show (0 to 5); any other count starts again from none.
    void aimAt(int index, int keptHits);
    void forgetTarget() { target = -1; }
    int targetIndex() const { return target; }

    // One more crack; returns the count before it, which names its picture.
    int crack() { return cracks++; }
    void forgetHits() { cracks = 0; }
    int hits() const { return cracks; }

    void holdHammer() { hammerHeld = true; }
    void releaseHammer() { hammerHeld = false; }
    bool isHammerHeld() const { return hammerHeld; }

private:
    int target { -1 };
    int cracks { 0 };
    bool hammerHeld { false };
};
