/*
 * Lets code wait on GTK while keeping the layer's events back: constructing the outermost
 * EventHold swaps the host state's sink for a QueueingSink that records each call, wait_until
 * spins the default main context, and the destructor restores the layer's sink and schedules the
 * recorded calls from an idle callback. A nested hold finds a QueueingSink already installed and
 * leaves it alone, so only the outermost hold swaps and replays.
 */
#include "platform/host/gtk/gtk_event_hold.h"

#include <memory>
#include <utility>
#include <vector>

namespace platform::host {

namespace {

/// Records sink calls to replay them later, in order.
class QueueingSink final : public EventSink {
public:
    // Each lambda captures by value, copying the event and text so the call stays valid after the
    // original goes.
    std::vector<std::function<void(EventSink&)>> calls;

    void mouse(NativeWindow window, const MouseEvent& event) override
    {
        calls.push_back([=](EventSink& sink) { sink.mouse(window, event); });
    }
    void scroll(NativeWindow window, const ScrollEvent& event) override
    {
        calls.push_back([=](EventSink& sink) { sink.scroll(window, event); });
    }
    void key(NativeWindow window, const KeyEvent& event) override
    {
        calls.push_back([=](EventSink& sink) { sink.key(window, event); });
    }
    void text(NativeWindow window, const std::string& utf8) override
    {
        calls.push_back([=](EventSink& sink) { sink.text(window, utf8); });
    }
    void configured(NativeWindow window, const Rect& client) override
    {
        calls.push_back([=](EventSink& sink) { sink.configured(window, client); });
    }
    void state_changed(NativeWindow window, WindowState state) override
    {
        calls.push_back([=](EventSink& sink) { sink.state_changed(window, state); });
    }
    void close_requested(NativeWindow window) override
    {
        calls.push_back([=](EventSink& sink) { sink.close_requested(window); });
    }
    void focus_changed(NativeWindow window, bool focused) override
    {
        calls.push_back([=](EventSink& sink) { sink.focus_changed(window, focused); });
    }
};

// Owns the queue from the end of the hold until replay_held runs.
struct Replay {
    GtkHostState* state = nullptr;
    std::unique_ptr<QueueingSink> held;
};

// Hands each recorded call to state->deliver in recorded order; the Replay and its queue are freed
// on return, and G_SOURCE_REMOVE makes the callback run once.
gboolean replay_held(gpointer data)
{
    std::unique_ptr<Replay> replay(static_cast<Replay*>(data));
    for (auto& call : replay->held->calls)
        replay->state->deliver(call);
    return G_SOURCE_REMOVE;
}

} // namespace

EventHold::EventHold(GtkHostState& state) : m_state(state)
{
    // An installed QueueingSink means an enclosing hold is active; only then is this hold inner.
    m_outer = dynamic_cast<QueueingSink*>(state.sink) == nullptr;
    if (m_outer) {
        m_sink = state.sink;
        state.sink = new QueueingSink;
    }
}

EventHold::~EventHold()
{
    if (!m_outer)
        return;
    auto* held = static_cast<QueueingSink*>(m_state.sink);
    m_state.sink = m_sink;
    // With nothing recorded no idle callback is scheduled.
    if (held->calls.empty()) {
        delete held;
        return;
    }
    // High priority lets the replay run ahead of events dispatched at default priority, keeping
    // held events before later ones.
    g_idle_add_full(G_PRIORITY_HIGH, replay_held, new Replay { &m_state, std::unique_ptr<QueueingSink>(held) }, nullptr);
}

void EventHold::wait_until(const std::function<bool()>& done)
{
    GMainContext* context = g_main_context_default();
    // Each iteration may block until a source is ready; done is checked again after each dispatch.
    while (!done())
        g_main_context_iteration(context, TRUE);
}

} // namespace platform::host
