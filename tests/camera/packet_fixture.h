/*
 * Supplies recorder tests with input and reads their output back. PacketFixture builds an
 * in-memory input stream and, except for raw video, encodes its generated pictures once in the
 * constructor; tests then take packets from it through Copy with the timestamps they need.
 * ReadBack::Of opens a finished file and gathers its stream parameters and packets into plain
 * values that outlive the FFmpeg context. ReceivePackets is the draining loop behind the fixture's
 * encoding, and the caller frees what it appends.
 */
#pragma once

// Compressed packets as the preview's decode loop hands them to the recorder:
// a camera-like input stream (codec parameters, rates, time base) and the
// packets of a few generated pictures, encoded once with FFmpeg's own encoders.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace orlo_test {

// Every packet the encoder has ready, appended to packets.
inline void ReceivePackets(AVCodecContext* encoder, std::vector<AVPacket*>* packets) {
    for (;;) {
        AVPacket* packet = av_packet_alloc();
        // Any negative result ends the loop, whether the encoder wants more input or is fully
        // drained, so the packet allocated for that last try is freed here.
        if (avcodec_receive_packet(encoder, packet) < 0) {
            av_packet_free(&packet);
            return;
        }
        packets->push_back(packet);
    }
}

class PacketFixture {
public:
    struct Options {
        AVCodecID codec = AV_CODEC_ID_MJPEG;
        int width = 320;
        int height = 240;
        int pictures = 30;
        int gop = 0;  // for codecs with inter pictures: a key picture every gop
        AVRational avg_frame_rate{30, 1};
        AVRational r_frame_rate{30, 1};
        AVRational time_base{1, 30};  // of the input stream and its packets
    };

    // Throws when the context or the encoder cannot be set up. After construction the stream
    // carries the rates and codec parameters a recorder would read from a real input.
    explicit PacketFixture(const Options& options) : options_(options) {
        input_ = avformat_alloc_context();
        stream_ = avformat_new_stream(input_, nullptr);
        if (!input_ || !stream_) throw std::runtime_error("no input context");
        stream_->avg_frame_rate = options.avg_frame_rate;
        stream_->r_frame_rate = options.r_frame_rate;
        stream_->time_base = options.time_base;
        // Raw video needs no encoder: only the stream parameters are filled in and the packet list
        // stays empty, so size() is 0 and there is nothing for Copy to clone.
        if (options.codec == AV_CODEC_ID_RAWVIDEO) {
            stream_->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
            stream_->codecpar->codec_id = AV_CODEC_ID_RAWVIDEO;
            stream_->codecpar->format = AV_PIX_FMT_NV12;
            stream_->codecpar->width = options.width;
            stream_->codecpar->height = options.height;
            return;
        }
        Encode();
    }
    ~PacketFixture() {
        // av_packet_free clears only the loop's copy of the pointer, which is enough because the
        // vector goes away right after. Freeing the context also frees stream_.
        for (AVPacket* packet : packets_) av_packet_free(&packet);
        avformat_free_context(input_);
    }
    // A copied fixture would free the same packets and context a second time.
    PacketFixture(const PacketFixture&) = delete;
    PacketFixture& operator=(const PacketFixture&) = delete;

    AVStream* stream() const { return stream_; }
    AVRational time_base() const { return options_.time_base; }
    std::size_t size() const { return packets_.size(); }
    const AVPacket& packet(std::size_t i) const { return *packets_.at(i); }

    // A new reference to picture i's data with the given timestamps (in the
    // stream's time base): what the recorder receives and then owns.
    AVPacket* Copy(std::size_t i, std::int64_t pts, std::int64_t dts) const {
        // The clone refers to the same data buffer but has its own timestamps. The index wraps, so
        // a recording can be longer than the fixture: with 30 pictures, i = 31 takes picture 1. At
        // least one packet must exist.
        AVPacket* copy = av_packet_clone(packets_.at(i % packets_.size()));
        copy->pts = pts;
        copy->dts = dts;
        copy->duration = 0;
        return copy;
    }
    // Timestamps follow i itself, not the wrapped index: Copy(31) of a 30-picture fixture holds
    // picture 1 stamped 31, so times keep rising.
    AVPacket* Copy(std::size_t i) const { return Copy(i, static_cast<std::int64_t>(i), static_cast<std::int64_t>(i)); }

private:
    // Encodes at a fixed 1/30 time base whatever options_.time_base says; Copy replaces the
    // timestamps anyway.
    void Encode() {
        const AVCodec* codec = avcodec_find_encoder(options_.codec);
        AVCodecContext* encoder = codec ? avcodec_alloc_context3(codec) : nullptr;
        if (!encoder) throw std::runtime_error("no encoder");
        encoder->width = options_.width;
        encoder->height = options_.height;
        encoder->time_base = AVRational{1, 30};
        // The MJPEG encoder is given the full-range format, the other codecs plain YUV 4:2:0. Both
        // have three 8-bit planes with halved chroma, which is the layout Paint fills.
        encoder->pix_fmt = options_.codec == AV_CODEC_ID_MJPEG ? AV_PIX_FMT_YUVJ420P : AV_PIX_FMT_YUV420P;
        encoder->gop_size = options_.gop;
        // Without B-frames packets leave the encoder in picture order, so index i in packets_ is
        // picture i.
        encoder->max_b_frames = 0;
        if (avcodec_open2(encoder, codec, nullptr) < 0) throw std::runtime_error("encoder refused");
        // Copied only after the encoder is open, since opening it is what fills in codec data such
        // as the extradata.
        avcodec_parameters_from_context(stream_->codecpar, encoder);
        AVFrame* frame = av_frame_alloc();
        frame->format = encoder->pix_fmt;
        frame->width = encoder->width;
        frame->height = encoder->height;
        av_frame_get_buffer(frame, 0);
        for (int n = 0; n < options_.pictures; ++n) {
            // The encoder may still hold a reference to the previous picture's buffer; painting
            // over it without this call could change a picture already sent.
            av_frame_make_writable(frame);
            Paint(frame, n);
            frame->pts = n;
            avcodec_send_frame(encoder, frame);
            Receive(encoder);
        }
        // A null frame tells the encoder that input has ended, so it releases the packets it was
        // still holding back.
        avcodec_send_frame(encoder, nullptr);
        Receive(encoder);
        av_frame_free(&frame);
        avcodec_free_context(&encoder);
    }

