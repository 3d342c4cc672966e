/*
 * Turns the tokens and #define macros of a resource script into binary resources. Parser walks the
 * script with a TokenStream, evaluates each number with Expressions, which knows the script's
 * macros and the layer's constants, and builds each resource's bytes in a Blob. It handles DIALOG
 * and DIALOGEX, MENU and MENUEX, ACCELERATORS, STRINGTABLE, and BITMAP, CURSOR and ICON made from
 * PNG files. Resources are keyed by type and id. Defining one twice is an error that names the
 * first definition, and run() returns them in key order rather than script order. Every error is
 * thrown as a CompileError that carries a location and ends the whole compile.
 */
#include "tools/rc/compiler.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "platform/win32/base/codepage_tables.h"
#include "platform/win32/user/control_styles.h"
#include "platform/win32/user/menu_flags.h"
#include "platform/win32/user/window_styles.h"
#include "tools/rc/images.h"
#include "tools/rc/symbols.h"

namespace rc {
namespace {

// The option bits of an ACCEL entry's fVirt byte. The round-trip test checks them against the
// platform's FVIRTKEY-style constants.
inline constexpr std::uint8_t k_fvirtkey = 0x01;
inline constexpr std::uint8_t k_fnoinvert = 0x02;
inline constexpr std::uint8_t k_fshift = 0x04;
inline constexpr std::uint8_t k_fcontrol = 0x08;
inline constexpr std::uint8_t k_falt = 0x10;
// Bits in the info word of a MENUEX item: the item opens a popup, and the item is the last one at
// its level.
inline constexpr std::uint16_t k_menuex_popup = 0x01;
inline constexpr std::uint16_t k_menuex_last = 0x80;
// Deeper #define expansion is treated as a macro that refers to itself, which keeps the recursion
// bounded.
inline constexpr int k_max_macro_depth = 64;

// ASCII comparison that ignores case. The lengths must also match, so "MENU" does not match
// "MENUEX".
bool same_word(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
    });
}

/// Little-endian bytes of a template; text is written as UTF-16 from its Windows-1252 bytes.
class Blob {
public:
    void byte(std::uint8_t value) { m_bytes.push_back(value); }
    // Little-endian: the low byte goes first.
    void word(std::uint16_t value)
    {
        byte(static_cast<std::uint8_t>(value));
        byte(static_cast<std::uint8_t>(value >> 8));
    }
    void dword(std::uint32_t value)
    {
        word(static_cast<std::uint16_t>(value));
        word(static_cast<std::uint16_t>(value >> 16));
    }
    // Each Windows-1252 byte becomes one UTF-16 unit, followed by a zero terminator. Bytes below
    // 0x80 map to themselves and the rest go through the table, so "Hi" gives 48 00 69 00 00 00.
    void text(const std::string& cp1252)
    {
        for (char c : cp1252) {
            const auto b = static_cast<unsigned char>(c);
            word(b < 0x80 ? b : platform::base::k_cp1252_high[b - 0x80]);
        }
        word(0);
    }
    // Pads with zero bytes to a multiple of 4, counted from the start of the blob, which is the
    // start of the resource.
    void align_dword()
    {
        while (m_bytes.size() % 4 != 0)
            byte(0);
    }
    // Moves the bytes out, so each blob is taken once, at the end.
    std::vector<std::uint8_t> take() { return std::move(m_bytes); }

private:
    std::vector<std::uint8_t> m_bytes;
};

// If an ordinal is set it wins over the text.
struct NameOrOrdinal {
    std::optional<std::uint16_t> ordinal;
    std::string text;

    // An ordinal is written as the marker word 0xFFFF followed by the ordinal. Text is written as
    // zero-terminated UTF-16, so empty text is a single zero word.
    void write(Blob& blob) const
    {
        if (ordinal) {
            blob.word(0xFFFF);
            blob.word(*ordinal);
        } else {
            blob.text(text);
        }
    }
};

/// A cursor over tokens: the script's, or a macro body's when its value is needed.
class TokenStream {
public:
    // Keeps a reference to the token vector, which must outlive the stream. The end location is
    // used for the token returned once the vector runs out.
    TokenStream(const std::vector<Token>& tokens, const Location& end) : m_tokens(tokens)
    {
        m_end.where = end;
    }

    // Past the last token, this returns m_end, so reads never go beyond the vector.
    const Token& peek() const { return m_pos < m_tokens.size() ? m_tokens[m_pos] : m_end; }
    // next() never moves past the end, so calling it again at the end keeps returning the same end
    // token.
    const Token& next()
    {
        const Token& token = peek();
        if (m_pos < m_tokens.size())
            ++m_pos;
        return token;
    }
    bool at_end() const { return peek().kind == TokenKind::End; }

