/*
 * Encodes RGBA frames into one video through FFmpeg. Open builds the whole chain in Init: encoder,
 * container, pixel converter, output and header. Add then flips and converts a picture into the
 * one reused frame, sends it to the encoder and lets Drain move finished packets to the muxer.
 * Finish must come last: it flushes the frames the encoder still holds and writes the trailer.
 * headerWritten records whether a trailer is still owed, which the destructor uses to clean up
 * after a video that was not finished.
 */
#include "VideoEncoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace {

struct CodecChoice {
    const char* muxer;
    const char* encoder;
    AVPixelFormat pixels;
    // Encoder options, "name=value" pairs, chosen for speed at fair quality.
    const char* options;
};

// Pairs a container with an encoder, the pixel format it is fed and its options. The options
// belong to that very encoder, so the two have to be changed together.
CodecChoice ChoiceFor(VideoFormat format)
{
    switch (format) {
    case VideoFormat::Mp4:
        return {"mp4", "libx264", AV_PIX_FMT_YUV420P, "preset=veryfast:crf=23"};
    case VideoFormat::WebM:
        return {"webm", "libvpx-vp9", AV_PIX_FMT_YUV420P,
                "deadline=realtime:cpu-used=8:row-mt=1:crf=32:b=0"};
    case VideoFormat::Mkv:
        // bgr0 holds 8-bit RGB as it is, so decoding gives the pixels back.
        return {"matroska", "ffv1", AV_PIX_FMT_BGR0, "level=3:slicecrc=1"};
    case VideoFormat::Y4m:
        // wrapped_avframe passes pictures on uncompressed, which is the form the yuv4mpegpipe
        // muxer takes.
        return {"yuv4mpegpipe", "wrapped_avframe", AV_PIX_FMT_YUV420P, ""};
    }
    return {};
}

std::string Reason(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Tells whether colours go through a YUV matrix. Init asks twice, for the stream's tags and for
// the converter, and the two answers must agree.
bool IsYuv(AVPixelFormat format)
{
    return format == AV_PIX_FMT_YUV420P;
}

} // namespace

std::unique_ptr<VideoEncoder> VideoEncoder::Open(const std::string& target, VideoFormat format,
                                                 int width, int height, std::string* error)
{
    // Plain new, because make_unique cannot reach the private constructor. When Init fails
    // halfway, the destructor releases whatever was made so far.
    std::unique_ptr<VideoEncoder> encoder(new VideoEncoder);
    if (!encoder->Init(target, format, width, height, error))
        return nullptr;
    return encoder;
}

