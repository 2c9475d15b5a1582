/*
 * Writes small files into the temporary home and opens them with PdfDocument, so page sizes and
 * pixels can be held against content that is known. What can't be had comes back as null: a
 * document for a file that is no PDF or is absent, an image for a page out of range.
 */
#include "platform/PdfDocument.h"
#include "support/TempHome.h"

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <gtest/gtest.h>

using namespace quillane;

namespace {

QString path(const char* name) { return test::TempHome::current().path() + "/" + name; }

// Two A6 pages, the second with a black square in its top-left quarter.
QString twoPages() {
    const QString file = path("two.pdf");
    QPdfWriter writer(file);
    writer.setPageSize(QPageSize(QPageSize::A6));
    // At 72 dots per inch one painter unit is one point.
    writer.setResolution(72);
    // Declared after the writer and so destroyed before it, which finishes the file before the
    // caller opens it.
    QPainter painter(&writer);
    painter.drawText(20, 20, QStringLiteral("first"));
    writer.newPage();
    painter.fillRect(QRect(0, 0, 100, 100), Qt::black);
    return file;
}

} // namespace

TEST(PdfDocument, ReadsEachPageSizeAndDrawsAPageAtTheAskedDensity) {
    const std::unique_ptr<PdfDocument> document = PdfDocument::open(twoPages());
    ASSERT_TRUE(document) << "the PDF module did not open the file";
    ASSERT_EQ(document->pageSizes().size(), 2);
    const QSizeF a6 = QPageSize(QPageSize::A6).size(QPageSize::Point);
    EXPECT_NEAR(document->pageSizes()[1].width(), a6.width(), 1);
    EXPECT_NEAR(document->pageSizes()[1].height(), a6.height(), 1);

    // Pages count from 0. 144 is twice 72, so a width of about 298 points gives about 596 pixels.
    const QImage page = document->render(1, 144);
    ASSERT_FALSE(page.isNull());
    EXPECT_NEAR(page.width(), a6.width() * 2, 2);
    EXPECT_EQ(QColor(page.pixel(20, 20)), QColor(Qt::black)) << "the square drawn on the second page";
    EXPECT_EQ(QColor(page.pixel(page.width() - 10, page.height() - 10)), QColor(Qt::white));
    EXPECT_TRUE(document->render(7, 72).isNull()) << "a page the file does not have";
}

TEST(PdfDocument, WhatIsNoPdfOpensAsNothing) {
    const QString text = path("not.pdf");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("plain words, no PDF");
    file.close();
    EXPECT_FALSE(PdfDocument::open(text));
    EXPECT_FALSE(PdfDocument::open(path("absent.pdf")));
}
