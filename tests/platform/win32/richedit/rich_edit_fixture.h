#pragma once

// A rich-edit control under the control tests' spy parent: the parent logs WM_COMMAND and
// WM_NOTIFY (see control_fixture.h) and, here, the range and type of every EN_SELCHANGE. Tests
// reach the window's state directly for set-up and checks.

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/controls/edit.h"
#include "platform/win32/richedit/rich_edit_window.h"
#include "platform/win32/richedit/richedit.h"
#include "platform/win32/richedit/rtf_reader.h"
#include "platform/win32/user/control_styles.h"
#include "platform/win32/user/scroll_bars.h"
#include "tests/platform/win32/controls/control_fixture.h"

/// Ranges compare and print in test expectations.
inline bool operator==(const CHARRANGE& left, const CHARRANGE& right)
{
    return left.cpMin == right.cpMin && left.cpMax == right.cpMax;
}

inline std::ostream& operator<<(std::ostream& out, const CHARRANGE& range)
{
    return out << '[' << range.cpMin << ", " << range.cpMax << ')';
}

namespace rich_edit_test {

/// What one EN_SELCHANGE carried.
struct SelectionChange {
    CHARRANGE chrg;
    WORD seltyp;
};

inline std::vector<SelectionChange>& selection_changes()
{
    static std::vector<SelectionChange> log;
    return log;
}

/// The parent's answer that records EN_SELCHANGE; a test that sets its own answer calls this
/// first to keep the log.
inline std::optional<LRESULT> record_selection_change(HWND, UINT message, WPARAM, LPARAM lParam)
{
    if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == EN_SELCHANGE) {
        const auto* change = reinterpret_cast<const SELCHANGE*>(lParam);
        selection_changes().push_back({change->chrg, change->seltyp});
    }
    return std::nullopt;
}

class RichEditTest : public control_test::ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        platform::richedit::register_rich_edit_class();
        selection_changes().clear();
        control_test::answer() = record_selection_change;
    }

    void TearDown() override
    {
        ControlTest::TearDown();
        selection_changes().clear();
    }

    /// A rich edit filling the parent's 400 x 300 client area unless told otherwise, with the
    /// EN_SELCHANGE and scroll notifications switched on; the logs start empty.
    HWND create_rich_edit(DWORD style = ES_MULTILINE | WS_VSCROLL, RECT at = {0, 0, 400, 300}, DWORD ex_style = 0)
    {
        HWND hwnd = create(RICHEDIT_CLASSA, "", style, at, 100, ex_style);
        if (hwnd != nullptr)
            state(hwnd).event_mask = ENM_SELCHANGE | ENM_SCROLL;
        pump();
        control_test::heard().clear();
        selection_changes().clear();
        return hwnd;
    }

    /// The EN_SELCHANGEs heard so far.
    static std::vector<SelectionChange>& selection_changes() { return rich_edit_test::selection_changes(); }

    static platform::richedit::RichEditState& state(HWND hwnd)
    {
        platform::richedit::RichEditState* found = platform::richedit::rich_edit_state(hwnd);
        EXPECT_NE(found, nullptr);
        return *found;
    }

    /// Replaces the whole content by RTF (or plain Windows-1252 text), as a stream-in does, and
    /// brings the view up to date.
    static void load(HWND hwnd, std::string_view rtf)
    {
        platform::richedit::RichEditState& s = state(hwnd);
        s.document.replace_all(platform::richedit::read_rtf(rtf, s.document.default_format()));
        platform::richedit::rich_edit_changed(hwnd, s);
    }

    /// Sets the selection as a program does, and lets the view and the parent follow.
    static void select(HWND hwnd, LONG cp_min, LONG cp_max)
    {
        platform::richedit::RichEditState& s = state(hwnd);
        s.document.set_selection(cp_min, cp_max);
        platform::richedit::rich_edit_changed(hwnd, s);
    }

    /// A document of numbered paragraphs, tall enough to scroll.
    static std::string numbered_lines(int count)
    {
        std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20 ";
        for (int i = 1; i <= count; ++i)
            rtf += "Line " + std::to_string(i) + "\\par ";
        return rtf + "}";
    }

    /// Sends Windows-1252 bytes as WM_CHAR, one message per byte.
    static void type(HWND hwnd, std::string_view bytes)
    {
        for (char byte : bytes)
            SendMessageA(hwnd, WM_CHAR, WPARAM(static_cast<unsigned char>(byte)), 1);
    }

    /// How many WM_COMMANDs with this code (EN_HSCROLL, EN_VSCROLL) the parent got from the control.
    static int count_command(HWND control, WORD code)
    {
        int found = 0;
        for (WORD heard : commands(control))
            found += heard == code;
        return found;
    }
};

} // namespace rich_edit_test
