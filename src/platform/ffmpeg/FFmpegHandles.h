#pragma once

// Owners of the FFmpeg objects the module's readers and writers share, each released the
// way FFmpeg asks.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <memory>

namespace quillane {

struct FormatRelease {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecRelease {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameRelease {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketRelease {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

using FormatHandle = std::unique_ptr<AVFormatContext, FormatRelease>;
using CodecHandle = std::unique_ptr<AVCodecContext, CodecRelease>;
using FrameHandle = std::unique_ptr<AVFrame, FrameRelease>;
using PacketHandle = std::unique_ptr<AVPacket, PacketRelease>;

} // namespace quillane
