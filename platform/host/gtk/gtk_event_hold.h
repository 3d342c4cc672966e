#pragma once

// Waiting on GTK for an answer (the clipboard's data, a job sent to the printer) without running
// the program: while a hold lasts, desktop events meant for the layer are queued instead of
// delivered, and they go out from an idle callback once the hold ends.

#include <functional>

#include "platform/host/gtk/gtk_host_state.h"

namespace platform::host {

class EventHold {
public:
    explicit EventHold(GtkHostState& state);
    ~EventHold();
    EventHold(const EventHold&) = delete;
    EventHold& operator=(const EventHold&) = delete;

    /// Runs GTK's main context until `done` holds.
    void wait_until(const std::function<bool()>& done);

private:
    GtkHostState& m_state;
    EventSink* m_sink = nullptr; ///< the layer's sink, put back at the end
    bool m_outer = false;        ///< this hold swapped the sink (holds nest)
};

} // namespace platform::host
