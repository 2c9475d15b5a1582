// quillane-reader: reads the printed lines of the pictures the program sends on its standard
// input and answers on its standard output (TesseractReading.h), until the program closes the
// stream. Tesseract and its models (some 70 MB with Chinese and English) live here, so all of
// it leaves memory when the program lets its reader go.
#include "platform/ReaderChannel.h"
#include "platform/tesseract/TesseractReading.h"

#include <QIODevice>
#include <csignal>
#include <cstring>
#include <optional>
#include <unistd.h>

using namespace quillane;
using namespace quillane::tesseract_module;

namespace {

std::atomic_bool stopAsked{false};

void askStop(int) {
    stopAsked = true;
}

// The picture of a read request, or none when its measures and bytes disagree.
std::optional<QImage> greyPicture(qint32 width, qint32 height, const QByteArray& pixels) {
    if (width <= 0 || height <= 0 || qint64(width) * height != pixels.size())
        return std::nullopt;
    QImage grey(width, height, QImage::Format_Grayscale8);
    if (grey.isNull())
        return std::nullopt;
    for (int row = 0; row < height; ++row)
        std::memcpy(grey.scanLine(row), pixels.constData() + qint64(row) * width, size_t(width));
    return grey;
}

void answerRead(QDataStream& request, QDataStream& answer) {
    QByteArray models;
    qint32 width = 0, height = 0;
    QByteArray pixels;
    request >> models >> width >> height >> pixels;
    const std::optional<QImage> grey = greyPicture(width, height, pixels);
    QList<PrintedLine> lines;
    const Outcome outcome = request.status() == QDataStream::Ok && grey
                                ? readLines(*grey, models, stopAsked, lines)
                                : Outcome::failed;
    answer << outcome << lines;
}

} // namespace

int main() {
    struct sigaction stop = {};
    stop.sa_handler = &askStop;
    sigaction(SIGUSR1, &stop, nullptr);
    while (const std::optional<QByteArray> message = ReaderChannel::receive(STDIN_FILENO)) {
        QDataStream request(*message);
        request.setVersion(streamVersion);
        Request kind{};
        request >> kind;
        QByteArray answerBytes;
        QDataStream answer(&answerBytes, QIODevice::WriteOnly);
        answer.setVersion(streamVersion);
        if (kind == Request::models)
            answer << installedModels();
        else if (kind == Request::read)
            answerRead(request, answer);
        else
            break;
        if (!ReaderChannel::send(STDOUT_FILENO, answerBytes))
            break;
    }
    // Nothing to save: leave without Tesseract's own teardown of its models.
    _exit(0);
}
