// SPDX-License-Identifier: GPL-3.0-or-later
#include "packer/phonedecoder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <vector>

namespace ws {

// Decodes one recording into mono float samples, a portion at a time. The constructor fills this
// state step by step (container, sound stream, decoder, converter) and stops at the first failure
// with a text in `error`, which Read checks before it touches the rest. Read hands out what is
// left in `pending` and, only when that is used up, takes packets from the file through the
// decoder and the converter to refill it.
struct PhoneDecoder::State {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwrContext* swr = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    int rate = 0;
    QString error;
    std::vector<float> pending;  // converted, not yet handed out
    // Index in `pending` of the next sample to hand out; equal to its size when a refill is due.
    size_t from = 0;
    // Set once the file gives no more packets and the decoder was told so.
    bool drained = false;
    bool any = false;

    // Runs after a constructor that stopped half-way too: these FFmpeg calls accept pointers that
    // are still null.
    ~State() {
        av_frame_free(&frame);
        av_packet_free(&packet);
        swr_free(&swr);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }
};

namespace {

QString AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

}  // namespace

bool PhoneDecoder::Reads(const QString& fileName) {
    // Judged by the last extension alone, in any letter case: "Hat.M4A" is read, "hat.amr.wav" is
    // not. The file is not opened.
    static const QStringList kPhone = {QStringLiteral("amr"), QStringLiteral("awb"), QStringLiteral("m4a"),
                                       QStringLiteral("aac"), QStringLiteral("3gp")};
    return kPhone.contains(QFileInfo(fileName).suffix().toLower());
}

PhoneDecoder::PhoneDecoder(const QString& path) : s_(std::make_unique<State>()) {
    av_log_set_level(AV_LOG_QUIET);  // the packer names a file it cannot read itself
    State& s = *s_;
    int rc = avformat_open_input(&s.format, QFile::encodeName(path).constData(), nullptr, nullptr);
    if (rc < 0) {
        s.error = AvError(rc);
        return;
    }
    if ((rc = avformat_find_stream_info(s.format, nullptr)) < 0) {
        s.error = AvError(rc);
        return;
    }
    const AVCodec* decoder = nullptr;
    s.stream = av_find_best_stream(s.format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (s.stream < 0 || !decoder) {
        s.error = QCoreApplication::translate("wordpack", "it holds no sound FFmpeg can decode");
        return;
    }
    s.codec = avcodec_alloc_context3(decoder);
    if (!s.codec || avcodec_parameters_to_context(s.codec, s.format->streams[s.stream]->codecpar) < 0 ||
        (rc = avcodec_open2(s.codec, decoder, nullptr)) < 0) {
        // When the allocation or the parameter copy fails, rc still holds the earlier call's
        // success, so out of memory is reported in its place.
        s.error = AvError(rc < 0 ? rc : AVERROR(ENOMEM));
        return;
    }
    s.rate = s.codec->sample_rate;
    if (s.rate <= 0 || s.codec->ch_layout.nb_channels <= 0) {
        s.error = QCoreApplication::translate("wordpack", "it has no sample rate or channels");
        return;
    }
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    // Input and output rates are equal, so samples are only mixed down and changed in format, not
    // resampled. The packed float format needs one output plane, which is why Read passes a single
    // pointer.
    if (swr_alloc_set_opts2(&s.swr, &mono, AV_SAMPLE_FMT_FLT, s.rate, &s.codec->ch_layout, s.codec->sample_fmt,
                            s.rate, 0, nullptr) < 0 ||
        swr_init(s.swr) < 0) {
        s.error = QCoreApplication::translate("wordpack", "its samples cannot be converted");
        return;
    }
    s.packet = av_packet_alloc();
    s.frame = av_frame_alloc();
}

// Defined here because unique_ptr needs the complete State to delete it.
PhoneDecoder::~PhoneDecoder() = default;

QString PhoneDecoder::error() const { return s_->error; }
int PhoneDecoder::rate() const { return s_->rate; }
bool PhoneDecoder::decodedAny() const { return s_->any; }

int PhoneDecoder::Read(float* into, int most) {
    State& s = *s_;
    if (!s.error.isEmpty()) return 0;
    // A loop, since a packet may yield no frame and a frame no samples; returning 0 then would
    // look like the end.
    while (s.from >= s.pending.size()) {
        s.pending.clear();
        s.from = 0;
        const int got = avcodec_receive_frame(s.codec, s.frame);
        if (got == 0) {
            // Room for the most the converter may give, cut below to what it gave; a negative
            // result counts as none.
            s.pending.resize(size_t(swr_get_out_samples(s.swr, s.frame->nb_samples)));
            auto* out = reinterpret_cast<uint8_t*>(s.pending.data());
            const int n = swr_convert(s.swr, &out, int(s.pending.size()),
                                      const_cast<const uint8_t**>(s.frame->extended_data), s.frame->nb_samples);
            s.pending.resize(size_t(std::max(n, 0)));
            s.any = s.any || n > 0;
            av_frame_unref(s.frame);
            continue;
        }
        if (got == AVERROR_EOF) return 0;
        if (got != AVERROR(EAGAIN)) return 0;  // damaged data: what came before is kept
        if (s.drained) return 0;
        const int read = av_read_frame(s.format, s.packet);
        if (read < 0) {
            s.drained = true;
            // A null packet makes the decoder give up the frames it still holds before it reports
            // the end.
            avcodec_send_packet(s.codec, nullptr);
            continue;
        }
        // Packets of other streams, such as a 3GP's video, are dropped; the unref is due for them
        // as well.
        if (s.packet->stream_index == s.stream) avcodec_send_packet(s.codec, s.packet);
        av_packet_unref(s.packet);
    }
    // With 1024 samples pending and `most` 400, three calls give 400, 400 and 224. A short count
    // is not the end; only 0 is, so `most` must be above 0.
    const int n = int(std::min<size_t>(size_t(most), s.pending.size() - s.from));
    std::copy_n(s.pending.begin() + qsizetype(s.from), n, into);
    s.from += size_t(n);
    return n;
}

}  // namespace ws
