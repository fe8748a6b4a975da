#pragma once

#include "engine/FFmpeg.h"

// Where a decoder's pictures go when their time comes; the sink owns every picture it is given.
//
// Threads: Put runs on the "player" thread, one call at a time, and may read the Player's clock
// there. Decoder::SetSink and Decoder::DropSink wait for a Put under way to return: once they
// have, the old sink is never called again and may go. So Put must never wait for the thread
// that sets or drops the sink, nor set or drop one itself.
class FrameSink {
public:
    virtual ~FrameSink() = default;
    virtual void Put(ff::FramePtr frame) = 0;
};
