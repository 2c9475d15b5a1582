/*
 * Checks the bundled sounds both through SystemSounds, for the names it offers and refuses, and
 * through the bytes of each WAV resource. soundBytes() loads a resource and readWave() turns it
 * into a Wave or a reason for refusing it. That small parser shares no code with WaveFile, so the
 * production reader is compared with a second opinion rather than with itself. The tests hold no
 * state in common and can run in any order.
 */
#include "platform/SystemSounds.h"
#include "platform/WaveFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSet>
#include <QtEndian>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

using namespace quillane;

namespace {

struct Wave {
    quint16 format = 0;
    quint16 channels = 0;
    quint32 rate = 0;
    quint32 byteRate = 0;
    quint16 blockAlign = 0;
    quint16 bits = 0;
    QByteArray data;

    // Two bytes a sample, which holds for 16-bit data only. It equals the number of frames only
    // when there is one channel.
    qsizetype sampleCount() const { return data.size() / 2; }
    // There is no bounds check: i must lie in 0 to sampleCount() - 1. The explicit little-endian
    // read gives the same value on any host.
    qint16 sample(qsizetype i) const { return qFromLittleEndian<qint16>(data.constData() + 2 * i); }
    // A rate of zero gives 0 instead of a division by zero, and the lower limit on the length then
    // fails the sound.
    double seconds() const { return rate ? double(sampleCount()) / rate : 0; }
};

// Walks the RIFF chunks; nullopt (with a reason) when the file is not a well-formed WAVE.
std::optional<Wave> readWave(const QByteArray& bytes, QString* why) {
    auto fail = [why](const char* reason) { *why = QString::fromLatin1(reason); return std::nullopt; };
    // The length is tested first, so that the size field at offset 4 can be read without leaving
    // the buffer.
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return fail("no RIFF/WAVE header");
    // The RIFF size leaves out the eight bytes of the tag and of the size itself: a file of 56
    // bytes must say 48.
    if (qFromLittleEndian<quint32>(bytes.constData() + 4) != quint32(bytes.size() - 8))
        return fail("RIFF size does not match the file");
    Wave wave;
    bool haveFormat = false, haveData = false;
    // Goes on while a whole eight-byte chunk header still fits; fewer trailing bytes are ignored.
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        const qsizetype body = at + 8;
        // Must come before any use of the body: the field reads and the copy below rely on it to
        // stay inside the file.
        if (body + qsizetype(size) > bytes.size())
            return fail("a chunk runs past the end of the file");
        if (id == "fmt ") {
            // The fields read below take up bytes 0 to 15. A longer chunk is accepted and its
            // extension ignored.
            if (size < 16)
                return fail("fmt chunk too short");
            const char* p = bytes.constData() + body;
            wave.format = qFromLittleEndian<quint16>(p);
            wave.channels = qFromLittleEndian<quint16>(p + 2);
            wave.rate = qFromLittleEndian<quint32>(p + 4);
            wave.byteRate = qFromLittleEndian<quint32>(p + 8);
            wave.blockAlign = qFromLittleEndian<quint16>(p + 12);
            wave.bits = qFromLittleEndian<quint16>(p + 14);
            haveFormat = true;
        } else if (id == "data") {
            wave.data = bytes.mid(body, size);
            haveData = true;
        }
        // Chunks start at even offsets, and the pad byte is not in the size. A 7-byte body at 20
        // puts the next header at 28, not 27.
        at = body + size + (size & 1);
    }
    // Tested only after the walk, so the two chunks may come in either order. If one is repeated,
    // the last counts.
    if (!haveFormat || !haveData)
        return fail("fmt or data chunk missing");
    return wave;
}

