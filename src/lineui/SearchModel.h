#pragma once

#include "core/Line.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace quillane {

class Line;


// The search as the pager and the search panel see it: whether the panel is open and the
// text typed, which the line takes as its query at every change.
class SearchModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isOpen READ isOpen WRITE setIsOpen NOTIFY isOpenChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
public:
    bool isOpen() const { return isOpen_; }
    void setIsOpen(bool open);
    const QString& text() const { return text_; }
    void setText(const QString& text);

    Line* line() const { return line_; }
    void setLine(Line* line) { line_ = line; }

signals:
    void isOpenChanged(bool open);
    void textChanged(const QString& text);

private:
    bool isOpen_ = false;
    QString text_;
    QPointer<Line> line_;
};

} // namespace quillane
