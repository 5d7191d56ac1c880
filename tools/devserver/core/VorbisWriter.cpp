/*
 * Encodes mono float samples into an Ogg Vorbis file using libvorbis and libogg. write sets up a
 * variable-bitrate encoder, then puts the three Vorbis header packets onto their own pages. It
 * then feeds the samples in blocks and copies each finished page into a QSaveFile until the
 * end-of-stream page is written. The file replaces any earlier one only when commit succeeds.
 */
#include "VorbisWriter.h"

#include <QSaveFile>
#include <ctime>

#include <vorbis/vorbisenc.h>

namespace VorbisWriter {
namespace {

// Owns the encoder and stream state. The destructor clears dsp, block and stream only when
// dspReady shows they were set up, so an early return after a failed vorbis_encode_init_vbr frees
// just info and comment.
struct Encoder {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    bool dspReady = false;

    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder() {
        if (dspReady) {
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
};

void writePage(QSaveFile& file, const ogg_page& page) {
    file.write(reinterpret_cast<const char*>(page.header), page.header_len);
    file.write(reinterpret_cast<const char*>(page.body), page.body_len);
}

} // namespace

bool write(const QString& path, const QList<float>& samples, int sampleRate, const QString& title,
           QString* error) {
    Encoder e;
    // One channel at the given rate, with variable-bitrate quality 0.3.
    if (vorbis_encode_init_vbr(&e.info, 1, sampleRate, 0.3f) != 0) {
        *error = QStringLiteral("the Vorbis encoder refused its settings");
        return false;
    }
    vorbis_comment_add_tag(&e.comment, "TITLE", title.toUtf8().constData());
    vorbis_comment_add_tag(&e.comment, "ENCODER", "tavelo-devserver");
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    // The stream serial number comes from the path's hash, masked to a non-negative int.
    ogg_stream_init(&e.stream, int(qHash(path) & 0x7fffffff));
    e.dspReady = true;

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&e.stream, &header);
    ogg_stream_packetin(&e.stream, &headerComment);
    ogg_stream_packetin(&e.stream, &headerCode);
    ogg_page page;
    // Flushing pushes the headers out before any audio, so audio packets begin on a fresh page.
    while (ogg_stream_flush(&e.stream, &page) != 0)
        writePage(file, page);

    constexpr qsizetype block = 4096;
    qsizetype offset = 0;
    bool endOfStream = false;
    while (!endOfStream) {
        // For example, 10000 samples are fed as 4096, 4096 and 1808, then as a count of 0.
        const qsizetype count = qMin(block, samples.size() - offset);
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&e.dsp, int(count));
            // The stream is mono, so only channel 0 of the analysis buffer is filled.
            std::copy_n(samples.constData() + offset, count, buffer[0]);
            offset += count;
        }
        vorbis_analysis_wrote(&e.dsp, int(count)); // 0 marks the end of the stream
        while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
            vorbis_analysis(&e.block, nullptr);
            vorbis_bitrate_addblock(&e.block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&e.dsp, &packet)) {
                ogg_stream_packetin(&e.stream, &packet);
                // Pages are copied out until the one flagged end-of-stream, which also ends the
                // outer loop.
                while (!endOfStream && ogg_stream_pageout(&e.stream, &page) != 0) {
                    writePage(file, page);
                    endOfStream = ogg_page_eos(&page) != 0;
                }
            }
        }
    }
    if (!file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace VorbisWriter
