// FFmpeg's side of VideoFrame, built as a module of its own: FFmpeg and the ninety
// libraries it brings are loaded only when a movie file first needs its picture.
#include <QImage>
#include <QString>
#include <optional>
#include <QFile>
#include <QTransform>
#include <cmath>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "platform/ffmpeg/FFmpegHandles.h"

namespace quillane {

namespace {

struct ScalerRelease {
    void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};

using ScalerHandle = std::unique_ptr<SwsContext, ScalerRelease>;

// An empty handle means that the file could not be opened or its streams not determined.
FormatHandle openFile(const QString& path) {
    AVFormatContext* raw = nullptr;
    if (avformat_open_input(&raw, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return {};
    FormatHandle format(raw);
    if (avformat_find_stream_info(format.get(), nullptr) < 0)
        return {};
    return format;
}

CodecHandle openDecoder(const AVStream* stream) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
        return {};
    CodecHandle decoder(avcodec_alloc_context3(codec));
    if (!decoder || avcodec_parameters_to_context(decoder.get(), stream->codecpar) < 0)
        return {};
    // One frame is wanted; frame threads would only buffer more input before answering.
    decoder->thread_count = 1;
    if (avcodec_open2(decoder.get(), codec, nullptr) < 0)
        return {};
    return decoder;
}

// Feeds the stream's packets to the decoder until it gives its first frame, then drains it
// at the end of the file.
FrameHandle decodeFirstFrame(AVFormatContext* format, AVCodecContext* decoder, int streamIndex) {
    FrameHandle frame(av_frame_alloc());
    PacketHandle packet(av_packet_alloc());
    if (!frame || !packet)
        return {};
    while (av_read_frame(format, packet.get()) >= 0) {
        // Noted before the unref below, which resets the packet's fields.
        const bool ours = packet->stream_index == streamIndex;
        const int sent = ours ? avcodec_send_packet(decoder, packet.get()) : 0;
        av_packet_unref(packet.get());
        // A packet the decoder rejects is passed over in the hope of a later good one. EAGAIN is
        // let through, because it means that output is waiting to be received.
        if (sent < 0 && sent != AVERROR(EAGAIN))
            continue;
        if (ours && avcodec_receive_frame(decoder, frame.get()) == 0)
            return frame;
    }
    // A decoder that reorders frames may hold back its first one until nullptr tells it that no
    // more input follows, as in a very short file.
    avcodec_send_packet(decoder, nullptr);
    if (avcodec_receive_frame(decoder, frame.get()) == 0)
        return frame;
    return {};
}

// The frame's shown size (pixel aspect applied) fitted into a square of maxPixels.
QSize targetSize(const AVFrame* frame, int maxPixels) {
    double width = frame->width;
    const double height = frame->height;
    // Pixels need not be square: 720 × 576 with an aspect of 16:15 is shown as 768 × 576, and for
    // a maxPixels of 256 the scale of 1/3 gives 256 × 192.
    if (frame->sample_aspect_ratio.num > 0 && frame->sample_aspect_ratio.den > 0)
        width *= av_q2d(frame->sample_aspect_ratio);
    // Capped at 1, so a small picture is not enlarged.
    const double scale = std::min(1.0, double(maxPixels) / std::max(width, height));
    // Rounding could bring the short side of a very long picture to 0, which could not be scaled
    // to, hence the least size of 1.
    return {std::max(1, int(std::lround(width * scale))),
            std::max(1, int(std::lround(height * scale)))};
}

// Tells the scaler which YUV matrix and range the frame uses; with the wrong ones the colours or
// the contrast would shift.
void matchColourSpace(SwsContext* scaler, const AVFrame* frame) {
    const int* coefficients = sws_getCoefficients(frame->colorspace == AVCOL_SPC_UNSPECIFIED
                                                      ? SWS_CS_DEFAULT
                                                      : int(frame->colorspace));
    const int fullRange = frame->color_range == AVCOL_RANGE_JPEG ? 1 : 0;
    // The output takes the full range (the first 1). Brightness 0 and 1 << 16 for contrast and
    // saturation, which is 1.0 in 16.16 fixed point, leave the picture unadjusted.
    sws_setColorspaceDetails(scaler, coefficients, fullRange, sws_getCoefficients(SWS_CS_DEFAULT),
                             1, 0, 1 << 16, 1 << 16);
}

std::optional<QImage> toImage(const AVFrame* frame, QSize size) {
    // AV_PIX_FMT_RGB32 and QImage::Format_RGB32 lay out a pixel alike in native byte order, so the
    // scaler can write straight into the image.
    ScalerHandle scaler(sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format),
                                       size.width(), size.height(), AV_PIX_FMT_RGB32, SWS_AREA,
                                       nullptr, nullptr, nullptr));
    if (!scaler)
        return std::nullopt;
    matchColourSpace(scaler.get(), frame);
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        return std::nullopt;
    // RGB32 is packed, so only the first plane is used; its stride is the image's own bytes per
    // line.
    uint8_t* planes[4] = {image.bits(), nullptr, nullptr, nullptr};
    int strides[4] = {int(image.bytesPerLine()), 0, 0, 0};
    if (sws_scale(scaler.get(), frame->data, frame->linesize, 0, frame->height, planes, strides) <= 0)
        return std::nullopt;
    return image;
}

// The display matrix gives the counter-clockwise turn that makes the picture stand upright.
std::optional<QImage> upright(QImage image, const AVStream* stream) {
    size_t size = 0;
    const uint8_t* matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    // The matrix is nine 32-bit integers; without a complete one the picture is taken as upright
    // already.
    if (!matrix || size < 9 * sizeof(int32_t))
        return image;
    const double counterClockwise = av_display_rotation_get(reinterpret_cast<const int32_t*>(matrix));
    if (std::isnan(counterClockwise))
        return image;
    // Rounded to the nearest quarter: -90 degrees gives -1, and 358 gives 4, which the remainder
    // turns into 0.
    const int quarterTurns = int(std::lround(counterClockwise / 90.0)) % 4;
    if (quarterTurns == 0)
        return image;
    // QTransform turns clockwise for positive angles because y points down, hence the minus: -1
    // quarter turn becomes rotate(90).
    return image.transformed(QTransform().rotate(-90.0 * quarterTurns));
}

// Opens, decodes, scales and turns in that order, and gives nothing as soon as a step fails.
// `stream` points into `format`, which must therefore stay open until upright has read the display
// matrix.
std::optional<QImage> firstFrame(const QString& path, int maxPixels) {
    if (maxPixels <= 0)
        return std::nullopt;
    FormatHandle format = openFile(path);
    if (!format)
        return std::nullopt;
    const int streamIndex =
        av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (streamIndex < 0)
        return std::nullopt;
    const AVStream* stream = format->streams[streamIndex];
    CodecHandle decoder = openDecoder(stream);
    if (!decoder)
        return std::nullopt;
    FrameHandle frame = decodeFirstFrame(format.get(), decoder.get(), streamIndex);
    if (!frame || frame->width <= 0 || frame->height <= 0)
        return std::nullopt;
    // Scaling before turning is enough, since the limit is a square and a quarter turn still fits
    // it.
    std::optional<QImage> image = toImage(frame.get(), targetSize(frame.get(), maxPixels));
    if (!image)
        return std::nullopt;
    return upright(*image, stream);
}

} // namespace
} // namespace quillane

// The one entry point, looked up by name: false when the file has no decodable video.
extern "C" Q_DECL_EXPORT bool quillane_first_video_frame(const QString& path, int maxPixels, QImage* frame) {
    // `frame` is left untouched when there is no picture.
    const std::optional<QImage> image = quillane::firstFrame(path, maxPixels);
    if (!image)
        return false;
    *frame = *image;
    return true;
}