    // Punctuation is identified by the first character of its text.
    bool is_punct(char c) const { return peek().kind == TokenKind::Punct && peek().text[0] == c; }
    bool is_word(std::string_view word) const
    {
        return peek().kind == TokenKind::Identifier && same_word(peek().text, word);
    }
    bool accept_punct(char c)
    {
        if (!is_punct(c))
            return false;
        next();
        return true;
    }
    bool accept_word(std::string_view word)
    {
        if (!is_word(word))
            return false;
        next();
        return true;
    }
    void expect_punct(char c)
    {
        if (!accept_punct(c))
            fail(std::string("expected '") + c + "'");
    }
    // The message names what comes next, for example "expected ')' before end of input". A number
    // is shown by its value and other tokens are shown quoted.
    [[noreturn]] void fail(const std::string& message) const
    {
        const Token& token = peek();
        std::string found = token.kind == TokenKind::End ? "end of input" : "'" + token.text + "'";
        if (token.kind == TokenKind::Number)
            found = std::to_string(token.value);
        throw CompileError(token.where, message + " before " + found);
    }

private:
    const std::vector<Token>& m_tokens;
    std::size_t m_pos = 0;
    Token m_end;
};

/// Integer expressions: numbers, #define names and the layer's constants, with + - ~ | and
/// parentheses; NOT clears bits from what the style holds so far, including implied styles.
class Expressions {
public:
    explicit Expressions(const std::map<std::string, Macro>& macros) : m_macros(macros) {}

    // The lowest-precedence level: terms separated by "|". Each term is ORed in, unless NOT comes
    // before it, in which case its bits are cleared from the value built so far, starting from
    // start. For example, with start WS_CHILD | WS_VISIBLE, "NOT WS_VISIBLE | WS_BORDER" gives
    // WS_CHILD | WS_BORDER.
    std::int64_t flags(TokenStream& in, std::int64_t start, int depth = 0) const
    {
        std::int64_t value = start;
        do {
            if (in.accept_word("NOT"))
                value &= ~additive(in, depth);
            else
                value |= additive(in, depth);
        } while (in.accept_punct('|'));
        return value;
    }
    std::int64_t value(TokenStream& in) const { return flags(in, 0); }

private:
    // Binary + and - bind tighter than "|", so "1 + 2 | 4" is 7.
    std::int64_t additive(TokenStream& in, int depth) const
    {
        std::int64_t value = unary(in, depth);
        for (;;) {
            if (in.accept_punct('+'))
                value += unary(in, depth);
            else if (in.accept_punct('-'))
                value -= unary(in, depth);
            else
                return value;
        }
    }

    std::int64_t unary(TokenStream& in, int depth) const
    {
        if (in.accept_punct('-'))
            return -unary(in, depth);
        if (in.accept_punct('+'))
            return unary(in, depth);
        if (in.accept_punct('~'))
            return ~unary(in, depth);
        // Inside parentheses the value starts again from 0, so a NOT inside them clears nothing
        // from the style outside.
        if (in.accept_punct('(')) {
            const std::int64_t value = flags(in, 0, depth);
            in.expect_punct(')');
            return value;
        }
        // The reference stays valid after next(), because it points into the token vector or at
        // m_end.
        const Token& token = in.peek();
        if (token.kind == TokenKind::Number) {
            in.next();
            return token.value;
        }
        if (token.kind == TokenKind::Identifier) {
            in.next();
            return symbol(token, depth);
        }
        // fail() throws, so control never falls off the end of unary().
        in.fail("expected a number");
    }

    // Macros are looked up before built-in constants, so a #define overrides a constant with the
    // same name.
    std::int64_t symbol(const Token& name, int depth) const
    {
        if (const auto macro = m_macros.find(name.text); macro != m_macros.end()) {
            if (depth >= k_max_macro_depth)
                throw CompileError(name.where, "#define " + name.text + " refers to itself");
            // The macro body is read with its own stream at depth + 1. The whole body must be used
            // up, so "#define X 1 2" is rejected as not a number.
            TokenStream body(macro->second.body, macro->second.where);
            if (body.at_end())
                throw CompileError(name.where, name.text + " is defined without a value");
            const std::int64_t value = flags(body, 0, depth + 1);
            if (!body.at_end())
                throw CompileError(macro->second.where, "#define " + name.text + " is not a number");
            return value;
        }
        if (std::optional<std::int64_t> value = builtin_symbol(name.text))
            return *value;
        throw CompileError(name.where, "undefined symbol " + name.text);
    }

    const std::map<std::string, Macro>& m_macros;
};

