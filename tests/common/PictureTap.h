#pragma once

#include <QPointer>
#include <functional>

#include "engine/Decoder.h"
#include "engine/FrameSink.h"

// A decoder's sink for as long as it lives: hands each picture to a function on the player
// thread. Its end takes it off the decoder and waits for a picture under way, so what the
// function touches may go right after the tap.
class PictureTap : public FrameSink {
public:
    using See = std::function<void(ff::FramePtr)>;
    PictureTap(Decoder* decoder, See see);
    ~PictureTap() override;
    PictureTap(const PictureTap&) = delete;
    PictureTap& operator=(const PictureTap&) = delete;

    void Put(ff::FramePtr frame) override { see_(std::move(frame)); }

private:
    QPointer<Decoder> decoder_;  // a decoder gone first has nothing to take it off
    See see_;
};
