#pragma once

// One owner per FFmpeg object, so that every path out of a media run (an error carrier
// included) frees all of them.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavformat/avformat.h>
#include <libavformat/avio.h>
#include <libavutil/channel_layout.h>
#include <libavutil/cpu.h>
#include <libavutil/frame.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

#include <memory>

namespace ff {

struct FormatDeleter {
    // With a custom input context the format context leaves the I/O context alone.
    void operator()(AVFormatContext* p) const { avformat_close_input(&p); }
};
struct IoDeleter {
    // The I/O context may have replaced its buffer, so free the one it holds now.
    void operator()(AVIOContext* p) const {
        av_freep(&p->buffer);
        avio_context_free(&p);
    }
};
struct BufferDeleter {
    void operator()(unsigned char* p) const { av_free(p); }
};
struct CodecDeleter {
    void operator()(AVCodecContext* p) const { avcodec_free_context(&p); }
};
struct FrameDeleter {
    void operator()(AVFrame* p) const { av_frame_free(&p); }
};
struct PacketDeleter {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct GraphDeleter {
    void operator()(AVFilterGraph* p) const { avfilter_graph_free(&p); }
};
struct ScalerDeleter {
    void operator()(SwsContext* p) const { sws_freeContext(p); }
};
struct PoolDeleter {
    // Buffers still in use keep the pool alive until they come back.
    void operator()(AVBufferPool* p) const { av_buffer_pool_uninit(&p); }
};

using FormatPtr = std::unique_ptr<AVFormatContext, FormatDeleter>;
using IoPtr = std::unique_ptr<AVIOContext, IoDeleter>;
using BufferPtr = std::unique_ptr<unsigned char, BufferDeleter>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecDeleter>;
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;
using GraphPtr = std::unique_ptr<AVFilterGraph, GraphDeleter>;
using ScalerPtr = std::unique_ptr<SwsContext, ScalerDeleter>;
using PoolPtr = std::unique_ptr<AVBufferPool, PoolDeleter>;

inline FramePtr MakeFrame() {
    return FramePtr(av_frame_alloc());
}

}  // namespace ff
