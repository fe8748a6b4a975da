/*
 * Converts decoded pictures to packed 32-bit RGB at their own size with point sampling. The
 * swscale context, the last colour matrix and range applied, and a buffer pool sized for one
 * picture persist between calls, so frames of one size and colour setup reuse all of them.
 */
#include "RgbConverter.h"

namespace {
// Rows start on this many bytes, as the scaler's wide stores want.
constexpr int kAlign = 64;
}  // namespace

ff::FramePtr RgbConverter::Convert(ff::FramePtr frame) {
    if (!frame || frame->format == AV_PIX_FMT_RGB32)
        return frame;
    const int width = frame->width, height = frame->height;
    // sws_getCachedContext reuses or frees the context it is given, so scaler_ releases it first
    // and takes back the result, which is null on failure.
    SwsContext* scaler =
        sws_getCachedContext(scaler_.release(), width, height, AVPixelFormat(frame->format), width, height,
                             AV_PIX_FMT_RGB32, SWS_POINT, nullptr, nullptr, nullptr);
    scaler_.reset(scaler);
    if (!scaler)
        return nullptr;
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
    // A row of 1000 pixels takes 4000 bytes, padded to 4032.
    const int stride = FFALIGN(width * 4, kAlign);
    const int size = stride * height;
    if (!pool_ || size != poolSize_) {
        pool_.reset(av_buffer_pool_init(size, av_buffer_alloc));
        poolSize_ = size;
    }
    rgb->buf[0] = pool_ ? av_buffer_pool_get(pool_.get()) : nullptr;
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