    // Busy enough that pictures are some kilobytes and differ from each other.
    static void Paint(AVFrame* frame, int n) {
        // The seed depends only on n, so a picture comes out the same in each run. Unsigned
        // arithmetic wraps by definition.
        std::uint32_t noise = 2654435761u * static_cast<std::uint32_t>(n + 1);
        for (int plane = 0; plane < 3; ++plane) {
            // Chroma planes are half as wide and high: 160x120 for a 320x240 picture.
            const int w = plane ? frame->width / 2 : frame->width;
            const int h = plane ? frame->height / 2 : frame->height;
            for (int y = 0; y < h; ++y) {
                // Rows are linesize bytes apart, which can exceed the width because of padding.
                std::uint8_t* row = frame->data[plane] + y * frame->linesize[plane];
                for (int x = 0; x < w; ++x) {
                    noise = noise * 1664525u + 1013904223u;
                    // The pattern shifts three pixels per picture, and the top four noise bits add
                    // 0 to 15. For n = 1, x = 5, y = 3 it is 8 ^ 3 = 11, so the byte lies between
                    // 11 and 26; larger sums wrap at 256.
                    row[x] = static_cast<std::uint8_t>(((x + n * 3) ^ y) + (noise >> 28));
                }
            }
        }
    }

    void Receive(AVCodecContext* encoder) { ReceivePackets(encoder, &packets_); }

    Options options_;
    AVFormatContext* input_ = nullptr;
    // Owned by input_.
    AVStream* stream_ = nullptr;
    std::vector<AVPacket*> packets_;
};

// A recorded file as FFmpeg reads it back. codec, codec_tag, time_base and
// packets are the first stream's; every stream's packets are in all_packets.
struct ReadBack {
    // Result of opening the file or, once that worked, of probing its streams. Negative means
    // failure.
    int status = -1;
    int streams = 0;
    AVCodecID codec = AV_CODEC_ID_NONE;
    std::uint32_t codec_tag = 0;
    AVRational time_base{0, 1};
    struct Stream {
        AVMediaType type = AVMEDIA_TYPE_UNKNOWN;
        AVCodecID codec = AV_CODEC_ID_NONE;
        int channels = 0;
        int sample_rate = 0;
        AVRational time_base{0, 1};
    };
    std::vector<Stream> stream_info;
    struct Packet {
        std::vector<std::uint8_t> data;
        std::int64_t pts = 0;
        std::int64_t dts = 0;
        bool key = false;
        int stream = 0;
        std::int64_t duration = 0;
    };
    std::vector<Packet> packets;
    std::vector<Packet> all_packets;

    std::vector<Packet> PacketsOf(int stream) const {
        std::vector<Packet> of;
        for (const Packet& packet : all_packets) {
            if (packet.stream == stream) of.push_back(packet);
        }
        return of;
    }

    static ReadBack Of(const std::string& path) {
        ReadBack result;
        AVFormatContext* context = nullptr;
        result.status = avformat_open_input(&context, path.c_str(), nullptr, nullptr);
        // A file that cannot be opened leaves the other fields at their defaults; FFmpeg has
        // already freed the context.
        if (result.status < 0) return result;
        // A failed probe is kept in status but does not stop the reading, so a test should check
        // status as well as the packets.
        result.status = avformat_find_stream_info(context, nullptr);
        result.streams = static_cast<int>(context->nb_streams);
        if (result.streams > 0) {
            result.codec = context->streams[0]->codecpar->codec_id;
            result.codec_tag = context->streams[0]->codecpar->codec_tag;
            result.time_base = context->streams[0]->time_base;
        }
        for (unsigned i = 0; i < context->nb_streams; ++i) {
            const AVStream* stream = context->streams[i];
            result.stream_info.push_back({stream->codecpar->codec_type, stream->codecpar->codec_id,
                                          stream->codecpar->ch_layout.nb_channels, stream->codecpar->sample_rate,
                                          stream->time_base});
        }
        AVPacket* packet = av_packet_alloc();
        while (av_read_frame(context, packet) >= 0) {
            // Packets without data are left out of both lists.
            if (packet->size > 0) {
                // The bytes are copied because the unref below gives up the packet's buffer before
                // the next read.
                Packet read{std::vector<std::uint8_t>(packet->data, packet->data + packet->size),
                            packet->pts,
                            packet->dts,
                            (packet->flags & AV_PKT_FLAG_KEY) != 0,
                            packet->stream_index,
                            packet->duration};
                // This copy has to come first, as the next line moves the data out of read.
                if (packet->stream_index == 0) result.packets.push_back(read);
                result.all_packets.push_back(std::move(read));
            }
            av_packet_unref(packet);
        }
        av_packet_free(&packet);
        avformat_close_input(&context);
        return result;
    }
};

}  // namespace orlo_test
