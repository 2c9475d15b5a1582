/*
 * Draws a line of text with the X server's own font calls and hands it back as a QImage. Each call
 * opens a connection, measures the text, draws it into an off-screen pixmap, reads that back and
 * frees what it made. Colours pass through the visual's masks both ways, so on a visual with fewer
 * than 8 bits a channel they can come back slightly changed.
 */
#include "support/CoreFontPrinter.h"

#include <QByteArray>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace quillane::test {

namespace {

// The pixel value of a colour on a TrueColor visual, from its masks.
unsigned long pixelOf(const Visual* visual, QColor colour) {
    // Drops the low bits the channel has no room for and moves the rest to the mask's place: red
    // 216 under mask 0xF800 has shift 11 and 5 bits, so 216 >> 3 = 27 lands as 0xD800.
    const auto place = [](unsigned long mask, int value) {
        int shift = 0;
        while (mask && !(mask & 1)) {
            mask >>= 1;
            ++shift;
        }
        int bits = 0;
        for (unsigned long rest = mask; rest & 1; rest >>= 1)
            ++bits;
        return (static_cast<unsigned long>(value) >> (8 - bits)) << shift;
    };
    return place(visual->red_mask, colour.red()) | place(visual->green_mask, colour.green()) |
           place(visual->blue_mask, colour.blue());
}

// A pixmap's image has no masks of its own: its pixels are those of the screen's visual.
QColor colourOf(const Visual* visual, unsigned long pixel) {
    const auto take = [pixel](unsigned long mask) {
        int shift = 0;
        while (mask && !(mask & 1)) {
            mask >>= 1;
            ++shift;
        }
        // The mask is shifted down by now, so it is also the channel's largest value: 27 of 31
        // scales to 27 * 255 / 31 = 222.
        const unsigned long value = (pixel >> shift) & mask;
        return mask ? int(value * 255 / mask) : 0;
    };
    return QColor(take(visual->red_mask), take(visual->green_mask), take(visual->blue_mask));
}

} // namespace

QImage CoreFontPrinter::printed(const QString& text, const QString& font, QColor ink,
                                QColor background, int margin) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return {};
    QImage result;
    const QByteArray fontName = font.toLatin1();
    if (XFontStruct* loaded = XLoadQueryFont(display, fontName.constData())) {
        const int screen = DefaultScreen(display);
        Visual* visual = DefaultVisual(display, screen);
        QByteArray bytes = text.toLatin1();
        const int width = XTextWidth(loaded, bytes.constData(), int(bytes.size())) + 2 * margin;
        const int height = loaded->ascent + loaded->descent + 2 * margin;
        const Pixmap pixmap = XCreatePixmap(display, RootWindow(display, screen), unsigned(width),
                                            unsigned(height), unsigned(DefaultDepth(display, screen)));
        const GC gc = XCreateGC(display, pixmap, 0, nullptr);
        XSetFont(display, gc, loaded->fid);
        // A new pixmap's contents are undefined, so the whole of it is filled before the text is
        // drawn.
        XSetForeground(display, gc, pixelOf(visual, background));
        XFillRectangle(display, pixmap, gc, 0, 0, unsigned(width), unsigned(height));
        XSetForeground(display, gc, pixelOf(visual, ink));
        // XDrawString takes the baseline's y, hence the ascent below the top margin.
        XDrawString(display, pixmap, gc, margin, margin + loaded->ascent, bytes.constData(),
                    int(bytes.size()));
        if (XImage* image = XGetImage(display, pixmap, 0, 0, unsigned(width), unsigned(height),
                                      AllPlanes, ZPixmap)) {
            result = QImage(width, height, QImage::Format_RGB32);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    result.setPixelColor(x, y, colourOf(visual, XGetPixel(image, x, y)));
            XDestroyImage(image);
        }
        XFreeGC(display, gc);
        XFreePixmap(display, pixmap);
        XFreeFont(display, loaded);
    }
    XCloseDisplay(display);
    return result;
}

} // namespace quillane::test
