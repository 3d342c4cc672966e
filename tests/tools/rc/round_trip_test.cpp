/*
 * Checks that the resources compiled from the round_trip fixture script read back from the loaded
 * module exactly as the script wrote them. Dialogs go through the layer's template reader, strings
 * and accelerators through the ANSI loading calls, and menus and images through Python oracle
 * scripts that read the documented layouts on their own. The resource() helper finds a resource's
 * raw bytes in the module named "round_trip". oracle_dump and layer_dump print a dialog template
 * as the same lines, so the layer's reading and the independent reading are compared line by line.
 * Text fields are printed as the hex of their bytes, so both sides compare exact bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/win32/base/ansi_literal.h"
#include "platform/win32/user/control_styles.h"
#include "platform/win32/user/dialog_template.h"
#include "platform/win32/user/resources.h"
#include "platform/win32/user/virtual_keys.h"
#include "platform/win32/user/window_styles.h"
#include "tests/support/oracle.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/rc/fixtures/round_trip.h"

namespace {
namespace round_trip_test {
namespace {

// GetModuleHandleA only finds a module that is already loaded, so every test needs the round_trip
// module to be loaded before it runs.
HMODULE module()
{
    return GetModuleHandleA("round_trip");
}

// Returns an empty span and records a test failure when the resource is missing, so callers fail
// on an empty span instead of following a null pointer. The span points into the module's resource
// data.
std::span<const BYTE> resource(LPCSTR type, WORD id)
{
    const HRSRC found = FindResourceA(module(), MAKEINTRESOURCE(id), type);
    EXPECT_NE(found, nullptr) << "resource " << id;
    if (found == nullptr)
        return {};
    return {static_cast<const BYTE*>(LockResource(LoadResource(module(), found))), SizeofResource(module(), found)};
}

// Two lowercase hex digits per byte, so "A\xC4" becomes "41c4". The cast to unsigned char keeps
// bytes of 0x80 and above from becoming negative ints, which %02x would print as ffffff.. and the
// 3-byte buffer would cut to "ff".
std::string hex(const std::string& bytes)
{
    std::string out;
    char digits[3];
    for (char c : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned char>(c));
        out += digits;
    }
    return out;
}

/// What the Python reader prints for a template's bytes.
std::vector<std::string> oracle_dump(const char* kind, std::span<const BYTE> bytes)
{
    // The oracle script takes a file path, so the bytes are written to a temporary file first.
    test_support::TempDir dir;
    const std::string path =
        dir.write("template.bin", std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return test_support::oracle_lines("templates.py", {kind, path});
}

std::string name_or_ordinal(const platform::user::NameOrOrdinal& name)
{
    // Same format as the Python reader: an ordinal prints as "#n", and text prints as hex inside
    // single quotes.
    return name.ordinal ? "#" + std::to_string(*name.ordinal) : "'" + hex(name.text) + "'";
}

/// The layer's reading of a dialog, printed as the Python reader prints it.
std::vector<std::string> layer_dump(const platform::user::DialogTemplate& dialog)
{
    std::vector<std::string> lines;
    char line[512];
    // This format string must match what templates.py prints, field for field. Two tests compare
    // the two outputs whole, so changing the order or width of any field breaks both.
    std::snprintf(line, sizeof line, "dialog help=%u exstyle=%08x style=%08x items=%zu rect=%d,%d,%d,%d",
                  dialog.help_id, dialog.ex_style, dialog.style, dialog.items.size(), dialog.x, dialog.y,
                  dialog.cx, dialog.cy);
    lines.emplace_back(line);
    lines.push_back("menu=" + name_or_ordinal(dialog.menu) + " class=" + name_or_ordinal(dialog.window_class) +
                    " title='" + hex(dialog.title) + "'");
    // The font line appears only when the template carries font data.
    if (dialog.has_font) {
        std::snprintf(line, sizeof line, "font %u %u %u %u '%s'", dialog.point_size, dialog.weight, dialog.italic,
                      dialog.charset, hex(dialog.face).c_str());
        lines.emplace_back(line);
    }
    for (const platform::user::DialogItemTemplate& item : dialog.items) {
        // extra is the size of the item's creation data, so a template with no creation data
        // prints extra=0.
        std::snprintf(line, sizeof line, "item help=%u exstyle=%08x style=%08x rect=%d,%d,%d,%d id=%d class=%s title=%s extra=%zu",
                      item.help_id, item.ex_style, item.style, item.x, item.y, item.cx, item.cy, item.id,
                      name_or_ordinal(item.window_class).c_str(), name_or_ordinal(item.title).c_str(),
                      item.creation_data.size());
        lines.emplace_back(line);
    }
    return lines;
}

TEST(RoundTripTest, DialogReadsBackAsWritten)
{
    // IDD_EVERYTHING holds one control of each kind plus every dialog option, so this test checks
    // the header first and then each item in script order.
    const std::span<const BYTE> bytes = resource(RT_DIALOG, IDD_EVERYTHING);
    const std::optional<platform::user::DialogTemplate> dialog = platform::user::read_dialog_template(bytes);
    ASSERT_TRUE(dialog.has_value());

    // NOT removes WS_SYSMENU; CAPTION and FONT add their styles.
    EXPECT_EQ(dialog->style, DS_MODALFRAME | WS_POPUP | WS_CAPTION | DS_SETFONT);
    EXPECT_EQ(dialog->ex_style, WS_EX_TOOLWINDOW | WS_EX_CONTROLPARENT);
    EXPECT_EQ(dialog->help_id, 77u);
    // The reader's text is compared with the ANSI form of the literal, not with the UTF-8 bytes of
    // this source file.
    EXPECT_EQ(dialog->title, "Größe & Maße"_ansi);
    EXPECT_EQ(dialog->menu.ordinal, IDM_SHARED);
    EXPECT_EQ(dialog->window_class.text, "ScrivloDialog");
    EXPECT_EQ(dialog->face, "Segoe UI");
    EXPECT_EQ(dialog->point_size, 9);
    EXPECT_EQ(dialog->weight, 700);
    EXPECT_EQ(dialog->italic, 1);
    EXPECT_EQ(dialog->charset, 238);

    constexpr DWORD base = WS_CHILD | WS_VISIBLE;
    // These are the ordinals of the predefined window classes, the same values the compiler writes
    // in place of class names.
    constexpr WORD button = 0x80, edit = 0x81, stat = 0x82, listbox = 0x83, scrollbar = 0x84, combobox = 0x85;
    struct Expected {
        LONG id;
        std::variant<WORD, const char*> window_class;
        std::variant<WORD, const char*> title;
        DWORD style;
        DWORD ex_style;
    };
    // One entry per control, in the order of the script. The first two ids are negative and must
    // survive the template's signed 32-bit id field.
    const Expected expected[] = {
        {-1, stat, "&Name:", base | SS_LEFT | WS_GROUP, 0},
        {-16216, stat, "Mitte", base | SS_CENTER | SS_NOPREFIX, 0},
        {1003, stat, "Rechts", base | SS_RIGHT | WS_GROUP, WS_EX_STATICEDGE},
        {IDC_NAME, edit, "", base | ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE},
        {1004, button, "Ö&ffnen"_ansi, base | BS_PUSHBUTTON | WS_TABSTOP, 0},
        {1, button, "OK", base | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 0},
        {1005, combobox, "", base | CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL, 0},
        {1002, listbox, "", base | LBS_NOTIFY | WS_BORDER, 0},
        {1006, button, "Gruppe", base | BS_GROUPBOX, 0},
        {1007, button, "Prüfen"_ansi, base | BS_CHECKBOX | WS_TABSTOP, 0},
        {1008, button, "Auto", base | BS_AUTOCHECKBOX | WS_TABSTOP, 0},
        {1009, button, "Eins", base | BS_RADIOBUTTON | WS_TABSTOP, 0},
        {1010, button, "Zwei", base | BS_AUTORADIOBUTTON | WS_TABSTOP, 0},
        {1011, stat, WORD{IDB_LOGO}, base | SS_ICON, 0},
        {1012, scrollbar, "", base | SBS_HORZ | WS_DISABLED, 0},
        {1013, stat, WORD{IDB_LOGO}, base | SS_BITMAP | SS_CENTERIMAGE, 0},
        {1014, "SysListView32", "", base | 0x0001 | WS_BORDER | WS_TABSTOP, WS_EX_CLIENTEDGE},
        {1015, button, "Knopf", WS_CHILD | BS_OWNERDRAW, 0},
        // A type in the statement replaces the implied CBS_SIMPLE instead of mixing with it.
        {1016, combobox, "", base | CBS_DROPDOWN | WS_TABSTOP | WS_VSCROLL, 0},
    };
    // The size is asserted before the loop so that indexing items cannot run past the end.
    ASSERT_EQ(dialog->items.size(), std::size(expected));
    // A wanted ordinal must equal the item's ordinal. Wanted text needs no ordinal and equal text,
    // so an empty title "" only matches the text form.
    const auto matches = [](const platform::user::NameOrOrdinal& name, const std::variant<WORD, const char*>& want) {
        if (const WORD* ordinal = std::get_if<WORD>(&want))
            return name.ordinal == *ordinal;
        return !name.ordinal && name.text == std::get<const char*>(want);
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        // Failures inside the loop then report which control id they belong to.
        SCOPED_TRACE(expected[i].id);
        const platform::user::DialogItemTemplate& item = dialog->items[i];
        EXPECT_EQ(item.id, expected[i].id);
        EXPECT_TRUE(matches(item.window_class, expected[i].window_class));
        EXPECT_TRUE(matches(item.title, expected[i].title));
        EXPECT_EQ(item.style, expected[i].style);
        EXPECT_EQ(item.ex_style, expected[i].ex_style);
    }
    EXPECT_EQ(dialog->items[13].cx, 0); // ICON without a size
    // Item 16 is the CONTROL with the custom class, whose size comes from its rectangle.
    EXPECT_EQ(dialog->items[16].cy, 50);

    // An independent reader of the documented layout sees the same template.
    EXPECT_EQ(oracle_dump("dialog", bytes), layer_dump(*dialog));
}

TEST(RoundTripTest, ClassicDialogsBecomeExtendedTemplates)
{
    // A DIALOG that is not extended is still written as an extended template, so the same reader
    // applies. Without a STYLE statement it gets the default popup styles plus WS_CAPTION and
    // DS_SETFONT, weight 0 and the default charset.
    const std::optional<platform::user::DialogTemplate> dialog =
        platform::user::read_dialog_template(resource(RT_DIALOG, IDD_CLASSIC));
    ASSERT_TRUE(dialog.has_value());
    EXPECT_EQ(dialog->style, WS_POPUP | WS_BORDER | WS_SYSMENU | WS_CAPTION | DS_SETFONT);
    EXPECT_EQ(dialog->title, "Klassisch");
    EXPECT_EQ(dialog->face, "MS Sans Serif");
    EXPECT_EQ(dialog->point_size, 8);
    EXPECT_EQ(dialog->weight, 0);
    EXPECT_EQ(dialog->charset, 1); // DEFAULT_CHARSET
    ASSERT_EQ(dialog->items.size(), 1u);
    EXPECT_EQ(dialog->items[0].style, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | WS_TABSTOP);
}

// Two dialogs, one with styles and ids written as names and one with them written as numbers, must
// give identical bytes, identical oracle dumps and the same layer dump.
TEST(RoundTripTest, AnswerIdsAndControlStylesByNameMatchTheirNumbers)
{
    const std::span<const BYTE> named = resource(RT_DIALOG, IDD_NAMED_STYLES);
    const std::span<const BYTE> numeric = resource(RT_DIALOG, IDD_NUMERIC_STYLES);
    // Without this check, two missing resources would compare equal as two empty spans.
    ASSERT_FALSE(named.empty());
    EXPECT_TRUE(std::equal(named.begin(), named.end(), numeric.begin(), numeric.end()));

    const std::vector<std::string> dump = oracle_dump("dialog", named);
    EXPECT_EQ(dump, oracle_dump("dialog", numeric));
    const std::optional<platform::user::DialogTemplate> dialog = platform::user::read_dialog_template(named);
    ASSERT_TRUE(dialog.has_value());
    EXPECT_EQ(dump, layer_dump(*dialog));
}

// Menus are checked only through the oracle, against lines written out here. The item with id 0
// and empty text is a separator, and flags print as four hex digits.
TEST(RoundTripTest, MenusFollowTheDocumentedTemplates)
{
    const std::vector<std::string> menu = {
        "menu version=0 offset=0",
        "popup flags=0010 '" + hex("&Datei") + "'",
        "  item flags=0000 id=57601 '" + hex(std::string(A("Ö&ffnen...\tStrg+O"))) + "'",
        "  item flags=0000 id=0 ''",
        "  item flags=0089 id=57665 '" + hex("&Beenden") + "'",
        "item flags=4080 id=9 '" + hex("&Hilfe") + "'",
    };
    EXPECT_EQ(oracle_dump("menu", resource(RT_MENU, IDM_SHARED)), menu);

    // The header of the extended menu matches what the compiler writes: version 1, an offset of 4
    // to the items, and a help id of 0.
    const std::vector<std::string> menuex = {
        "menuex version=1 offset=4",
        "help=0",
        "popup type=0 state=0 id=200 help=42 '" + hex("&Bearbeiten") + "'",
        "  item type=0 state=1000 id=57634 '" + hex("&Kopieren") + "'",
        "  item type=800 state=0 id=0 ''",
        "  item type=200 state=b id=2001 '" + hex(std::string(A("Gr&ün"))) + "'",
        "item type=0 state=0 id=2002 '" + hex("Ende") + "'",
    };
    EXPECT_EQ(oracle_dump("menuex", resource(RT_MENU, IDM_EXTENDED)), menuex);
}

/// The quoted text on the script line that starts with `name`, as written (UTF-8, no escapes).
std::string script_text(const std::string& name)
{
    // Reads the fixture script again on each call.
    const std::string script = test_support::read_file(std::string(SCRIVLO_TEST_DIR) + "/fixtures/round_trip.rc");
    // Searches for a newline, four spaces, the name and then a space. The space after the name
    // keeps a longer name that starts with the same text from matching.
    const std::size_t line = script.find("\n    " + name + " ");
    const std::size_t open = script.find('"', line);
    const std::size_t close = script.find('"', open + 1);
    // A name that is not found is reported here. The string that is returned is then meaningless.
    EXPECT_NE(line, std::string::npos) << name;
    return script.substr(open + 1, close - open - 1);
}

// Each string's expected bytes come from iconv's CP1252 conversion of its UTF-8 text. LoadStringA
// must return exactly those bytes, and their count.
TEST(RoundTripTest, StringsAreTheCp1252OfTheSource)
{
    struct Case {
        UINT id;
        std::string utf8; ///< the script's text with its escapes resolved
    };
    const Case cases[] = {
        {IDS_UMLAUTS, script_text("IDS_UMLAUTS")},
        {IDS_ESCAPES, "Tab\tNeue Zeile\nZitat \"x\" und \"y\" \\ ä"},
        {IDS_EMPTY, ""},
        {IDS_LAST, script_text("IDS_LAST")},
    };
    // Checks the text that script_text pulled out, so a wrong line in the script cannot make the
    // comparison pass trivially.
    EXPECT_EQ(cases[0].utf8, "Äpfel, Öl und Übermaß für 5 €");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const test_support::ToolResult iconv = test_support::run_tool({"iconv", "-f", "UTF-8", "-t", "CP1252"}, c.utf8);
        ASSERT_EQ(iconv.exit_status, 0) << iconv.err;
        // The buffer starts zeroed, so std::string(text) stops at the terminator even when the
        // string is empty.
        char text[128] = {};
        EXPECT_EQ(LoadStringA(module(), c.id, text, sizeof text), static_cast<int>(iconv.out.size()));
        EXPECT_EQ(std::string(text), iconv.out);
    }
}

TEST(RoundTripTest, AcceleratorsKeepKeysAndOptions)
{
    // Entries follow the script's order. The entry with key 0x03 comes from "^C" (3 is 'C' - 'A' +
    // 1), and the ASCII entry with 'a' keeps its lowercase.
    const ACCEL expected[] = {
        {FVIRTKEY | FCONTROL, 'O', ID_FILE_OPEN},
        {0, 0x03, ID_EDIT_COPY},
        {0, 'a', 2003},
        {FVIRTKEY | FALT | FNOINVERT, VK_F4, ID_FILE_EXIT},
        {FVIRTKEY | FSHIFT | FCONTROL, 'X', 2004},
    };
    const HACCEL table = LoadAcceleratorsA(module(), MAKEINTRESOURCE(IDA_MAIN));
    ASSERT_NE(table, nullptr);
    ACCEL entries[8] = {};
    // The buffer holds 8 entries, more than the 5 expected, so a table with extra entries shows up
    // as a wrong count rather than being cut off.
    ASSERT_EQ(CopyAcceleratorTableA(table, entries, 8), static_cast<int>(std::size(expected)));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i].fVirt, expected[i].fVirt);
        EXPECT_EQ(entries[i].key, expected[i].key);
        EXPECT_EQ(entries[i].cmd, expected[i].cmd);
    }
}

TEST(RoundTripTest, ImagesMatchAnIndependentPngDecoder)
{
    struct Case {
        LPCSTR type;
        WORD id;
        const char* kind;
        const char* png;
    };
    const Case cases[] = {
        {RT_BITMAP, IDD_EVERYTHING, "bitmap", "key_strip.png"}, // RGB, odd width: padded rows
        {RT_BITMAP, IDB_LOGO, "bitmap", "opaque_rgba.png"},     // RGBA that is fully opaque
        {RT_CURSOR, IDC_POINTER, "cursor", "pointer.png"},      // with a hotspot text chunk
        {RT_ICON, IDI_PLAIN, "cursor", "plain_icon.png"},       // without one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.png);
        const std::span<const BYTE> bytes = resource(c.type, c.id);
        const std::string expected =
            test_support::oracle_output("images.py", {c.kind, std::string(SCRIVLO_TEST_DIR) + "/fixtures/" + c.png});
        // The oracle prints the expected resource bytes as one hex line ending in a newline.
        EXPECT_EQ(hex(std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size())) + "\n", expected);
    }

    // The key colour survives exactly: the top-left pixel of key_strip.png is the last row's first.
    const std::span<const BYTE> strip = resource(RT_BITMAP, IDD_EVERYTHING);
    // The bitmap is a 40-byte header followed by 3 pixel rows of 16 bytes each.
    ASSERT_EQ(strip.size(), 40u + 3 * 16);
    // Rows are stored bottom-up, so the image's top row is the third stored row, starting 40 + 2 *
    // 16 bytes in.
    const BYTE* top_left = strip.data() + 40 + 2 * 16;
    // Pixels are stored in blue, green, red order.
    EXPECT_EQ(top_left[0], 128); // blue
    EXPECT_EQ(top_left[1], 0);   // green
    EXPECT_EQ(top_left[2], 128); // red
}

TEST(RoundTripTest, ABitmapADialogAndAMenuShareAnId)
{
    // The module looks resources up by type and id together, so the same id can name a bitmap, a
    // dialog and a menu at once.
    const HRSRC bitmap = FindResourceA(module(), MAKEINTRESOURCE(IDD_EVERYTHING), RT_BITMAP);
    const HRSRC dialog = FindResourceA(module(), MAKEINTRESOURCE(IDD_EVERYTHING), RT_DIALOG);
    const HRSRC menu = FindResourceA(module(), MAKEINTRESOURCE(IDM_SHARED), RT_MENU);
    ASSERT_NE(bitmap, nullptr);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(SizeofResource(module(), bitmap), 40u + 3 * 16);
    EXPECT_TRUE(platform::user::read_dialog_template(resource(RT_DIALOG, IDD_EVERYTHING)).has_value());
    // Sizes that differ show that the dialog and the menu lookups found separate resources.
    EXPECT_NE(SizeofResource(module(), dialog), SizeofResource(module(), menu));
}

} // namespace

} // namespace round_trip_test
} // namespace
