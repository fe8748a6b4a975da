/*
 * Attaches itself as the decoder's sink, and detaches on destruction only while the decoder still
 * lives.
 */
#include "PictureTap.h"

PictureTap::PictureTap(Decoder* decoder, See see) : decoder_(decoder), see_(std::move(see)) {
    decoder->SetSink(this);
}

PictureTap::~PictureTap() {
    if (decoder_)
        decoder_->DropSink(this);
}
