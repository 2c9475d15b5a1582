/*
 * Asks the sound server one question and waits for the answer, turning a private PulseAudio main
 * loop on the calling thread. The callbacks form a chain: a ready context asks for the server
 * info, which names the default source, whose info carries the mute flag. They share one Query on
 * the caller's stack, and whichever step ends the chain, by answer or by failure, sets done to
 * stop the loop.
 */
#include "platform/InputMute.h"

#include <QElapsedTimer>
#include <pulse/pulseaudio.h>
#include <string>

namespace quillane {

namespace {

struct Query {
    pa_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    std::string defaultSource;
    bool asked = false;
    bool done = false;
    bool muted = false;
};

// PulseAudio calls this with the source's info and then once more with eol set, so the flag is
// stored first and done follows. A negative eol reports an error and ends the wait too.
void sourceInfo(pa_context*, const pa_source_info* info, int eol, void* data) {
    auto* query = static_cast<Query*>(data);
    if (eol || !info) {
        query->done = true;
        return;
    }
    query->muted = info->mute != 0;
}

void serverInfo(pa_context* context, const pa_server_info* info, void* data) {
    auto* query = static_cast<Query*>(data);
    if (!info || !info->default_source_name) {
        query->done = true;
        return;
    }
    query->defaultSource = info->default_source_name;
    pa_operation* operation =
        pa_context_get_source_info_by_name(context, query->defaultSource.c_str(), sourceInfo, query);
    // Dropping this reference does not cancel the request; the context keeps its own until the
    // answer has come.
    if (operation)
        pa_operation_unref(operation);
    else
        query->done = true;
}

void stateChanged(pa_context* context, void* data) {
    auto* query = static_cast<Query*>(data);
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        if (!query->asked) {
            query->asked = true;
            if (pa_operation* operation = pa_context_get_server_info(context, serverInfo, query))
                pa_operation_unref(operation);
            else
                query->done = true;
        }
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        query->done = true;
        break;
    default:
        break;
    }
}

} // namespace

bool InputMute::isMuted() {
    Query query;
    query.loop = pa_mainloop_new();
    if (!query.loop)
        return false;
    query.context = pa_context_new(pa_mainloop_get_api(query.loop), "Quillane");
    bool muted = false;
    if (query.context) {
        pa_context_set_state_callback(query.context, stateChanged, &query);
        // The flag keeps the question from starting a sound server where none is running.
        if (pa_context_connect(query.context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
            QElapsedTimer waited;
            waited.start();
            // Each turn waits at most 20 ms for the server.
            while (!query.done && waited.elapsed() < 2000) {
                if (pa_mainloop_prepare(query.loop, 20000) < 0 || pa_mainloop_poll(query.loop) < 0 ||
                    pa_mainloop_dispatch(query.loop) < 0)
                    break;
            }
            // After a timeout or a loop error done is still false, which counts as not muted.
            muted = query.done && query.muted;
        }
        // Disconnecting can call stateChanged() once more, so the query must still exist here; the
        // context goes before the loop it runs on.
        pa_context_disconnect(query.context);
        pa_context_unref(query.context);
    }
    pa_mainloop_free(query.loop);
    return muted;
}

} // namespace quillane
