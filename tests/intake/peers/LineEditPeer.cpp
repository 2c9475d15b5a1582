// Another program's text field: a window holding one QLineEdit, which writes what it holds to
// the file named on its command line each time that changes.
#include <QApplication>
#include <QFile>
#include <QLineEdit>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("LineEditPeer"));
    if (argc < 2)
        return 2;
    const QString landed = QString::fromLocal8Bit(argv[1]);
    QLineEdit field;
    field.setWindowTitle(QStringLiteral("Line edit peer"));
    field.resize(400, 40);
    QObject::connect(&field, &QLineEdit::textChanged, [&](const QString& text) {
        QFile file(landed);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(text.toUtf8());
    });
    QFile(landed).open(QIODevice::WriteOnly); // there from the start: the window is up
    field.show();
    field.activateWindow();
    return app.exec();
}
