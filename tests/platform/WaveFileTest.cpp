/*
 * Builds WAVE files in memory and feeds them to WaveFile::read(). The helpers stack up: le16() and
 * le32() make the numbers, chunk() and formatChunk() the chunks, riff() the whole file. One table
 * holds files that must be read with given values, the other files that must be refused with a
 * reason.
 */
#include "platform/WaveFile.h"

#include <QtEndian>
#include <gtest/gtest.h>

using namespace quillane;

namespace {

// Writes the bytes in file order on any host, so the built files don't depend on the machine.
QByteArray le16(quint16 value) {
    QByteArray bytes(2, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray le32(quint32 value) {
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// A chunk as a file holds it: id, size, body, and a pad byte after a body of odd size.
QByteArray chunk(const char* id, const QByteArray& body) {
    // Copies exactly four characters, so id must have that many. The stored size leaves out the
    // pad: "xyz" says 3 but takes up 8 + 3 + 1 = 12 bytes.
    return QByteArray(id, 4) + le32(quint32(body.size())) + body +
           QByteArray(body.size() & 1, '\0');
}

// Without an extension the body is the plain 16 bytes; le16(0) makes it 18.
QByteArray formatChunk(quint16 tag, quint16 channels, quint32 rate, quint16 bits,
                       const QByteArray& extension = {}) {
    // Bytes in one frame: 2 for 16-bit mono, 4 for 16-bit stereo.
    const quint16 blockAlign = quint16(channels * bits / 8);
    return chunk("fmt ", le16(tag) + le16(channels) + le32(rate) + le32(rate * blockAlign) +
                             le16(blockAlign) + le16(bits) + extension);
}

QByteArray riff(const QByteArray& chunks) {
    // The 4 stands for the "WAVE" tag, which the size includes. A 24-byte fmt chunk and a 20-byte
    // data chunk give 48 in a file of 56 bytes.
    return "RIFF" + le32(quint32(4 + chunks.size())) + "WAVE" + chunks;
}

// Twelve bytes: six frames in mono, three in stereo.
const QByteArray sixSamples = QByteArray::fromHex("0100ffff00807f0010002000");

struct Readable {
    const char* what;
    QByteArray file;
    int channels;
    int rate;
    qsizetype frames;
};

struct Unreadable {
    const char* what;
    QByteArray file;
};

} // namespace

TEST(WaveFile, ReadsTheFormatAndTheDataChunkWhereverTheyLie) {
    const QByteArray mono = formatChunk(1, 1, 44100, 16);
    // "INFOabc" has seven bytes, so a reader that forgets the pad byte looks for the next header
    // one byte too early.
    const Readable cases[] = {
        {"fmt then data", riff(mono + chunk("data", sixSamples)), 1, 44100, 6},
        {"stereo", riff(formatChunk(1, 2, 22050, 16) + chunk("data", sixSamples)), 2, 22050, 3},
        {"data before fmt", riff(chunk("data", sixSamples) + mono), 1, 44100, 6},
        {"a chunk of odd size, padded, before fmt",
         riff(chunk("LIST", "INFOabc") + mono + chunk("data", sixSamples)), 1, 44100, 6},
        {"a fmt chunk with an extension",
         riff(formatChunk(1, 1, 48000, 16, le16(0)) + chunk("data", sixSamples)), 1, 48000, 6},
        {"a chunk after data", riff(mono + chunk("data", sixSamples) + chunk("id3 ", "xyz")), 1,
         44100, 6},
    };
    for (const Readable& example : cases) {
        SCOPED_TRACE(example.what);
        QString why;
        const auto wave = WaveFile::read(example.file, &why);
        ASSERT_TRUE(wave) << why.toStdString();
        EXPECT_EQ(wave->channels(), example.channels);
        EXPECT_EQ(wave->rate(), example.rate);
        EXPECT_EQ(wave->frames(), example.frames);
        // The samples come back as the raw bytes of the data chunk, with neither padding nor
        // neighbouring chunks.
        EXPECT_EQ(wave->samples(), sixSamples);
    }
}

TEST(WaveFile, RefusesWhatItCannotPlay) {
    const QByteArray mono = formatChunk(1, 1, 44100, 16);
    const QByteArray data = chunk("data", sixSamples);
    QByteArray overlong = riff(mono + data);
    // Cut after riff() has written the sizes: the data chunk still says 12 bytes while 10 are
    // left.
    overlong.chop(2); // the data chunk says two bytes more than the file holds
    // "half a frame" has 6 bytes where a stereo frame takes 4, so one and a half frames. "fmt too
    // short" stops after the rate, at 8 bytes.
    const Unreadable cases[] = {
        {"empty", {}},
        {"no RIFF", "RIFX" + riff(mono + data).mid(4)},
        {"no WAVE", riff(mono + data).replace(8, 4, "AVI ")},
        {"no fmt", riff(data)},
        {"no data", riff(mono)},
        {"a chunk past the end", overlong},
        {"fmt too short", riff(chunk("fmt ", le16(1) + le16(1) + le32(44100)) + data)},
        {"8-bit", riff(formatChunk(1, 1, 44100, 8) + data)},
        {"floating point", riff(formatChunk(3, 1, 44100, 32) + data)},
        {"no channels", riff(formatChunk(1, 0, 44100, 16) + data)},
        {"no rate", riff(formatChunk(1, 1, 0, 16) + data)},
        {"half a frame", riff(formatChunk(1, 2, 44100, 16) + chunk("data", sixSamples.left(6)))},
    };
    for (const Unreadable& example : cases) {
        SCOPED_TRACE(example.what);
        // Fresh for each case, so a reason found below comes from this reading and not from the
        // one before.
        QString why;
        EXPECT_FALSE(WaveFile::read(example.file, &why));
        EXPECT_FALSE(why.isEmpty());
    }
}
