#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <memory>

namespace quillane::test {

// A small HTTP/1.1 server of the test's own on one address (127.0.0.1 unless told otherwise)
// that records every request and answers each from a queue of scripted answers.
class ChatServer : public QObject {
public:
    struct Request {
        QByteArray method;
        QByteArray path;
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };
    struct Answer {
        int status = 200;
        QByteArray body = {};
        QList<std::pair<QByteArray, QByteArray>> headers = {};
        // Reads the request and never answers.
        bool silent = false;
        // Sends the head at once, then the body a byte each `trickleMs`.
        int trickleMs = 0;
        // Announces this many bytes more than the body holds, and closes after the body.
        int missingBytes = 0;
    };

    explicit ChatServer(const QHostAddress& address = QHostAddress::LocalHost);

    bool isListening() const { return server_.isListening(); }
    quint16 port() const { return server_.serverPort(); }
    // "http://127.0.0.1:<port>" + path.
    QString url(const QString& path = QStringLiteral("/v1/chat/completions")) const;

    void enqueue(Answer answer) { answers_.append(std::move(answer)); }
    // A successful chat answer with one choice.
    static Answer chat(const QString& content, const QString& finishReason = QStringLiteral("stop"));

    const QList<Request>& requests() const { return requests_; }
    int connections() const { return connections_; }

private:
    void serve(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const Answer& answer);
    void trickle(QTcpSocket* socket, QByteArray rest, int intervalMs);

    QTcpServer server_;
    QHostAddress address_;
    QList<Answer> answers_;
    QList<Request> requests_;
    int connections_ = 0;
};

} // namespace quillane::test
