/*
 * Answers menu loops for the headless host's script: each script call queues a step through
 * then(), and when the step runs it looks up the menu loop current on the UI thread and acts on
 * it. open_loop checks that a loop is running with open levels before any level is touched.
 * menu_level_window maps a menu handle to the popup showing its level, and returns null when no
 * loop runs.
 */
#include "tests/support/headless/menu_script.h"

#include <string>

#include "platform/win32/user/menu_loop.h"

namespace platform::user {

namespace {

// Fails the run, naming the step, unless a loop runs, has at least one level and has not finished;
// callers may then index its levels without checking.
MenuLoop& open_loop(const char* step)
{
    MenuLoop* loop = current_menu_loop();
    if (loop == nullptr || loop->levels.empty() || loop->done)
        platform::host::HeadlessHost::fail_run(std::string(step) + ": no menu is open");
    return *loop;
}

} // namespace

HWND menu_level_window(HMENU menu)
{
    MenuLoop* loop = current_menu_loop();
    if (loop == nullptr)
        return nullptr;
    for (const MenuLevel& level : loop->levels) {
        if (level.menu == menu)
            return level.window;
    }
    return nullptr;
}

namespace script {

void choose_menu_item(UINT id)
{
    then([id] {
        MenuLoop& loop = open_loop("choose_menu_item");
        // Walks the levels from innermost outward, and `level-- > 0` tests before it decrements,
        // so the unsigned index stops at 0 without wrapping: three levels visit 2, 1, then 0.
        for (std::size_t level = loop.levels.size(); level-- > 0;) {
            const std::vector<MenuItem>& items = loop.levels[level].items;
            for (std::size_t i = 0; i < items.size(); ++i) {
                // Separators are skipped, so only a real item can match the id.
                if (!items[i].separator() && items[i].id == id) {
                    activate_menu_item(loop, level, static_cast<int>(i), false);
                    return;
                }
            }
        }
        platform::host::HeadlessHost::fail_run("choose_menu_item: no open menu level holds id " + std::to_string(id));
    });
}

void choose_menu_position(int position)
{
    then([position] {
        MenuLoop& loop = open_loop("choose_menu_position");
        // open_loop has ruled out an empty list, so this index cannot wrap.
        const std::size_t level = loop.levels.size() - 1;
        // The negative check comes before the cast, which would otherwise make -1 a huge index.
        if (position < 0 || static_cast<std::size_t>(position) >= loop.levels[level].items.size())
            platform::host::HeadlessHost::fail_run("choose_menu_position: the open level has no item " +
                std::to_string(position));
        activate_menu_item(loop, level, position, false);
    });
}

void dismiss_menu()
{
    then([] { dismiss_menu_loop(open_loop("dismiss_menu")); });
}

} // namespace script

} // namespace platform::user
