/*
 * Opens an X connection of its own, asks XFixes to report the loss of the CLIPBOARD owner, and has
 * a QSocketNotifier call readEvents() when the socket has data. readEvents() drains the queue and
 * emits ownerGone() at most once per call, however many losses it found. The constructor returns
 * early when a check fails; notifier_ is made last, so its presence shows that the setup was
 * reached in full.
 */
#include "platform/ClipboardOwner.h"

#include "platform/QtXcb.h"

#include <QSocketNotifier>
#include <cstdlib>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

namespace quillane {

ClipboardOwner::ClipboardOwner(QObject* parent) : QObject(parent) {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    int screenNumber = 0;
    connection_ = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection_)) {
        xcb_disconnect(connection_);
        connection_ = nullptr;
        return;
    }
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection_, &xcb_xfixes_id);
    if (!extension || !extension->present)
        return;
    firstEvent_ = extension->first_event;
    // XFixes expects a client to announce its version before other requests; the reply's content
    // is not used.
    xcb_xfixes_query_version_reply_t* version = xcb_xfixes_query_version_reply(
        connection_, xcb_xfixes_query_version(connection_, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION),
        nullptr);
    std::free(version);

    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    // The events come to a window of ours that nobody sees.
    const xcb_window_t window = xcb_generate_id(connection_);
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, screens.data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_xfixes_select_selection_input(connection_, window, QtXcb::atom(connection_, "CLIPBOARD"),
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    // xcb only queues requests, so without a flush the server might not hear of them.
    xcb_flush(connection_);

    notifier_ = new QSocketNotifier(xcb_get_file_descriptor(connection_), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &ClipboardOwner::readEvents);
}

ClipboardOwner::~ClipboardOwner() {
    // The notifier watches the connection's descriptor, so it goes before that is closed.
    delete notifier_;
    if (connection_)
        xcb_disconnect(connection_);
}

void ClipboardOwner::readEvents() {
    if (xcb_connection_has_error(connection_)) {
        // A broken connection can leave the socket readable, which would call this slot over and
        // over.
        notifier_->setEnabled(false);
        return;
    }
    bool gone = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        // The top bit marks events sent by another client, so it is masked off before comparing
        // types.
        if ((event->response_type & 0x7f) == firstEvent_ + XCB_XFIXES_SELECTION_NOTIFY) {
            const auto* notify = reinterpret_cast<xcb_xfixes_selection_notify_event_t*>(event);
            gone = gone || notify->subtype == XCB_XFIXES_SELECTION_EVENT_SELECTION_WINDOW_DESTROY
                   || notify->subtype == XCB_XFIXES_SELECTION_EVENT_SELECTION_CLIENT_CLOSE;
        }
        std::free(event);
    }
    if (gone)
        emit ownerGone();
}

} // namespace quillane
