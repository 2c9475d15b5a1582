#pragma once

#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>
#include <memory>

namespace quillane {

// A PDF's pages, read through Poppler in a module of ours (`libquillane_pdf.so`) that is
// opened with the first PDF shown, so Poppler and its libraries cost nothing until then.
class PdfDocument {
public:
    // Nothing when the file does not open as an unlocked PDF with at least one page.
    static std::unique_ptr<PdfDocument> open(const QString& path);
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // Each page's size in points.
    const QList<QSizeF>& pageSizes() const { return pageSizes_; }
    // The page drawn at that many pixels an inch; null when it cannot be drawn.
    QImage render(int index, double dpi) const;

private:
    explicit PdfDocument(void* handle);

    void* handle_;
    QList<QSizeF> pageSizes_;
};

} // namespace quillane
