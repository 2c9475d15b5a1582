#pragma once

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <memory>

#include "platform/PdfDocument.h"

namespace quillane {

// A PDF's pages one under the other, as wide as the view. A page is drawn
// when it first comes into view at the present width and kept.
class PdfPages : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int gap = 8;

    PdfPages();
    ~PdfPages() override;

    // False when the file does not open as a PDF (nothing is shown then).
    bool load(const QString& path);
    int pageCount() const { return int(pageSizes_.size()); }
    // A page drawn at the width the view gives it.
    QImage page(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    qreal scale() const;
    int pageTop(int index) const;
    int pageHeight(int index) const;
    void updateScrollRange();

    std::unique_ptr<PdfDocument> document_;
    QList<QSizeF> pageSizes_;
    QHash<int, QImage> drawn_;
    int drawnWidth_ = 0;
};

} // namespace quillane
