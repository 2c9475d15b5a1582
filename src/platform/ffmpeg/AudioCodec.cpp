// FFmpeg's side of AudioFiles: the AAC writer and the decoder, in the module with the movie
// pictures so that FFmpeg is loaded only when a take is first recorded or played.
#include "platform/AudioFiles.h"

#include <QFile>
#include <QString>
#include <memory>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include "platform/ffmpeg/FFmpegHandles.h"

namespace quillane {

namespace {

struct ResamplerRelease {
    void operator()(SwrContext* context) const { swr_free(&context); }
};

using ResamplerHandle = std::unique_ptr<SwrContext, ResamplerRelease>;

// av_strerror writes a generic text even for a code it does not know, so its result needs no
// check.
QString describe(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

// Encodes mono float samples to AAC in an MPEG-4 file. begin must have succeeded before append,
// and finish comes last because it drains the encoder, which then takes no more samples. The first
// failure stays in error_ and makes later append and finish calls return false at once.
class FFmpegAacWriter final : public AacWriter {
public:
    // Also covers a writer dropped before finish or after a failed begin. avformat_free_context
    // does not close the file, so that happens first; after a finish that closed it, pb is null
    // and is not closed twice.
    ~FFmpegAacWriter() override {
        if (output_) {
            if (output_->pb)
                avio_closep(&output_->pb);
            avformat_free_context(output_);
        }
    }

    bool begin(const QString& path) {
        const QByteArray native = QFile::encodeName(path);
        // The container is named outright, so the suffix of `path` does not choose it.
        if (int code = avformat_alloc_output_context2(&output_, nullptr, "ipod", native.constData()); code < 0)
            return fail(QStringLiteral("no MPEG-4 audio container: ") + describe(code));
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
        if (!codec)
            return fail(QStringLiteral("no AAC encoder"));
        encoder_.reset(avcodec_alloc_context3(codec));
        encoder_->sample_fmt = AV_SAMPLE_FMT_FLTP;
        encoder_->sample_rate = AudioFiles::rate;
        av_channel_layout_default(&encoder_->ch_layout, 1);
        encoder_->bit_rate = 64000;
        // One tick is one sample, which lets encode use its running sample count as the timestamp.
        encoder_->time_base = AVRational{1, AudioFiles::rate};
        // Such containers keep the codec's configuration in their header instead of in the
        // packets. The encoder reads this flag when it is opened, so it must be set before
        // avcodec_open2.
        if (output_->oformat->flags & AVFMT_GLOBALHEADER)
            encoder_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (int code = avcodec_open2(encoder_.get(), codec, nullptr); code < 0)
            return fail(QStringLiteral("AAC encoder refused: ") + describe(code));
        stream_ = avformat_new_stream(output_, nullptr);
        if (!stream_)
            return fail(QStringLiteral("no stream"));
        // Only a wish: avformat_write_header may choose another time base, which is why send
        // rescales each packet.
        stream_->time_base = encoder_->time_base;
        // Copied after the encoder is opened, since only then is its configuration data there for
        // the header.
        avcodec_parameters_from_context(stream_->codecpar, encoder_.get());
        if (int code = avio_open(&output_->pb, native.constData(), AVIO_FLAG_WRITE); code < 0)
            return fail(QStringLiteral("cannot create ") + path + QStringLiteral(": ") + describe(code));
        if (int code = avformat_write_header(output_, nullptr); code < 0)
            return fail(QStringLiteral("cannot write the header: ") + describe(code));
        // A frame_size of 0 means that the encoder accepts any count; 1024 then serves as the
        // block size.
        frameSize_ = encoder_->frame_size > 0 ? encoder_->frame_size : 1024;
        frame_.reset(av_frame_alloc());
        packet_.reset(av_packet_alloc());
        return true;
    }

    // Encodes as many whole frames as there are and keeps the rest for the next call. With a frame
    // size of 1024, 700 samples waiting and 1500 new ones make 2200: two frames take 2048 and 152
    // stay. The used samples are erased once, after the loop, so the remainder is moved only once.
    bool append(const float* samples, qsizetype count) override {
        if (!error_.isEmpty())
            return false;
        pending_.insert(pending_.end(), samples, samples + count);
        size_t used = 0;
        while (pending_.size() - used >= size_t(frameSize_)) {
            if (!encode(pending_.data() + used, frameSize_))
                return false;
            used += size_t(frameSize_);
        }
        pending_.erase(pending_.begin(), pending_.begin() + qsizetype(used));
        return true;
    }

    // The order matters: the short last frame goes in first, then nullptr makes the encoder give
    // up what it holds, and only then can the trailer describe all packets. Closing the file here
    // rather than in the destructor lets a failure to write out buffered data be reported.
    bool finish() override {
        if (!error_.isEmpty())
            return false;
        if (!pending_.empty() && !encode(pending_.data(), int(pending_.size())))
            return false;
        pending_.clear();
        if (!send(nullptr))
            return false;
        if (int code = av_write_trailer(output_); code < 0)
            return fail(QStringLiteral("cannot finish the file: ") + describe(code));
        if (int code = avio_closep(&output_->pb); code < 0)
            return fail(QStringLiteral("cannot close the file: ") + describe(code));
        return true;
    }

    QString error() const override { return error_; }

private:
    // Returns false so that a caller can record the reason and leave in one statement.
    bool fail(const QString& reason) {
        error_ = reason;
        return false;
    }

    bool encode(const float* samples, int count) {
        AVFrame* frame = frame_.get();
        // The encoder may still hold a reference to the previous buffer, so the frame lets go of
        // it and gets a new one instead of overwriting it. Unreferencing also resets the fields,
        // which are therefore set again each time.
        av_frame_unref(frame);
        frame->format = AV_SAMPLE_FMT_FLTP;
        frame->sample_rate = AudioFiles::rate;
        av_channel_layout_default(&frame->ch_layout, 1);
        frame->nb_samples = count;
        if (int code = av_frame_get_buffer(frame, 0); code < 0)
            return fail(QStringLiteral("no frame: ") + describe(code));
        // The format is planar, but with one channel the first plane holds all the samples.
        std::copy(samples, samples + count, reinterpret_cast<float*>(frame->data[0]));
        // Timestamps count samples: full frames of 1024 start at 0, 1024, 2048 and so on.
        frame->pts = written_;
        written_ += count;
        return send(frame);
    }

    // Hands a frame (nullptr: the end) to the encoder and writes the packets it gives back.
    bool send(AVFrame* frame) {
        if (int code = avcodec_send_frame(encoder_.get(), frame); code < 0)
            return fail(QStringLiteral("encoder: ") + describe(code));
        for (;;) {
            const int code = avcodec_receive_packet(encoder_.get(), packet_.get());
            // Both are normal ends: EAGAIN means the encoder wants more input, and AVERROR_EOF
            // that it is empty after the nullptr frame.
            if (code == AVERROR(EAGAIN) || code == AVERROR_EOF)
                return true;
            if (code < 0)
                return fail(QStringLiteral("encoder: ") + describe(code));
            av_packet_rescale_ts(packet_.get(), encoder_->time_base, stream_->time_base);
            packet_->stream_index = stream_->index;
            // The call takes over the packet's reference and leaves it blank, so packet_ can be
            // reused without an unref.
            if (int written = av_interleaved_write_frame(output_, packet_.get()); written < 0)
                return fail(QStringLiteral("cannot write: ") + describe(written));
        }
    }

    // Not a FormatHandle, because that one closes inputs; the destructor frees this output
    // context.
    AVFormatContext* output_ = nullptr;
    // Belongs to output_ and is freed with it.
    AVStream* stream_ = nullptr;
    CodecHandle encoder_;
    FrameHandle frame_;
    PacketHandle packet_;
    int frameSize_ = 1024;
    int64_t written_ = 0;
    // Between successful appends this holds fewer than frameSize_ samples.
    std::vector<float> pending_;
    QString error_;
};

struct OpenedAudio {
    FormatHandle input;
    CodecHandle decoder;
    int stream = -1;
};

// Gives an open input with a ready decoder for its best audio stream, or nothing when any step
// fails. avformat_open_input frees the context itself on failure, so the handle takes it over only
// afterwards.
std::optional<OpenedAudio> openAudio(const QString& path) {
    AVFormatContext* raw = nullptr;
    if (avformat_open_input(&raw, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return std::nullopt;
    OpenedAudio opened{FormatHandle(raw), {}, -1};
    if (avformat_find_stream_info(raw, nullptr) < 0)
        return std::nullopt;
    const AVCodec* codec = nullptr;
    opened.stream = av_find_best_stream(raw, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (opened.stream < 0 || !codec)
        return std::nullopt;
    opened.decoder.reset(avcodec_alloc_context3(codec));
    if (avcodec_parameters_to_context(opened.decoder.get(), raw->streams[opened.stream]->codecpar) < 0 ||
        avcodec_open2(opened.decoder.get(), codec, nullptr) < 0)
        return std::nullopt;
    return opened;
}

// The stream's own duration is preferred to the container's, and seconds stays 0 when neither is
// known. A stream duration of 96000 at a time base of 1/48000 gives 2 seconds.
AudioStreamInfo infoOf(const OpenedAudio& audio) {
    const AVStream* stream = audio.input->streams[audio.stream];
    AudioStreamInfo info{audio.decoder->sample_rate, audio.decoder->ch_layout.nb_channels, 0};
    if (stream->duration != AV_NOPTS_VALUE)
        info.seconds = double(stream->duration) * av_q2d(stream->time_base);
    else if (audio.input->duration != AV_NOPTS_VALUE)
        info.seconds = double(audio.input->duration) / AV_TIME_BASE;
    return info;
}

// Converts whatever the decoder delivers to interleaved floats, either mono at AudioFiles::rate or
// with the source's own rate and channels. An empty handle means that the resampler could not be
// set up.
ResamplerHandle makeResampler(const AVCodecContext* decoder, bool mono44k) {
    AVChannelLayout outLayout;
    int outRate = decoder->sample_rate;
    if (mono44k) {
        av_channel_layout_default(&outLayout, 1);
        outRate = AudioFiles::rate;
    } else {
        av_channel_layout_copy(&outLayout, &decoder->ch_layout);
    }
    AVChannelLayout inLayout;
    av_channel_layout_copy(&inLayout, &decoder->ch_layout);
    SwrContext* raw = nullptr;
    const int code = swr_alloc_set_opts2(&raw, &outLayout, AV_SAMPLE_FMT_FLT, outRate, &inLayout,
                                         decoder->sample_fmt, decoder->sample_rate, 0, nullptr);
    // The resampler has its own copies of the layouts, so these are released whether or not the
    // call succeeded.
    av_channel_layout_uninit(&outLayout);
    av_channel_layout_uninit(&inLayout);
    ResamplerHandle resampler(raw);
    if (code < 0 || swr_init(raw) < 0)
        return {};
    return resampler;
}

// Passes decoded frames through the resampler to `take_`. The callback is held by reference and
// must outlive the converter; the samples it gets lie in buffer_, which the next convert call
// overwrites.
class Converter {
public:
    Converter(SwrContext* resampler, int channels, int outRate, int inRate, const AudioFiles::Take& take)
        : resampler_(resampler), channels_(channels), outRate_(outRate), inRate_(inRate), take_(take) {}

    // A decoded frame, or nullptr to drain what the resampler still holds.
    void convert(const AVFrame* frame) {
        const int inCount = frame ? frame->nb_samples : 0;
        // Room for the samples the resampler still holds plus the new ones, at the output rate and
        // rounded up, with 32 to spare. From 48000 to 24000, a delay of 16 and 1024 new samples
        // give 520 + 32 = 552.
        const int room = int(av_rescale_rnd(swr_get_delay(resampler_, inRate_) + inCount, outRate_, inRate_,
                                            AV_ROUND_UP)) + 32;
        buffer_.resize(size_t(room) * size_t(channels_));
        uint8_t* out = reinterpret_cast<uint8_t*>(buffer_.data());
        const int made = swr_convert(resampler_, &out, room, frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr,
                                     inCount);
        // swr_convert counts samples per channel, while take_ gets the number of floats: 500 made
        // in stereo are passed as 1000.
        if (made > 0)
            take_(buffer_.data(), qsizetype(made) * channels_);
    }

private:
    SwrContext* resampler_;
    int channels_;
    int outRate_;
    int inRate_;
    const AudioFiles::Take& take_;
    std::vector<float> buffer_;
};

bool readAudio(const QString& path, bool mono44k, const AudioFiles::Take& take, AudioStreamInfo* info) {
    std::optional<OpenedAudio> audio = openAudio(path);
    if (!audio)
        return false;
    // Filled before any decoding, so `info` can be set even when the result is false.
    if (info)
        *info = infoOf(*audio);
    AVCodecContext* decoder = audio->decoder.get();
    ResamplerHandle resampler = makeResampler(decoder, mono44k);
    if (!resampler)
        return false;
    const int channels = mono44k ? 1 : decoder->ch_layout.nb_channels;
    Converter converter(resampler.get(), channels, mono44k ? AudioFiles::rate : decoder->sample_rate,
                        decoder->sample_rate, take);
    PacketHandle packet(av_packet_alloc());
    FrameHandle frame(av_frame_alloc());
    bool decodedAny = false;
    // One packet may give no frame or several, so the decoder is emptied after each packet it
    // accepts.
    const auto drainFrames = [&] {
        while (avcodec_receive_frame(decoder, frame.get()) >= 0) {
            converter.convert(frame.get());
            decodedAny = true;
            av_frame_unref(frame.get());
        }
    };
    while (av_read_frame(audio->input.get(), packet.get()) >= 0) {
        // A packet the decoder rejects is skipped and reading goes on with the next.
        if (packet->stream_index == audio->stream && avcodec_send_packet(decoder, packet.get()) >= 0)
            drainFrames();
        av_packet_unref(packet.get());
    }
    // The decoder is drained before the resampler, since its last frames must still pass through
    // it.
    avcodec_send_packet(decoder, nullptr);
    drainFrames();
    converter.convert(nullptr);
    return decodedAny;
}

} // namespace
} // namespace quillane

// The caller owns the writer returned. On failure the result is nullptr, and the reason is copied
// out before the writer is destroyed.
extern "C" Q_DECL_EXPORT quillane::AacWriter* quillane_create_aac(const QString& path, QString* error) {
    // The encoder's statistics would otherwise go to standard error at every take's end.
    av_log_set_level(AV_LOG_ERROR);
    auto writer = std::make_unique<quillane::FFmpegAacWriter>();
    if (!writer->begin(path)) {
        if (error)
            *error = writer->error();
        return nullptr;
    }
    return writer.release();
}

extern "C" Q_DECL_EXPORT bool quillane_read_audio(const QString& path, bool mono44k,
                                                  const quillane::AudioFiles::Take& take,
                                                  quillane::AudioStreamInfo* info) {
    return quillane::readAudio(path, mono44k, take, info);
}

// Opens the file and its decoder as reading does, but passes no samples on; `info` is written only
// on success.
extern "C" Q_DECL_EXPORT bool quillane_probe_audio(const QString& path, quillane::AudioStreamInfo* info) {
    const std::optional<quillane::OpenedAudio> audio = quillane::openAudio(path);
    if (!audio)
        return false;
    *info = quillane::infoOf(*audio);
    return true;
}
