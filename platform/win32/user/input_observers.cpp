/*
 * Keeps a per-thread list of observer function and context pairs and calls them for each input
 * message. Adding ignores a pair already present, and observe_input walks a copy, calling each
 * entry only if it is still registered at its turn.
 */
#include "platform/win32/user/input_observers.h"

#include <algorithm>
#include <vector>

namespace platform::user {
namespace {

struct Observer {
    InputObserver observer;
    void* context;
    // Equality compares function and context, so one function may be registered with several
    // contexts.
    bool operator==(const Observer&) const = default;
};

std::vector<Observer>& thread_observers()
{
    // Each thread sees only the observers it added itself.
    thread_local std::vector<Observer> observers;
    return observers;
}

} // namespace

void add_input_observer(InputObserver observer, void* context)
{
    std::vector<Observer>& observers = thread_observers();
    const Observer entry { observer, context };
    if (std::find(observers.begin(), observers.end(), entry) == observers.end())
        observers.push_back(entry);
}

void remove_input_observer(InputObserver observer, void* context)
{
    std::erase(thread_observers(), Observer { observer, context });
}

void observe_input(const MSG& message)
{
    // An observer may add or remove observers, itself included, so each runs only while it is
    // still registered.
    const std::vector<Observer> snapshot = thread_observers();
    for (const Observer& entry : snapshot) {
        const std::vector<Observer>& now = thread_observers();
        if (std::find(now.begin(), now.end(), entry) != now.end())
            entry.observer(message, entry.context);
    }
}

} // namespace platform::user
