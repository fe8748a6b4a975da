#pragma once

#include "engine/FFmpeg.h"

// Turns a scaled picture of the CPU graph into the 32-bit RGB the CPU surface draws, at the
// moment it is shown: while a picture waits for its time it keeps its 4:2:0 form, which is
// under half the size, and a picture dropped as late is never converted at all.
// One thread at a time; the RGB pictures may be freed on any thread.
class RgbConverter {
public:
    // Takes the frame and returns its RGB picture, with the frame's time and properties; the
    // frame itself when it is RGB already; none when it cannot be made.
    ff::FramePtr Convert(ff::FramePtr frame);
    // Gets ready for pictures of at most this size while the first one is being decoded:
    // setting up the scaler and touching a fresh buffer take longer than the conversion.
    void Prepare(int width, int height);

private:
    ff::ScalerPtr scaler_;
    int width_ = 0, height_ = 0, format_ = -1;  // what the scaler was made for
    // Recycled picture buffers: a new 2 MB buffer per picture would be faulted in page by page.
    bool Pool(int size);
    bool Scaler(int width, int height, int format);

    ff::PoolPtr pool_;
    int poolSize_ = 0;
    int colorspace_ = -1;  // the colour matrix and range the scaler was set up for
    int range_ = -1;
};
