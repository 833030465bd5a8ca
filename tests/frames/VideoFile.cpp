// Videos read back as a player would, so that the tests judge what the tool
// wrote by what comes out of the file, not by what went into the encoder.

#include "VideoFile.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <memory>

namespace {

// Turns a negative FFmpeg return code into readable text for the error messages.
std::string Reason(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Closes the input on every way out of ReadVideo. A failed open leaves context null, which
// avformat_close_input accepts.
struct Demuxer {
    AVFormatContext* context = nullptr;
    ~Demuxer() { avformat_close_input(&context); }
};
struct Decoder {
    AVCodecContext* context = nullptr;
    ~Decoder() { avcodec_free_context(&context); }
};
// One packet and one frame are reused for the whole file. The converter stays null until the first
// kept frame needs it.
struct Buffers {
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* converter = nullptr;
    ~Buffers()
    {
        sws_freeContext(converter);
        av_frame_free(&frame);
        av_packet_free(&packet);
    }
};

// Converts one decoded frame at its own size, so only the pixel format and colours change. The
// converter is handed back through the pointer for the next frame to reuse.
FrameImage ToRgba(const AVFrame& frame, SwsContext** converter)
{
    FrameImage image;
    image.width = frame.width;
    image.height = frame.height;
    // The cast comes first so that the product is worked out in size_t, not int.
    image.rgba.assign(static_cast<std::size_t>(frame.width) * frame.height * 4, 0);
    *converter = sws_getCachedContext(
        *converter, frame.width, frame.height, static_cast<AVPixelFormat>(frame.format),
        frame.width, frame.height, AV_PIX_FMT_RGBA, SWS_POINT, nullptr, nullptr, nullptr);
    // As a player does: the colour matrix and range the stream is tagged
    // with, BT.601 and limited range when it says nothing.
    if (frame.colorspace != AVCOL_SPC_UNSPECIFIED || frame.color_range != AVCOL_RANGE_UNSPECIFIED) {
        const int* matrix = sws_getCoefficients(
            frame.colorspace == AVCOL_SPC_UNSPECIFIED ? SWS_CS_DEFAULT : frame.colorspace);
        // The 1 asks for full range RGB output. Brightness 0 and 1 << 16, which is 1.0 in 16.16
        // fixed point, for contrast and saturation leave the picture unadjusted.
        sws_setColorspaceDetails(*converter, matrix, frame.color_range == AVCOL_RANGE_JPEG, matrix,
                                 1, 0, 1 << 16, 1 << 16);
    }
    // Written from the last row up, so that row 0 is the bottom one.
    const int stride = frame.width * 4;
    // For a 4 x 3 frame the stride is 16, so writing starts at byte 32 and steps back to 16 and
    // then 0.
    std::uint8_t* const target[] = {image.rgba.data() +
                                    static_cast<std::size_t>(frame.height - 1) * stride};
    const int targetStride[] = {-stride};
    sws_scale(*converter, frame.data, frame.linesize, 0, frame.height, target, targetStride);
    return image;
}

// Takes every frame the decoder has ready.
bool Receive(Decoder& decoder, Buffers& buffers, bool keepFrames, VideoFile* video,
             std::string* error)
{
    for (;;) {
        const int code = avcodec_receive_frame(decoder.context, buffers.frame);
        // EAGAIN means the decoder wants another packet, and EOF that it is fully drained; neither
        // is an error.
        if (code == AVERROR(EAGAIN) || code == AVERROR_EOF)
            return true;
        if (code < 0) {
            *error = "frame " + std::to_string(video->frames + 1) + ": " + Reason(code);
            return false;
        }
        ++video->frames;
        if (keepFrames)
            video->images.push_back(ToRgba(*buffers.frame, &buffers.converter));
        av_frame_unref(buffers.frame);
    }
}

} // namespace

// Opens the file, picks its video stream, then feeds packets to the decoder and collects frames
// through Receive. The frame count and images are added to, not reset, so pass a fresh VideoFile;
// after a failure it may be partly filled.
bool ReadVideo(const std::string& path, bool keepFrames, VideoFile* video, std::string* error)
{
    Demuxer demuxer;
    int code = avformat_open_input(&demuxer.context, path.c_str(), nullptr, nullptr);
    if (code < 0) {
        *error = path + ": " + Reason(code);
        return false;
    }
    code = avformat_find_stream_info(demuxer.context, nullptr);
    const AVCodec* codec = nullptr;
    // Carries either a stream number or a negative error from either call, so one check below
    // covers both.
    const int index =
        code < 0 ? code
                 : av_find_best_stream(demuxer.context, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (index < 0) {
        *error = path + ": no video stream: " + Reason(index);
        return false;
    }
    const AVStream* stream = demuxer.context->streams[index];
    Decoder decoder;
    decoder.context = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(decoder.context, stream->codecpar);
    code = avcodec_open2(decoder.context, codec, nullptr);
    if (code < 0) {
        *error = path + ": cannot open the decoder: " + Reason(code);
        return false;
    }
    video->codec = avcodec_get_name(stream->codecpar->codec_id);
    video->pixelFormat = av_get_pix_fmt_name(decoder.context->pix_fmt);
    video->width = decoder.context->width;
    video->height = decoder.context->height;
    video->rateNumerator = stream->avg_frame_rate.num;
    video->rateDenominator = stream->avg_frame_rate.den;

    Buffers buffers;
    while ((code = av_read_frame(demuxer.context, buffers.packet)) >= 0) {
        if (buffers.packet->stream_index == index)
            code = avcodec_send_packet(decoder.context, buffers.packet);
        // Released before the check on code, so that a failed send does not keep the packet's
        // data. Packets of other streams are dropped here undecoded.
        av_packet_unref(buffers.packet);
        if (code < 0) {
            *error = path + ": " + Reason(code);
            return false;
        }
        // Emptying the decoder after each packet keeps it ready to accept the next one.
        if (!Receive(decoder, buffers, keepFrames, video, error))
            return false;
    }
    // The loop ends on any negative code, and only end of file is a normal end.
    if (code != AVERROR_EOF) {
        *error = path + ": " + Reason(code);
        return false;
    }
    // A null packet tells the decoder that no more input comes, so it gives out frames it still
    // holds back for reordering. Without it the last frames could be missing from the count.
    avcodec_send_packet(decoder.context, nullptr);
    return Receive(decoder, buffers, keepFrames, video, error);
}