// form decides the statement's shape: Text takes a title, NoText takes none, and Icon takes a
// title and a size that may be left out. atom is the class ordinal written into the template.
struct ControlKind {
    std::string_view keyword;
    enum class Form { Text, NoText, Icon } form;
    std::uint16_t atom;
    std::uint32_t style;
};

// The ordinals of the predefined window classes, written in place of their names.
inline constexpr std::uint16_t k_button = 0x80;
inline constexpr std::uint16_t k_edit = 0x81;
inline constexpr std::uint16_t k_static = 0x82;
inline constexpr std::uint16_t k_listbox = 0x83;
inline constexpr std::uint16_t k_scrollbar = 0x84;
inline constexpr std::uint16_t k_combobox = 0x85;

using Form = ControlKind::Form;
// The styles each statement implies besides WS_CHILD | WS_VISIBLE.
const ControlKind k_controls[] = {
    {"LTEXT", Form::Text, k_static, SS_LEFT | WS_GROUP},
    {"CTEXT", Form::Text, k_static, SS_CENTER | WS_GROUP},
    {"RTEXT", Form::Text, k_static, SS_RIGHT | WS_GROUP},
    {"PUSHBUTTON", Form::Text, k_button, BS_PUSHBUTTON | WS_TABSTOP},
    {"DEFPUSHBUTTON", Form::Text, k_button, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {"CHECKBOX", Form::Text, k_button, BS_CHECKBOX | WS_TABSTOP},
    {"AUTOCHECKBOX", Form::Text, k_button, BS_AUTOCHECKBOX | WS_TABSTOP},
    {"RADIOBUTTON", Form::Text, k_button, BS_RADIOBUTTON | WS_TABSTOP},
    {"AUTORADIOBUTTON", Form::Text, k_button, BS_AUTORADIOBUTTON | WS_TABSTOP},
    {"GROUPBOX", Form::Text, k_button, BS_GROUPBOX},
    {"EDITTEXT", Form::NoText, k_edit, ES_LEFT | WS_BORDER | WS_TABSTOP},
    {"COMBOBOX", Form::NoText, k_combobox, CBS_SIMPLE | WS_TABSTOP},
    {"LISTBOX", Form::NoText, k_listbox, LBS_NOTIFY | WS_BORDER},
    {"SCROLLBAR", Form::NoText, k_scrollbar, SBS_HORZ},
    {"ICON", Form::Icon, k_static, SS_ICON},
};

// A CONTROL class string that matches one of these names, ignoring case, is written as the
// ordinal. Any other name, such as a custom class, is written as text.
const std::pair<std::string_view, std::uint16_t> k_class_atoms[] = {
    {"Button", k_button},       {"Edit", k_edit},         {"Static", k_static},
    {"ListBox", k_listbox},     {"ScrollBar", k_scrollbar}, {"ComboBox", k_combobox},
};

// A single control, gathered before serialization.
struct DialogItem {
    std::uint32_t help_id = 0;
    std::uint32_t ex_style = 0;
    std::uint32_t style = 0;
    std::int16_t x = 0, y = 0, cx = 0, cy = 0;
    std::int32_t id = 0;
    NameOrOrdinal window_class;
    NameOrOrdinal title;
};

// A menu entry of either kind of menu. A separator has an id of 0 and empty text, and children are
// used only when popup is set.
struct MenuItem {
    bool popup = false;
    bool separator = false;
    std::string text;
    std::uint32_t id = 0;
    std::uint32_t type = 0;  ///< MF_* options (MENU) or MFT_* type (MENUEX)
    std::uint32_t state = 0; ///< MENUEX only
    std::uint32_t help_id = 0;
    std::vector<MenuItem> children;
};

// Built once per Source. run() consumes the whole token stream, and m_resources collects the
// results by type and id.
class Parser {
public:
    explicit Parser(Source& source)
        : m_source(source), m_in(source.tokens(), Location{}), m_expressions(source.macros())
    {
    }

    // At the top level there are only three kinds of statement: LANGUAGE, STRINGTABLE, and a
    // resource that starts with an id.
    std::vector<Resource> run()
    {
        while (!m_in.at_end()) {
            if (m_in.accept_word("LANGUAGE")) {
                skip_language();
            } else if (m_in.is_word("STRINGTABLE")) {
                string_table();
            } else {
                resource();
            }
        }
        std::vector<Resource> resources;
        // Moving out of a std::map gives the resources in (type, id) order.
        for (auto& [key, resource] : m_resources)
            resources.push_back(std::move(resource));
        return resources;
    }

private:
    // --- tokens and values ---

    std::int64_t value() { return m_expressions.value(m_in); }

    // The location is taken before the value is read, so an error points at the first token of the
    // expression, for example "id 70000 is out of range".
    std::int64_t ranged(std::int64_t low, std::int64_t high, const char* what)
    {
        const Location where = m_in.peek().where;
        const std::int64_t number = value();
        if (number < low || number > high)
            throw CompileError(where, std::string(what) + " " + std::to_string(number) + " is out of range");
        return number;
    }
    std::uint16_t resource_id() { return static_cast<std::uint16_t>(ranged(0, 0xFFFF, "id")); }
    std::int16_t coordinate() { return static_cast<std::int16_t>(ranged(-32768, 32767, "coordinate")); }
    std::uint32_t dword_value(const char* what)
    {
        // Negative values down to -2^31 are accepted, and the cast wraps them, so -1 becomes
        // 0xFFFFFFFF.
        return static_cast<std::uint32_t>(ranged(-0x80000000LL, 0xFFFFFFFFLL, what));
    }
    // The 64-bit result is cut to 32 bits.
    std::uint32_t flags(std::uint32_t start)
    {
        return static_cast<std::uint32_t>(m_expressions.flags(m_in, start));
    }

    std::string string(const char* what)
    {
        if (m_in.peek().kind != TokenKind::String)
            m_in.fail(std::string("expected ") + what);
        return m_in.next().text;
    }

    // The two parts are checked only for kind; their values are never looked up.
    void skip_language()
    {
        // Scripts hold one language; the pair names it and changes nothing.
        for (int part = 0; part < 2; ++part) {
            if (m_in.peek().kind != TokenKind::Identifier && m_in.peek().kind != TokenKind::Number)
                m_in.fail("expected a language");
            m_in.next();
            if (part == 0)
                m_in.expect_punct(',');
        }
    }

    // BEGIN and END are interchangeable with braces, and the two styles may be mixed.
    void begin()
    {
        if (!m_in.accept_word("BEGIN") && !m_in.accept_punct('{'))
            m_in.fail("expected BEGIN");
    }
    // Consumes the closer when it finds one, so loops of the form "while (!end())" also eat it.
    bool end()
    {
        return m_in.accept_word("END") || m_in.accept_punct('}');
    }

    /// Statements allowed between a resource's header and its BEGIN that change nothing here.
    bool skip_common_option()
    {
        if (m_in.accept_word("LANGUAGE")) {
            skip_language();
            return true;
        }
        if (m_in.accept_word("CHARACTERISTICS") || m_in.accept_word("VERSION")) {
            value();
            return true;
        }
        return false;
    }

    // The key is (type, id). A duplicate throws at the new location and names the file and line of
    // the first definition.
    void add(std::uint16_t type, std::uint16_t id, std::vector<std::uint8_t> data, const Location& where)
    {
        const auto key = std::pair{type, id};
        if (const auto existing = m_resources.find(key); existing != m_resources.end()) {
            const Location& first = existing->second.where;
            throw CompileError(where, "duplicate resource (type " + std::to_string(type) + ", id " +
                                          std::to_string(id) + "), first defined at " + first.file + ":" +
                                          std::to_string(first.line));
        }
        m_resources.emplace(key, Resource{type, id, std::move(data), where});
    }

    // --- top level ---

    void resource()
    {
        // The location of the id is kept so that duplicate errors point at the start of the
        // statement.
        const Location where = m_in.peek().where;
        const std::uint16_t id = resource_id();
        if (m_in.peek().kind != TokenKind::Identifier)
            m_in.fail("expected a resource type");
        const Token type = m_in.next();
        // Each memory word is accepted at most once and only in the order listed; none of them
        // changes the output.
        for (std::string_view memory : {"DISCARDABLE", "MOVEABLE", "FIXED", "PURE", "IMPURE", "PRELOAD",
                                        "LOADONCALL", "SHARED", "NONSHARED"}) {
            m_in.accept_word(memory);
        }
        if (same_word(type.text, "DIALOGEX"))
            add(k_type_dialog, id, dialog(true), where);
        else if (same_word(type.text, "DIALOG"))
            add(k_type_dialog, id, dialog(false), where);
        else if (same_word(type.text, "MENU"))
            add(k_type_menu, id, menu(false), where);
        else if (same_word(type.text, "MENUEX"))
            add(k_type_menu, id, menu(true), where);
        else if (same_word(type.text, "ACCELERATORS"))
            add(k_type_accelerator, id, accelerators(), where);
        else if (same_word(type.text, "BITMAP"))
            add(k_type_bitmap, id, bitmap_from_png(image_file(), where), where);
        else if (same_word(type.text, "CURSOR"))
            add(k_type_cursor, id, cursor_from_png(image_file(), where), where);
        else if (same_word(type.text, "ICON"))
            add(k_type_icon, id, cursor_from_png(image_file(), where), where);
        else
            throw CompileError(type.where, "unsupported resource type " + type.text);
    }

    // The name is given to Source, and the path it returns is what gets read. The location is
    // passed along for Source's errors.
    std::string image_file()
    {
        const Location where = m_in.peek().where;
        return m_source.add_resource_file(string("a file name"), where);
    }

    // run() only peeked at the keyword, so this consumes it. The comma after each id is optional,
    // and each string is its own resource whose bytes are the token text without a terminator.
    void string_table()
    {
        m_in.next();
        while (skip_common_option()) {
        }
        begin();
        while (!end()) {
            const Location where = m_in.peek().where;
            const std::uint16_t id = resource_id();
            m_in.accept_punct(',');
            std::string text = string("a string");
            add(k_type_string, id, std::vector<std::uint8_t>(text.begin(), text.end()), where);
        }
    }

    // --- dialogs ---

    std::vector<std::uint8_t> dialog(bool extended)
    {
        // The header is x, y, cx, cy, and DIALOGEX may add a help id after them.
        std::int16_t x = coordinate();
        m_in.expect_punct(',');
        std::int16_t y = coordinate();
        m_in.expect_punct(',');
        std::int16_t cx = coordinate();
        m_in.expect_punct(',');
        std::int16_t cy = coordinate();
        std::uint32_t help_id = 0;
        if (extended && m_in.accept_punct(','))
            help_id = dword_value("help id");

        std::optional<std::uint32_t> style;
        std::uint32_t ex_style = 0;
        std::optional<std::string> caption;
        NameOrOrdinal menu_name;
        NameOrOrdinal window_class;
        bool has_font = false;
        std::uint16_t point_size = 0, weight = 0;
        // A charset of 1 is the default when FONT does not give one.
        std::uint8_t italic = 0, charset = 1;
        std::string face;
        // Options may come in any order, and a repeated option overwrites the earlier one. The
        // loop stops at the first token that is not an option, which must then be BEGIN.
        for (;;) {
            const Location where = m_in.peek().where;
            if (m_in.accept_word("STYLE")) {
                style = flags(0);
            } else if (m_in.accept_word("EXSTYLE")) {
                ex_style = flags(0);
            } else if (m_in.accept_word("CAPTION")) {
                caption = string("a caption");
            } else if (m_in.accept_word("FONT")) {
                has_font = true;
                point_size = static_cast<std::uint16_t>(ranged(0, 0xFFFF, "point size"));
                m_in.expect_punct(',');
                face = string("a font face");
                if (m_in.accept_punct(',')) {
                    // Weight, italic and charset are only allowed in a DIALOGEX font.
                    if (!extended)
                        throw CompileError(where, "FONT of a DIALOG takes only size and face");
                    weight = static_cast<std::uint16_t>(ranged(0, 1000, "weight"));
                    if (m_in.accept_punct(','))
                        italic = static_cast<std::uint8_t>(ranged(0, 1, "italic"));
                    if (m_in.accept_punct(','))
                        charset = static_cast<std::uint8_t>(ranged(0, 255, "charset"));
                }
            } else if (m_in.accept_word("MENU")) {
                menu_name = name_or_ordinal("a menu");
            } else if (m_in.accept_word("CLASS")) {
                window_class = name_or_ordinal("a class");
            } else if (!skip_common_option()) {
                break;
            }
        }

        // Without STYLE a dialog is a bordered popup with a system menu; CAPTION implies the caption
        // bar and FONT the font data.
        std::uint32_t dialog_style = style.value_or(WS_POPUP | WS_BORDER | WS_SYSMENU);
        if (caption)
            dialog_style |= WS_CAPTION;
        // WS_CAPTION and DS_SETFONT are added even to an explicit STYLE. A STYLE that names
        // DS_SETFONT without a FONT statement is rejected, because the font fields would be
        // missing.
        if (has_font)
            dialog_style |= DS_SETFONT;
        else if ((dialog_style & DS_SETFONT) != 0)
            m_in.fail("a dialog with DS_SETFONT needs a FONT statement");

        begin();
        std::vector<DialogItem> items;
        while (!end())
            items.push_back(control());
        // The template stores the control count in one word.
        if (items.size() > 0xFFFF)
            m_in.fail("too many controls");

        // Both DIALOG and DIALOGEX are written in the extended layout: version word 1, signature
        // 0xFFFF, help id, extended style and style, then the count and the rectangle.
        Blob blob;
        blob.word(1);
        blob.word(0xFFFF);
        blob.dword(help_id);
        blob.dword(ex_style);
        blob.dword(dialog_style);
        blob.word(static_cast<std::uint16_t>(items.size()));
        for (std::int16_t value : {x, y, cx, cy})
            blob.word(static_cast<std::uint16_t>(value));
        menu_name.write(blob);
        window_class.write(blob);
        blob.text(caption.value_or(""));
        // Font data is written only when DS_SETFONT is set, which has_font guarantees.
        if (has_font) {
            blob.word(point_size);
            blob.word(weight);
            blob.byte(italic);
            blob.byte(charset);
            blob.text(face);
        }
        for (const DialogItem& item : items) {
            // Each item starts on a 4-byte boundary measured from the start of the resource.
            blob.align_dword();
            blob.dword(item.help_id);
            blob.dword(item.ex_style);
            blob.dword(item.style);
            for (std::int16_t value : {item.x, item.y, item.cx, item.cy})
                blob.word(static_cast<std::uint16_t>(value));
            blob.dword(static_cast<std::uint32_t>(item.id));
            item.window_class.write(blob);
            item.title.write(blob);
            // A zero size for creation data, so no extra bytes follow the item.
            blob.word(0);
        }
        return blob.take();
    }

    // A string token gives text. Anything else is read as an expression that must fit in 0 to
    // 0xFFFF and becomes an ordinal.
    NameOrOrdinal name_or_ordinal(const char* what)
    {
        NameOrOrdinal name;
        if (m_in.peek().kind == TokenKind::String)
            name.text = string(what);
        else
            name.ordinal = resource_id();
        return name;
    }

    /// A control's text: a string, or a number that names a resource (an ordinal).
    NameOrOrdinal control_text()
    {
        return name_or_ordinal("a control text");
    }

    std::int32_t control_id()
    {
        return static_cast<std::int32_t>(dword_value("control id"));
    }

    void rectangle(DialogItem& item, bool size_optional)
    {
        item.x = coordinate();
        m_in.expect_punct(',');
        item.y = coordinate();
        // ICON may end after its position; a size, when given, comes before any style.
        if (size_optional && !m_in.is_punct(','))
            return;
        m_in.expect_punct(',');
        item.cx = coordinate();
        m_in.expect_punct(',');
        item.cy = coordinate();
    }

    // Reads what follows the rectangle: [, style [, exstyle [, help id]]]. The style is ORed into
    // the implied one, while the extended style starts from 0.
    void trailing_styles(DialogItem& item)
    {
        // An empty style ("x, y, cx, cy, , exstyle") keeps the implied one.
        if (m_in.accept_punct(',') && !m_in.is_punct(','))
            item.style = flags(item.style);
        if (m_in.accept_punct(','))
            item.ex_style = flags(0);
        if (m_in.accept_punct(','))
            item.help_id = dword_value("help id");
    }

    // Every control starts with WS_CHILD | WS_VISIBLE, which NOT can clear.
    DialogItem control()
    {
        const Token keyword = m_in.peek();
        if (keyword.kind != TokenKind::Identifier)
            m_in.fail("expected a control statement");
        m_in.next();
        DialogItem item;
        item.style = WS_CHILD | WS_VISIBLE;
        // The CONTROL statement is text, id, class, style, then x, y, cx, cy, and optionally an
        // extended style and a help id. The style is required here, unlike in the keyword
        // statements.
        if (same_word(keyword.text, "CONTROL")) {
            item.title = control_text();
            m_in.expect_punct(',');
            item.id = control_id();
            m_in.expect_punct(',');
            if (m_in.peek().kind == TokenKind::String) {
                const std::string name = string("a class");
                const auto atom = std::find_if(std::begin(k_class_atoms), std::end(k_class_atoms),
                                               [&](const auto& entry) { return same_word(entry.first, name); });
                if (atom != std::end(k_class_atoms))
                    item.window_class.ordinal = atom->second;
                else
                    item.window_class.text = name;
            } else {
                // A class given as a number is written as that ordinal.
                item.window_class.ordinal = resource_id();
            }
            m_in.expect_punct(',');
            item.style = flags(item.style);
            m_in.expect_punct(',');
            rectangle(item, false);
            if (m_in.accept_punct(','))
                item.ex_style = flags(0);
            if (m_in.accept_punct(','))
                item.help_id = dword_value("help id");
            return item;
        }
        const auto kind = std::find_if(std::begin(k_controls), std::end(k_controls),
                                       [&](const ControlKind& entry) { return same_word(entry.keyword, keyword.text); });
        if (kind == std::end(k_controls))
            throw CompileError(keyword.where, "unknown control statement " + keyword.text);
        item.window_class.ordinal = kind->atom;
        // A combo box's type is two bits: the one the statement names replaces the implied
        // CBS_SIMPLE, or CBS_DROPDOWN would read as CBS_DROPDOWNLIST.
        const bool combo = kind->atom == k_combobox;
        const std::uint32_t combo_type = CBS_SIMPLE | CBS_DROPDOWN | CBS_DROPDOWNLIST;
        item.style |= combo ? kind->style & ~combo_type : kind->style;
        // Text and Icon statements take a title and a comma before the id.
        if (kind->form != Form::NoText) {
            item.title = control_text();
            m_in.expect_punct(',');
        }
        item.id = control_id();
        m_in.expect_punct(',');
        rectangle(item, kind->form == Form::Icon);
        trailing_styles(item);
        // A COMBOBOX that names no type gets back the implied CBS_SIMPLE.
        if (combo && (item.style & combo_type) == 0)
            item.style |= CBS_SIMPLE;
        return item;
    }

    // --- menus ---

    std::vector<std::uint8_t> menu(bool extended)
    {
        // The extended header is version 1, an offset of 4 and a dword help id of 0, so the items
        // start at byte 8. The classic header is two zero words.
        while (skip_common_option()) {
        }
        const std::vector<MenuItem> items = menu_items(extended);
        Blob blob;
        if (extended) {
            blob.word(1);
            blob.word(4);
            blob.dword(0);
            write_menuex(blob, items);
        } else {
            blob.word(0);
            blob.word(0);
            write_menu(blob, items);
        }
        return blob.take();
    }

    // Calls itself for each POPUP, and each level needs its own BEGIN and END.
    std::vector<MenuItem> menu_items(bool extended)
    {
        begin();
        std::vector<MenuItem> items;
        while (!end()) {
            MenuItem item;
            if (m_in.accept_word("POPUP")) {
                item.popup = true;
                item.text = string("a popup text");
                if (extended)
                    menuex_numbers(item, true);
                else
                    menu_options(item);
                item.children = menu_items(extended);
            } else if (m_in.accept_word("MENUITEM")) {
                if (m_in.accept_word("SEPARATOR")) {
                    item.separator = true;
                    // A classic separator is written as options 0, id 0 and empty text.
                    item.type = extended ? MFT_SEPARATOR : 0;
                } else {
                    item.text = string("a menu text");
                    if (extended) {
                        menuex_numbers(item, false);
                    } else {
                        m_in.expect_punct(',');
                        item.id = static_cast<std::uint16_t>(resource_id());
                        menu_options(item);
                    }
                }
            } else {
                m_in.fail("expected MENUITEM or POPUP");
            }
            items.push_back(std::move(item));
        }
        return items;
    }

    // Commas between options are optional, so "CHECKED GRAYED" is also accepted, but a comma with
    // no option after it fails. Options are matched as whole words, so their order in the table
    // does not matter.
    void menu_options(MenuItem& item)
    {
        static const std::pair<std::string_view, std::uint32_t> options[] = {
            {"GRAYED", MF_GRAYED},           {"INACTIVE", MF_DISABLED}, {"CHECKED", MF_CHECKED},
            {"MENUBARBREAK", MF_MENUBARBREAK}, {"MENUBREAK", MF_MENUBREAK}, {"HELP", MF_HELP},
        };
        for (;;) {
            const bool comma = m_in.accept_punct(',');
            const auto option = std::find_if(std::begin(options), std::end(options),
                                             [&](const auto& entry) { return m_in.is_word(entry.first); });
            if (option == std::end(options)) {
                if (comma)
                    m_in.fail("expected a menu option");
                return;
            }
            m_in.next();
            item.type |= option->second;
        }
    }

    /// MENUEX: text [, id [, type [, state [, help id]]]], each number optional.
    void menuex_numbers(MenuItem& item, bool popup)
    {
        // The fields are filled in the order id, type, state, help id. Items take up to 3 and
        // popups up to 4. An empty slot keeps 0, so ', 200,,, 42' gives id 200 and help id 42.
        std::uint32_t* fields[] = {&item.id, &item.type, &item.state, &item.help_id};
        const std::size_t count = popup ? 4 : 3;
        for (std::size_t i = 0; i < count && m_in.accept_punct(','); ++i) {
            if (!m_in.is_punct(',') && !m_in.is_word("BEGIN") && !m_in.is_punct('{'))
                *fields[i] = dword_value("menu value");
        }
    }

    // A classic item is an options word, an id word and then text. A popup has no id, and its
    // children follow right after its text. MF_END goes on the last item of every level, including
    // nested levels.
    void write_menu(Blob& blob, const std::vector<MenuItem>& items)
    {
        for (std::size_t i = 0; i < items.size(); ++i) {
            const MenuItem& item = items[i];
            std::uint16_t options = static_cast<std::uint16_t>(item.type);
            if (i + 1 == items.size())
                options |= MF_END;
            if (item.popup) {
                blob.word(options | MF_POPUP);
                blob.text(item.text);
                write_menu(blob, item.children);
            } else {
                blob.word(options);
                blob.word(static_cast<std::uint16_t>(item.id));
                blob.text(item.text);
            }
        }
    }

    // Each extended item starts on a 4-byte boundary with type, state and id dwords, then the info
    // word and text, padded again. A popup then adds its help id dword and its children.
    void write_menuex(Blob& blob, const std::vector<MenuItem>& items)
    {
        for (std::size_t i = 0; i < items.size(); ++i) {
            const MenuItem& item = items[i];
            blob.align_dword();
            blob.dword(item.type);
            blob.dword(item.state);
            blob.dword(item.id);
            std::uint16_t info = item.popup ? k_menuex_popup : 0;
            if (i + 1 == items.size())
                info |= k_menuex_last;
            blob.word(info);
            blob.text(item.text);
            blob.align_dword();
            if (item.popup) {
                blob.dword(item.help_id);
                write_menuex(blob, item.children);
            }
        }
    }

    // --- accelerators ---

    std::vector<std::uint8_t> accelerators()
    {
        // Each entry is key, command, then options. The key is either a string or a number from 0
        // to 0xFFFF.
        while (skip_common_option()) {
        }
        begin();
        Blob blob;
        while (!end()) {
            const Location where = m_in.peek().where;
            std::optional<std::string> key_text;
            std::int64_t key = 0;
            if (m_in.peek().kind == TokenKind::String)
                key_text = string("a key");
            else
                key = ranged(0, 0xFFFF, "key");
            m_in.expect_punct(',');
            const std::uint16_t command = resource_id();
            std::uint8_t options = 0;
            bool ascii = false;
            while (m_in.accept_punct(',')) {
                if (m_in.accept_word("VIRTKEY"))
                    options |= k_fvirtkey;
                else if (m_in.accept_word("ASCII"))
                    ascii = true;
                else if (m_in.accept_word("NOINVERT"))
                    options |= k_fnoinvert;
                else if (m_in.accept_word("SHIFT"))
                    options |= k_fshift;
                else if (m_in.accept_word("CONTROL"))
                    options |= k_fcontrol;
                else if (m_in.accept_word("ALT"))
                    options |= k_falt;
                else
                    m_in.fail("expected an accelerator option");
            }
            // ASCII sets no bit; it only rules out VIRTKEY.
            if (ascii && (options & k_fvirtkey) != 0)
                throw CompileError(where, "an accelerator is either ASCII or VIRTKEY");
            if (key_text) {
                key = accelerator_key(*key_text, (options & k_fvirtkey) != 0, where);
            }
            // ACCEL: fVirt, a padding byte, key, cmd.
            blob.byte(options);
            blob.byte(0);
            blob.word(static_cast<std::uint16_t>(key));
            blob.word(command);
        }
        return blob.take();
    }

    // "^c" becomes 'C' - 'A' + 1 = 3. With VIRTKEY a letter is made uppercase, so "x" gives 'X'.
    // Without VIRTKEY the case is kept, so "a" stays 'a'.
    static std::int64_t accelerator_key(const std::string& text, bool virtual_key, const Location& where)
    {
        const auto byte = [](char c) { return static_cast<unsigned char>(c); };
        // "^" alone, or "^" followed by more than one character, falls through to the
        // one-character check below.
        if (text.size() == 2 && text[0] == '^') {
            // "^C" is Ctrl+C as the control character it types.
            const int letter = std::toupper(byte(text[1]));
            if (virtual_key || letter < 'A' || letter > 'Z')
                throw CompileError(where, "\"^\" needs a letter and no VIRTKEY");
            return letter - 'A' + 1;
        }
        if (text.size() != 1)
            throw CompileError(where, "an accelerator key is one character");
        // A virtual key named by a character is the key's code: upper-case letters and digits.
        if (virtual_key && std::isalpha(byte(text[0])))
            return std::toupper(byte(text[0]));
        return byte(text[0]);
    }

    Source& m_source;
    TokenStream m_in;
    Expressions m_expressions;
    std::map<std::pair<std::uint16_t, std::uint16_t>, Resource> m_resources;
};

} // namespace

// Makes a fresh Parser for each call. It returns all resources in (type, id) order, or throws a
// CompileError at the first error.
std::vector<Resource> compile(Source& source)
{
    return Parser(source).run();
}

} // namespace rc