bool VideoEncoder::Init(const std::string& target, VideoFormat format, int width, int height,
                        std::string* error)
{
    this->width = width;
    this->height = height;
    // The libraries would print their own notes and warnings; every failure
    // comes back as a code and becomes the program's one line.
    av_log_set_level(AV_LOG_QUIET);

    const CodecChoice choice = ChoiceFor(format);
    const AVCodec* encoder = avcodec_find_encoder_by_name(choice.encoder);
    if (encoder == nullptr) {
        *error = std::string("this FFmpeg has no ") + choice.encoder + " encoder";
        return false;
    }
    int code = avformat_alloc_output_context2(&muxer, nullptr, choice.muxer, target.c_str());
    if (code < 0) {
        *error = std::string("cannot make a ") + choice.muxer + " container: " + Reason(code);
        return false;
    }
    // The stream belongs to muxer and is freed with it, so the destructor has no call for it.
    stream = avformat_new_stream(muxer, nullptr);
    codec = avcodec_alloc_context3(encoder);
    frame = av_frame_alloc();
    packet = av_packet_alloc();
    if (stream == nullptr || codec == nullptr || frame == nullptr || packet == nullptr) {
        *error = "out of memory for the video encoder";
        return false;
    }

    codec->width = width;
    codec->height = height;
    // One tick is one frame, so a pts of 20 lies at one second.
    codec->time_base = AVRational{1, kFramesPerSecond};
    codec->framerate = AVRational{kFramesPerSecond, 1};
    codec->pix_fmt = choice.pixels;
    // 0 lets the codec choose the number of threads.
    codec->thread_count = 0;
    if (IsYuv(choice.pixels)) {
        // Tagged as converted below, so that players turn it back into the
        // same colours whatever they would guess from the size.
        codec->color_range = AVCOL_RANGE_MPEG;
        codec->colorspace = AVCOL_SPC_BT709;
        codec->color_primaries = AVCOL_PRI_BT709;
        codec->color_trc = AVCOL_TRC_BT709;
    }
    // Containers such as MP4 keep the codec's headers once in the file's own header instead of in
    // the packets. The encoder has to know this before it is opened.
    if (muxer->oformat->flags & AVFMT_GLOBALHEADER)
        codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    av_dict_parse_string(&options, choice.options, "=", ":", 0);
    code = avcodec_open2(codec, encoder, &options);
    av_dict_free(&options);
    if (code < 0) {
        *error = std::string("cannot open the ") + choice.encoder + " encoder: " + Reason(code);
        return false;
    }
    // Has to follow avcodec_open2, which fills in the codec headers that are copied to the stream
    // here.
    code = avcodec_parameters_from_context(stream->codecpar, codec);
    if (code < 0) {
        *error = "cannot set up the video stream: " + Reason(code);
        return false;
    }
    // Only a wish: avformat_write_header may replace it with the container's own unit, which is
    // why Drain rescales every packet.
    stream->time_base = codec->time_base;
    stream->avg_frame_rate = codec->framerate;

    frame->format = choice.pixels;
    frame->width = width;
    frame->height = height;
    code = av_frame_get_buffer(frame, 0);
    if (code < 0) {
        *error = "cannot make a video frame: " + Reason(code);
        return false;
    }
    // Both sizes are the same, so only the pixel format changes.
    converter = sws_getContext(width, height, AV_PIX_FMT_RGBA, width, height, choice.pixels,
                               SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (converter == nullptr) {
        *error = "cannot convert RGBA to the video's pixel format";
        return false;
    }
    if (IsYuv(choice.pixels)) {
        const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
        // Full-range RGB in (1), limited-range BT.709 out (0), matching the tags set on the codec.
        // Brightness stays at 0, and 1 << 16 is 1.0 in fixed point for contrast and saturation.
        sws_setColorspaceDetails(converter, bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
    }

    // Opened only after the encoder and converter are ready, so that a failure in those leaves an
    // existing target untouched.
    code = avio_open(&muxer->pb, target.c_str(), AVIO_FLAG_WRITE);
    if (code < 0) {
        *error = "cannot write " + target + ": " + Reason(code);
        return false;
    }
    AVDictionary* muxerOptions = nullptr;
    // The index at the front: a browser can start playing before the end.
    if (format == VideoFormat::Mp4)
        av_dict_set(&muxerOptions, "movflags", "+faststart", 0);
    code = avformat_write_header(muxer, &muxerOptions);
    av_dict_free(&muxerOptions);
    if (code < 0) {
        *error = "cannot write the video's header: " + Reason(code);
        return false;
    }
    // From here on a trailer is owed, by Finish or else by the destructor.
    headerWritten = true;
    return true;
}

VideoEncoder::~VideoEncoder()
{
    // Only the trailer frees what the muxer holds; this file is given up.
    if (headerWritten)
        av_write_trailer(muxer);
    sws_freeContext(converter);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    if (muxer != nullptr) {
        avio_closep(&muxer->pb);
        avformat_free_context(muxer);
    }
}

bool VideoEncoder::Add(const std::uint8_t* rgbaBottomUp, std::string* error)
{
    // The encoder may still hold the last frame's buffers.
    int code = av_frame_make_writable(frame);
    if (code < 0) {
        *error = "cannot make a video frame: " + Reason(code);
        return false;
    }
    // Starting at the top row with a negative stride turns the picture the
    // right way up in the same pass.
    const int stride = width * 4;
    // At 640x480 the stride is 2560 and the start is 479 * 2560 = 1226240 bytes in, the last row
    // in memory and the top one of the picture.
    const std::uint8_t* const source[] = {rgbaBottomUp +
                                          static_cast<std::size_t>(height - 1) * stride};
    const int sourceStride[] = {-stride};
    sws_scale(converter, source, sourceStride, 0, height, frame->data, frame->linesize);
    // Counts the frames added, not their numbers in the scene, so a list such as 1,52 plays
    // without a gap.
    frame->pts = frames;
    code = avcodec_send_frame(codec, frame);
    if (code < 0) {
        *error = "cannot encode frame " + std::to_string(frames + 1) + ": " + Reason(code);
        return false;
    }
    ++frames;
    return Drain(error);
}

// Takes packets until the encoder wants more input (EAGAIN) or, after Finish's flush, has none
// left (EOF). An encoder may hold frames back, so one Add can write no packet or several.
bool VideoEncoder::Drain(std::string* error)
{
    for (;;) {
        int code = avcodec_receive_packet(codec, packet);
        if (code == AVERROR(EAGAIN) || code == AVERROR_EOF)
            return true;
        if (code < 0) {
            *error = "cannot encode the video: " + Reason(code);
            return false;
        }
        // With a stream unit of 1/1000 second, a pts of 3 at 1/20 becomes 150.
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        // Takes over the packet's data and leaves packet blank, ready for the next round without
        // an unref.
        code = av_interleaved_write_frame(muxer, packet);
        if (code < 0) {
            *error = "cannot write the video: " + Reason(code);
            return false;
        }
    }
}

bool VideoEncoder::Finish(std::string* error)
{
    // A null frame starts the flush. The encoder accepts no pictures after it, so Add cannot
    // follow Finish.
    int code = avcodec_send_frame(codec, nullptr);
    if (code < 0) {
        *error = "cannot finish the video: " + Reason(code);
        return false;
    }
    if (!Drain(error))
        return false;
    // Cleared before the call, so that the destructor does not write a second trailer even when
    // this one fails.
    headerWritten = false;
    code = av_write_trailer(muxer);
    // avio keeps a failed write to itself until asked.
    if (code == 0) {
        // Pushes out buffered bytes first, so that the error read next covers them too.
        avio_flush(muxer->pb);
        code = muxer->pb->error;
    }
    // Closing can fail as well, so its result counts. After an earlier error the output stays open
    // for the destructor to close.
    if (code == 0)
        code = avio_closep(&muxer->pb);
    if (code < 0) {
        *error = "cannot write the video: " + Reason(code);
        return false;
    }
    return true;
}