// A resource that can't be opened gives an empty array, which readWave() then reports as a missing
// header.
QByteArray soundBytes(const QString& name) {
    QFile file(QStringLiteral(":/sounds/") + name + QStringLiteral(".wav"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(SystemSounds, OffersTheFourteenSoundsInTheSettingsOrder) {
    const QStringList expected{"Basso", "Blow", "Bottle", "Frog", "Funk", "Glass", "Hero",
                               "Morse", "Ping", "Pop", "Purr", "Sosumi", "Submarine", "Tink"};
    EXPECT_EQ(SystemSounds::names(), expected);
    for (const QString& name : expected)
        EXPECT_TRUE(SystemSounds::exists(name)) << name.toStdString();
}

// Mono 16-bit PCM at 44.1 or 22.05 kHz, at most a second, clearly audible, not clipped,
// and starting and ending near zero so that no sound clicks.
TEST(SystemSounds, EverySoundIsAShortCleanMonoWave) {
    for (const QString& name : SystemSounds::names()) {
        SCOPED_TRACE(name.toStdString());
        QString why;
        const auto wave = readWave(soundBytes(name), &why);
        // ASSERT rather than EXPECT, since the lines below dereference the optional. It also ends
        // the test, so later sounds go unchecked.
        ASSERT_TRUE(wave) << why.toStdString();
        EXPECT_EQ(wave->format, 1) << "not PCM";
        EXPECT_EQ(wave->channels, 1);
        EXPECT_EQ(wave->bits, 16);
        EXPECT_TRUE(wave->rate == 44100 || wave->rate == 22050) << wave->rate;
        EXPECT_EQ(wave->blockAlign, 2);
        // One channel of two bytes: 44100 frames a second make 88200 bytes.
        EXPECT_EQ(wave->byteRate, wave->rate * 2);
        EXPECT_EQ(wave->data.size() % 2, 0);
        EXPECT_GE(wave->seconds(), 0.05);
        EXPECT_LE(wave->seconds(), 1.0);
        // Guards the reads of the first and the last sample below.
        ASSERT_GT(wave->sampleCount(), 0);

        int peak = 0;
        // The absolute value is taken as an int, so a sample of -32768 counts as 32768 and fails
        // the clipping limit just as 32767 does.
        for (qsizetype i = 0; i < wave->sampleCount(); ++i)
            peak = std::max(peak, std::abs(int(wave->sample(i))));
        // Integer division gives 6553, so the loudest sample must reach about a fifth of full
        // scale.
        EXPECT_GT(peak, 32767 / 5) << "too quiet";
        EXPECT_LT(peak, 32767) << "clipped";
        // 330 is about one percent of full scale.
        EXPECT_LT(std::abs(int(wave->sample(0))), 330) << "starts with a click";
        EXPECT_LT(std::abs(int(wave->sample(wave->sampleCount() - 1))), 330) << "ends with a click";
    }
}

TEST(SystemSounds, NoTwoSoundsAreTheSame) {
    QSet<QByteArray> digests;
    for (const QString& name : SystemSounds::names()) {
        QString why;
        const auto wave = readWave(soundBytes(name), &why);
        ASSERT_TRUE(wave) << name.toStdString() << ": " << why.toStdString();
        // Only the samples are hashed, so two files that differ just in their headers or extra
        // chunks still count as the same sound.
        digests.insert(QCryptographicHash::hash(wave->data, QCryptographicHash::Sha256));
    }
    EXPECT_EQ(digests.size(), SystemSounds::names().size());
}

// What play() uploads to the sound server is what the file holds: the reader used there agrees
// with the one above on every sound.
TEST(SystemSounds, ThePlayersReaderTakesEverySound) {
    for (const QString& name : SystemSounds::names()) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray bytes = soundBytes(name);
        QString why;
        const auto expected = readWave(bytes, &why);
        ASSERT_TRUE(expected) << why.toStdString();
        const auto wave = WaveFile::read(bytes, &why);
        ASSERT_TRUE(wave) << why.toStdString();
        EXPECT_EQ(wave->channels(), expected->channels);
        EXPECT_EQ(wave->rate(), int(expected->rate));
        // Frames and samples can be compared directly only because every sound is mono.
        EXPECT_EQ(wave->frames(), expected->sampleCount());
        EXPECT_EQ(wave->samples(), expected->data);
    }
}

TEST(SystemSounds, NamesThatNameNoSoundPlayNothing) {
    // Names must match exactly: another case, a blank at either end, a file extension or a piece
    // of the resource path makes a name unknown.
    const char* const unknown[] = {"", "tink", "TINK", "Tink ", " Tink", "Tink.wav", "sounds/Tink",
                                   "../sounds/Tink", ":/sounds/Tink.wav", "Beep", "No sound"};
    for (const char* name : unknown) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(SystemSounds::exists(QString::fromUtf8(name)));
        EXPECT_FALSE(SystemSounds::play(QString::fromUtf8(name), 0.5));
    }
}
