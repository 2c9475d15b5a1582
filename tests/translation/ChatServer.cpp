/*
 * Plays an HTTP server to the code under test and answers it from a script. The bytes of each
 * connection gather in a buffer until a whole request is there; it is then recorded, and the next
 * queued answer is taken for it. The queue is shared by all connections, so answers are used in
 * the order in which requests are completed, and a test queues them before it sends. The work is
 * driven by socket signals and timers, so the event loop must be turning.
 */
#include "ChatServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>

namespace quillane::test {

namespace {

// A header's value as sent: the one space after the colon and the line's end taken off, any
// other blanks kept (the key's own spaces among them).
QByteArray valueOf(QByteArray raw) {
    // Splitting the head at '\n' leaves the '\r' on. " key  \r" becomes "key  ": one leading space
    // goes, the trailing ones stay.
    if (raw.endsWith('\r'))
        raw.chop(1);
    if (raw.startsWith(' '))
        raw.remove(0, 1);
    return raw;
}

} // namespace

ChatServer::ChatServer(const QHostAddress& address) : address_(address) {
    // Port 0 lets the system pick a free one; port() tells which.
    server_.listen(address, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            ++connections_;
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                buffer->append(socket->readAll());
                const qsizetype end = buffer->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                Request request;
                const QList<QByteArray> lines = buffer->left(end).split('\n');
                const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
                request.method = first.value(0);
                request.path = first.value(1);
                for (qsizetype i = 1; i < lines.size(); ++i) {
                    const qsizetype colon = lines[i].indexOf(':');
                    if (colon > 0)
                        request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                               valueOf(lines[i].mid(colon + 1)));
                }
                const qsizetype length = request.headers.value("content-length").toLongLong();
                // With the blank line found at 100 and a length of 20, 124 bytes are needed. Until
                // then the buffer stays as it is, and the next readyRead parses it again from the
                // start. Without a length header the body counts as empty.
                if (buffer->size() < end + 4 + length)
                    return;
                request.body = buffer->mid(end + 4, length);
                buffer->remove(0, end + 4 + length);
                requests_.append(request);
                serve(socket);
            });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QString ChatServer::url(const QString& path) const {
    const QString host = address_.protocol() == QAbstractSocket::IPv6Protocol
                             ? u'[' + address_.toString() + u']'
                             : address_.toString();
    return QStringLiteral("http://") + host + u':' + QString::number(port()) + path;
}

ChatServer::Answer ChatServer::chat(const QString& content, const QString& finishReason) {
    const QJsonObject choice{{"index", 0},
                             {"message", QJsonObject{{"role", "assistant"}, {"content", content}}},
                             {"finish_reason", finishReason}};
    return {200, QJsonDocument(QJsonObject{{"choices", QJsonArray{choice}}}).toJson()};
}

void ChatServer::serve(QTcpSocket* socket) {
    // An empty script gives a 500 with no body. A silent answer is used up too, and its connection
    // is left open.
    const Answer next = answers_.isEmpty() ? Answer{500, {}} : answers_.takeFirst();
    if (!next.silent)
        answer(socket, next);
}

void ChatServer::answer(QTcpSocket* socket, const Answer& answer) {
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + " Scripted\r\n";
    head += "Content-Type: application/json\r\n";
    head += "Content-Length: " + QByteArray::number(answer.body.size() + answer.missingBytes) + "\r\n";
    head += "Connection: close\r\n";
    for (const auto& [name, value] : answer.headers)
        head += name + ": " + value + "\r\n";
    if (answer.trickleMs > 0) {
        socket->write(head + "\r\n");
        trickle(socket, answer.body, answer.trickleMs);
        return;
    }
    socket->write(head + "\r\n" + answer.body);
    // Closes only once the written bytes have gone out.
    socket->disconnectFromHost();
}

// One byte goes per timer, then the closing: 3 bytes at 100 ms are sent at about 100, 200 and 300,
// and the connection is closed at 400. The guard turns null if the socket has been deleted
// meanwhile, as happens after the client leaves.
void ChatServer::trickle(QTcpSocket* socket, QByteArray rest, int intervalMs) {
    QPointer<QTcpSocket> guard(socket);
    QTimer::singleShot(intervalMs, this, [this, guard, rest, intervalMs] {
        if (!guard || guard->state() != QAbstractSocket::ConnectedState)
            return;
        if (rest.isEmpty()) {
            guard->disconnectFromHost();
            return;
        }
        guard->write(rest.left(1));
        trickle(guard, rest.mid(1), intervalMs);
    });
}

} // namespace quillane::test
