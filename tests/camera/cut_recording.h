#pragma once

// Recordings cut short, written with FFmpeg's own muxers: pictures of the packet fixture and
// an AC-3 tone in an AVI file that ends before its index, as a kill leaves it.

#include "packet_fixture.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <cmath>
#include <cstdint>
#include <vector>

namespace orlo_test {

// Five seconds of a tone, encoded into AC-3 48 kHz stereo frames of 1536 samples.
inline std::vector<AVPacket*> Ac3Tone() {
    std::vector<AVPacket*> packets;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AC3);
    AVCodecContext* encoder = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (!encoder) return packets;
    encoder->sample_fmt = AV_SAMPLE_FMT_FLTP;
    encoder->sample_rate = 48000;
    encoder->bit_rate = 192000;
    encoder->time_base = {1, 48000};
    const AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    av_channel_layout_copy(&encoder->ch_layout, &stereo);
    AVFrame* frame = av_frame_alloc();
    if (avcodec_open2(encoder, codec, nullptr) == 0) {
        frame->format = encoder->sample_fmt;
        frame->nb_samples = encoder->frame_size;
        av_channel_layout_copy(&frame->ch_layout, &encoder->ch_layout);
        av_frame_get_buffer(frame, 0);
        for (int n = 0; n * encoder->frame_size < 5 * 48000; ++n) {
            av_frame_make_writable(frame);
            for (int c = 0; c < 2; ++c) {
                auto* samples = reinterpret_cast<float*>(frame->data[c]);
                for (int i = 0; i < frame->nb_samples; ++i) {
                    const double t = double(n * frame->nb_samples + i) / 48000;
                    samples[i] = 0.25f * static_cast<float>(std::sin(2 * M_PI * 1000 * t));
                }
            }
            frame->pts = static_cast<std::int64_t>(n) * encoder->frame_size;
            avcodec_send_frame(encoder, frame);
            ReceivePackets(encoder, &packets);
        }
    }
    av_frame_free(&frame);
    avcodec_free_context(&encoder);
    return packets;
}

// Five seconds of MJPEG pictures at 30 per second and of AC-3 sound in an AVI file cut
// before its index. sound_block_size is the sound's WAVE block size: 0 as the recorder
// writes it; the AC-3 frame limit (3840) makes FFmpeg read the track's time in bytes, so
// that many packets share a time.
inline void WriteCutRecording(const QString& path, int sound_block_size = 0) {
    PacketFixture pictures({});
    std::vector<AVPacket*> sound = Ac3Tone();
    ASSERT_FALSE(sound.empty());
    AVFormatContext* out = nullptr;
    const QByteArray name = QFile::encodeName(path);
    ASSERT_GE(avformat_alloc_output_context2(&out, nullptr, "avi", name.constData()), 0);
    AVStream* video = avformat_new_stream(out, nullptr);
    avcodec_parameters_copy(video->codecpar, pictures.stream()->codecpar);
    video->time_base = {1, 30};
    AVStream* audio = avformat_new_stream(out, nullptr);
    audio->codecpar->codec_type = AVMEDIA_TYPE_AUDIO;
    audio->codecpar->codec_id = AV_CODEC_ID_AC3;
    audio->codecpar->sample_rate = 48000;
    audio->codecpar->bit_rate = 192000;
    audio->codecpar->frame_size = 1536;
    audio->codecpar->block_align = sound_block_size;
    const AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    av_channel_layout_copy(&audio->codecpar->ch_layout, &stereo);
    audio->time_base = {1, 48000};
    ASSERT_GE(avio_open(&out->pb, name.constData(), AVIO_FLAG_WRITE), 0);
    ASSERT_GE(avformat_write_header(out, nullptr), 0);
    std::size_t picture = 0;
    std::size_t chunk = 0;
    while (chunk < sound.size()) {
        const bool picture_first = av_compare_ts(static_cast<std::int64_t>(picture), {1, 30},
                                                 static_cast<std::int64_t>(chunk) * 1536, {1, 48000}) <= 0;
        AVPacket* packet = picture_first ? pictures.Copy(picture) : sound[chunk];
        packet->stream_index = picture_first ? 0 : 1;
        if (!picture_first) {
            packet->pts = packet->dts = static_cast<std::int64_t>(chunk) * 1536;
            packet->duration = 1536;
        }
        av_packet_rescale_ts(packet, picture_first ? AVRational{1, 30} : AVRational{1, 48000},
                             out->streams[packet->stream_index]->time_base);
        EXPECT_GE(av_write_frame(out, packet), 0);
        av_packet_free(&packet);
        ++(picture_first ? picture : chunk);
    }
    // Cut: what was written reaches the disk, the end with the index never does.
    avio_closep(&out->pb);
    avformat_free_context(out);
}

// Where the file's last picture lies: the offset of its data and its size.
struct PicturePlace {
    std::int64_t offset = -1;
    int size = 0;
};

inline PicturePlace LastPicture(const QString& path) {
    PicturePlace place;
    AVFormatContext* context = nullptr;
    if (avformat_open_input(&context, QFile::encodeName(path).constData(), nullptr, nullptr) < 0) return place;
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(context, packet) >= 0) {
        if (context->streams[packet->stream_index]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
            place = {packet->pos, packet->size};
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&context);
    return place;
}

// Thirty pictures in a Matroska body, whose times are its own (an AVI file's are counted):
// picture 10 is stamped between pictures 7 and 8, before picture 9.
inline void WriteWithAPictureBackInTime(const QString& path) {
    PacketFixture pictures({});
    AVFormatContext* out = nullptr;
    const QByteArray name = QFile::encodeName(path);
    ASSERT_GE(avformat_alloc_output_context2(&out, nullptr, "matroska", name.constData()), 0);
    AVStream* video = avformat_new_stream(out, nullptr);
    avcodec_parameters_copy(video->codecpar, pictures.stream()->codecpar);
    video->time_base = {1, 1000};
    video->avg_frame_rate = {30, 1};
    ASSERT_GE(avio_open(&out->pb, name.constData(), AVIO_FLAG_WRITE), 0);
    ASSERT_GE(avformat_write_header(out, nullptr), 0);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        AVPacket* packet = pictures.Copy(i);
        av_packet_rescale_ts(packet, {1, 30}, out->streams[0]->time_base);
        EXPECT_GE(av_write_frame(out, packet), 0);
        av_packet_free(&packet);
    }
    EXPECT_GE(av_write_trailer(out), 0);
    avio_closep(&out->pb);
    avformat_free_context(out);

    // The muxer keeps times rising, and starts a cluster at each picture. The time of picture
    // 10's cluster (333 ms, in two bytes) is set back to 250 ms in the file itself.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    const QByteArray time("\xE7\x82\x01\x4D", 4);
    const int at = bytes.indexOf(time);
    ASSERT_GE(at, 0) << "picture 10's cluster";
    ASSERT_EQ(bytes.indexOf(time, at + 1), -1);
    bytes[at + 2] = '\x00';
    bytes[at + 3] = '\xFA';
    ASSERT_TRUE(file.seek(0));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

}  // namespace orlo_test
