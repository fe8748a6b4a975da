#pragma once

// Tells which of the decoder's reports still matter to their receiver. The decoder's
// reports are queued, so some arrive after the receiver stopped their run or seeked away
// from their position; each carries the serial it was made under (Decoder::Play, Seek).
// User-interface thread only.
class RunGate {
public:
    // A run asked for with this serial (Decoder::Play's result).
    void Begin(int serial);
    // The run was stopped: nothing of it matters any more.
    void End();
    // A seek was accepted under this serial (Decoder::Seek's result, 0 when refused).
    void Seeked(int serial);

    // A report of the run asked for last, while it is not stopped.
    bool Current(int serial) const;
    // A position of that run at or after the last accepted seek.
    bool Fresh(int serial) const;

private:
    bool active_ = false;
    int run_ = 0;
    int seek_ = 0;
};
