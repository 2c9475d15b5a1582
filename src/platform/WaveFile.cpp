/*
 * Splits a RIFF file held in memory into chunks and checks the first format chunk and the first
 * data chunk before taking the samples. The checks run from the outside in, each keeping the reads
 * after it within bounds, and the first to fail gives the reason. Chunk bodies are views into the
 * caller's bytes; the samples are copied, so the result outlives the input.
 */
#include "platform/WaveFile.h"

#include <QList>
#include <QtEndian>

namespace quillane {

namespace {

constexpr quint16 pcmFormat = 1;
constexpr qsizetype riffHeaderSize = 12;
constexpr qsizetype chunkHeaderSize = 8;
constexpr quint32 shortestFormatChunk = 16;

// `body` points into the bytes being read and is valid only as long as they are.
struct Chunk {
    QByteArray id;
    QByteArrayView body;
};

// The chunks after the RIFF header, in file order; nullopt when one runs past the end.
std::optional<QList<Chunk>> chunksOf(QByteArrayView bytes) {
    QList<Chunk> chunks;
    qsizetype at = riffHeaderSize;
    // Fewer than 8 bytes left at the end cannot hold a chunk header and are passed over.
    while (at + chunkHeaderSize <= bytes.size()) {
        const quint32 size = qFromLittleEndian<quint32>(bytes.data() + at + 4);
        const qsizetype body = at + chunkHeaderSize;
        // The loop condition keeps the difference at zero or more, so the cast to unsigned does
        // not change it.
        if (size > quint64(bytes.size() - body))
            return std::nullopt;
        chunks.append({bytes.sliced(at, 4).toByteArray(), bytes.sliced(body, size)});
        // A body of 5 bytes starting at 20 puts the next header at 26.
        at = body + size + (size & 1); // a chunk of odd size is followed by a pad byte
    }
    return chunks;
}

const Chunk* firstChunk(const QList<Chunk>& chunks, const char* id) {
    for (const Chunk& chunk : chunks) {
        if (chunk.id == id)
            return &chunk;
    }
    return nullptr;
}

} // namespace

// `why` must not be null; it is written only on failure.
std::optional<WaveFile> WaveFile::read(const QByteArray& bytes, QString* why) {
    const auto fail = [why](const char* reason) {
        *why = QString::fromLatin1(reason);
        return std::nullopt;
    };
    if (bytes.size() < riffHeaderSize || !bytes.startsWith("RIFF") || bytes.sliced(8, 4) != "WAVE")
        return fail("not a RIFF WAVE file");
    const auto chunks = chunksOf(bytes);
    if (!chunks)
        return fail("a chunk runs past the end of the file");
    const Chunk* format = firstChunk(*chunks, "fmt ");
    const Chunk* data = firstChunk(*chunks, "data");
    if (!format || !data)
        return fail("no \"fmt \" or no \"data\" chunk");
    if (format->body.size() < shortestFormatChunk)
        return fail("the \"fmt \" chunk is too short");

    // The length check above covers the last field read, the two bytes at offset 14.
    const char* fields = format->body.data();
    const quint16 formatTag = qFromLittleEndian<quint16>(fields);
    const quint16 channels = qFromLittleEndian<quint16>(fields + 2);
    const quint32 rate = qFromLittleEndian<quint32>(fields + 4);
    const quint16 bits = qFromLittleEndian<quint16>(fields + 14);
    if (formatTag != pcmFormat || bits != 16)
        return fail("not 16-bit PCM");
    if (channels == 0 || rate == 0)
        return fail("no channels or no sample rate");
    // A stereo frame is 4 bytes, so 10 bytes of data fail. An empty chunk passes and gives zero
    // frames. The check for zero channels has to come before this division.
    if (data->body.size() % (2 * channels) != 0)
        return fail("the \"data\" chunk does not hold whole frames");

    WaveFile wave;
    wave.channels_ = channels;
    wave.rate_ = int(rate);
    wave.samples_ = data->body.toByteArray();
    return wave;
}

} // namespace quillane
