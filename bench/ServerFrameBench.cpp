// What one frame of the line costs when the X server lays it (`ServerCanvas`): the program's
// processor time and the server's, for a frame of ten cards swinging (each turned by an angle
// that changes from frame to frame), of ten sliding along (moved by parts of a pixel, as the
// cards that make room for a new one) and of ten at rest, over the line's backdrop; the cards
// turned by the server, then by the program.
// The server is the process at the other end of the X connection; run it inside the test
// session (scripts/session.sh), on a display of its own:
//   build/bench/server_frame_bench
#include "platform/PictureRecorder.h"
#include "platform/ServerCanvas.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <xcb/xcb.h>

using namespace quillane;

namespace {

constexpr QSize lineSize(1920, 210);
constexpr int cardsOnLine = 10;
constexpr int frames = 600;

// Processor time of a process, in milliseconds.
double processMs(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(file)), {});
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    unsigned long long user = 0, system = 0;
    for (int i = 0; i < 13 && fields >> field; ++i) {
        if (i == 11)
            user = std::stoull(field);
        if (i == 12)
            system = std::stoull(field);
    }
    return double(user + system) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

double ownMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

// The X server's process: the peer of our connection's socket.
pid_t serverPid(xcb_connection_t* connection) {
    ucred peer{};
    socklen_t length = sizeof peer;
    if (getsockopt(xcb_get_file_descriptor(connection), SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0)
        return 0;
    return peer.pid;
}

// A card's resting picture: paper with a border and a few lines of text, in a margin of shadow.
QImage cardPicture(int index) {
    QImage card(QSize(196, 232), QImage::Format_ARGB32_Premultiplied);
    card.fill(Qt::transparent);
    QPainter painter(&card);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(120, 120, 120));
    painter.setBrush(QColor(250, 248, 240));
    painter.drawRoundedRect(QRectF(12, 14, 172, 204), 9, 9);
    painter.drawText(QRect(26, 30, 150, 120), Qt::TextWordWrap,
                     QStringLiteral("Copied text number %1: words enough for three lines").arg(index));
    return card;
}

QImage backdrop() {
    QImage picture(lineSize, QImage::Format_RGB32);
    picture.fill(QColor(40, 44, 52));
    return picture;
}

struct Frame {
    QList<PictureRecorder::Placed> pictures;
};

enum class Motion { swinging, sliding, resting };

const char* label(Motion motion) {
    switch (motion) {
    case Motion::swinging:
        return "a frame of ten cards swinging:";
    case Motion::sliding:
        return "a frame of ten cards sliding along:";
    case Motion::resting:
        return "a frame of ten cards at rest:";
    }
    return "";
}

Frame frameAt(const QImage& back, const QList<QImage>& cards, int frame, Motion motion) {
    Frame laid;
    PictureRecorder::Placed under;
    under.image = back;
    under.source = back.rect();
    under.replaces = true;
    laid.pictures.append(under);
    for (int i = 0; i < cards.size(); ++i) {
        PictureRecorder::Placed card;
        card.image = cards[i];
        card.source = cards[i].rect();
        card.smooth = true;
        const double degrees = motion == Motion::swinging ? 12 * std::sin(frame * 0.21 + i) : 0;
        const double slid = motion == Motion::sliding ? 0.37 * (frame % 400) : 0;
        QTransform transform;
        transform.translate(40 + i * 188 + 98 + slid, -6);
        transform.rotate(degrees);
        transform.translate(-98, 0);
        card.transform = transform;
        laid.pictures.append(card);
    }
    return laid;
}

void measure(ServerCanvas& canvas, xcb_connection_t* connection, pid_t server, Motion motion) {
    const QImage back = backdrop();
    QList<QImage> cards;
    for (int i = 0; i < cardsOnLine; ++i)
        cards.append(cardPicture(i));
    const QRegion whole(QRect(QPoint(0, 0), lineSize));
    canvas.draw(whole, frameAt(back, cards, 0, motion).pictures); // the uploads, once
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    const double own0 = ownMs(), server0 = processMs(server);
    QElapsedTimer wall;
    wall.start();
    for (int frame = 1; frame <= frames; ++frame) {
        canvas.draw(whole, frameAt(back, cards, frame, motion).pictures);
        // One round trip a frame, as the line's frames are a period apart.
        free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
    const double own = (ownMs() - own0) / frames, byServer = (processMs(server) - server0) / frames;
    std::printf("%-44s program %6.3f ms, X server %6.3f ms, wall %6.3f ms\n",
                label(motion), own, byServer,
                double(wall.elapsed()) / frames);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    auto* native = app.nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = native ? native->connection() : nullptr;
    if (!connection) {
        std::fprintf(stderr, "server_frame_bench needs an X display\n");
        return 1;
    }
    QWidget window;
    window.setFixedSize(lineSize);
    window.show();
    app.processEvents();
    const pid_t server = serverPid(connection);
    for (const auto& [turning, who] : {std::pair{ServerCanvas::Turning::byServer, "by the server"},
                                       std::pair{ServerCanvas::Turning::here, "by the program"}}) {
        ServerCanvas::setTurning(turning);
        std::unique_ptr<ServerCanvas> canvas =
            ServerCanvas::forWindow(quint32(window.winId()), lineSize);
        if (!canvas || server <= 0) {
            std::fprintf(stderr, "this X server lays no pictures, or its process is not ours to see\n");
            return 1;
        }
        std::printf("cards turned %s:\n", who);
        for (const Motion motion : {Motion::swinging, Motion::sliding, Motion::resting})
            measure(*canvas, connection, server, motion);
    }
    return 0;
}
