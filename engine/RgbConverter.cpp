#include "RgbConverter.h"

#include <cstring>

namespace {
// Rows start on this many bytes, as the scaler's wide stores want.
constexpr int kAlign = 64;
}  // namespace

ff::FramePtr RgbConverter::Convert(ff::FramePtr frame) {
    if (!frame || frame->format == AV_PIX_FMT_RGB32)
        return frame;
    const int width = frame->width, height = frame->height;
    if (!Scaler(width, height, frame->format))
        return nullptr;
    SwsContext* scaler = scaler_.get();
    // The matrix and range the picture was made with, as the graph's own conversion used them.
    const int full = frame->color_range == AVCOL_RANGE_JPEG ? 1 : 0;
    if (frame->colorspace != colorspace_ || full != range_) {
        colorspace_ = frame->colorspace;
        range_ = full;
        const int space = frame->colorspace == AVCOL_SPC_UNSPECIFIED ? SWS_CS_DEFAULT : frame->colorspace;
        const int* table = sws_getCoefficients(space);
        sws_setColorspaceDetails(scaler, table, full, table, 1, 0, 1 << 16, 1 << 16);
    }

    ff::FramePtr rgb = ff::MakeFrame();
    if (!rgb)
        return nullptr;
    const int stride = FFALIGN(width * 4, kAlign);
    rgb->buf[0] = Pool(stride * height) ? av_buffer_pool_get(pool_.get()) : nullptr;
    if (!rgb->buf[0] || av_frame_copy_props(rgb.get(), frame.get()) < 0)
        return nullptr;
    rgb->format = AV_PIX_FMT_RGB32;
    rgb->width = width;
    rgb->height = height;
    rgb->data[0] = rgb->buf[0]->data;
    rgb->linesize[0] = stride;
    sws_scale(scaler, frame->data, frame->linesize, 0, height, rgb->data, rgb->linesize);
    return rgb;
}

bool RgbConverter::Pool(int size) {
    // Buffers a little larger than a picture serve it too (the area may have shrunk a little);
    // far larger ones would hold memory for nothing.
    if (!pool_ || size > poolSize_ || size < poolSize_ / 2) {
        pool_.reset(av_buffer_pool_init(size, av_buffer_alloc));
        poolSize_ = pool_ ? size : 0;
    }
    return bool(pool_);
}

void RgbConverter::Prepare(int width, int height) {
    if (width <= 0 || height <= 0)
        return;
    const int stride = FFALIGN(width * 4, kAlign);
    if (Pool(stride * height)) {
        AVBufferRef* b = av_buffer_pool_get(pool_.get());
        if (b)
            memset(b->data, 0, size_t(b->size));
        av_buffer_unref(&b);  // back into the pool, its pages in memory
    }
    Scaler(width, height, AV_PIX_FMT_YUV420P);
}

bool RgbConverter::Scaler(int width, int height, int format) {
    if (scaler_ && width == width_ && height == height_ && format == format_)
        return true;
    scaler_.reset(sws_getContext(width, height, AVPixelFormat(format), width, height, AV_PIX_FMT_RGB32,
                                 SWS_POINT, nullptr, nullptr, nullptr));
    width_ = width;
    height_ = height;
    format_ = format;
    colorspace_ = range_ = -1;  // a new scaler starts from the default matrix
    return bool(scaler_);
}
