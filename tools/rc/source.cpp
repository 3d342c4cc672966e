/*
 * Reads a resource script and the headers it includes into one token list and a macro table.
 * read_file splits each file into lines. Lines that start with '#' outside a block comment go to
 * directive; the other lines build up a chunk that Scanner tokenizes once a directive or the end
 * of the file closes it. Tokenizing only happens for the script itself: included files contribute
 * only their #defines. Quoted strings become Windows-1252 bytes, and input that is bad in the
 * script is an error, while in header macros it becomes '?' or is dropped. load then appends an
 * end token.
 */
#include "tools/rc/source.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <optional>
#include <sstream>

#include "platform/win32/base/codepage_tables.h"
#include "platform/win32/base/utf8.h"

namespace rc {
namespace {

bool is_identifier_start(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool is_identifier_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

/// The Windows-1252 byte of a character, if the code page holds it.
std::optional<char> to_cp1252(char32_t code_point)
{
    // ASCII maps to itself. Any other code point is looked up in the table of the upper half, and
    // its index gives the byte: index 3 would give 0x83.
    if (code_point < 0x80)
        return static_cast<char>(code_point);
    const auto& high = platform::base::k_cp1252_high;
    const auto found = std::find(high.begin(), high.end(), code_point);
    if (found == high.end())
        return std::nullopt;
    return static_cast<char>(0x80 + (found - high.begin()));
}

int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Scanner walks m_text once with m_pos and advances m_where.line at each newline it passes. m_text
// is a reference, so the string passed in must outlive the scanner.
class Scanner {
public:
    Scanner(const std::string& text, const std::string& file, int first_line, bool script)
        : m_text(text), m_script(script)
    {
        m_where.file = file;
        m_where.line = first_line;
    }

    std::vector<Token> run()
    {
        std::vector<Token> tokens;
        // Each token takes the location where it starts.
        while (skip_blanks_and_comments()) {
            const char c = m_text[m_pos];
            Token token;
            token.where = m_where;
            if (is_identifier_start(c)) {
                token.kind = TokenKind::Identifier;
                while (m_pos < m_text.size() && is_identifier_char(m_text[m_pos]))
                    token.text += m_text[m_pos++];
            } else if (std::isdigit(static_cast<unsigned char>(c))) {
                token.kind = TokenKind::Number;
                token.value = number();
            } else if (c == '"') {
                token.kind = TokenKind::String;
                token.text = string();
            } else if (std::string_view("|,()+-~{}").find(c) != std::string_view::npos) {
                token.kind = TokenKind::Punct;
                token.text = c;
                ++m_pos;
            } else if (m_script) {
                throw CompileError(m_where, std::string("unexpected character '") + c + "'");
            } else {
                ++m_pos;
                continue;
            }
            tokens.push_back(std::move(token));
        }
        return tokens;
    }

private:
    /// Skips white space and comments; false at the end of the text.
    bool skip_blanks_and_comments()
    {
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos];
            if (c == '\n') {
                ++m_where.line;
                ++m_pos;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++m_pos;
            } else if (m_text.compare(m_pos, 2, "//") == 0) {
                // The newline itself is left for the branch above, so that it is still counted.
                while (m_pos < m_text.size() && m_text[m_pos] != '\n')
                    ++m_pos;
            } else if (m_text.compare(m_pos, 2, "/*") == 0) {
                const std::size_t end = m_text.find("*/", m_pos + 2);
                if (end == std::string::npos)
                    throw CompileError(m_where, "unterminated comment");
                // Newlines inside the comment are counted so that later tokens keep their true
                // line.
                m_where.line += static_cast<int>(std::count(m_text.begin() + static_cast<std::ptrdiff_t>(m_pos),
                                                            m_text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
                m_pos = end + 2;
            } else {
                return true;
            }
        }
        return false;
    }

    // There is no octal: "010" reads as decimal 10, and "0x1F" reads as 31. The range check
    // happens only after all the digits are read.
    std::int64_t number()
    {
        std::int64_t value = 0;
        if (m_text.compare(m_pos, 2, "0x") == 0 || m_text.compare(m_pos, 2, "0X") == 0) {
            m_pos += 2;
            if (m_pos >= m_text.size() || hex_digit(m_text[m_pos]) < 0)
                throw CompileError(m_where, "hexadecimal number without digits");
            while (m_pos < m_text.size() && hex_digit(m_text[m_pos]) >= 0)
                value = value * 16 + hex_digit(m_text[m_pos++]);
        } else {
            while (m_pos < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_pos])))
                value = value * 10 + (m_text[m_pos++] - '0');
        }
        if (value > 0xFFFFFFFFLL)
            throw CompileError(m_where, "number does not fit in 32 bits");
        // C suffixes are dropped in any number, so "5UL" is 5.
        while (m_pos < m_text.size() && std::string_view("lLuU").find(m_text[m_pos]) != std::string_view::npos)
            ++m_pos;
        // A letter that remains, as in "5x", makes the number malformed instead of splitting it
        // into two tokens.
        if (m_pos < m_text.size() && is_identifier_char(m_text[m_pos]))
            throw CompileError(m_where, "malformed number");
        return value;
    }

    /// A quoted string as Windows-1252 bytes. "" and \" are quotes; \xHH is the byte HH.
    std::string string()
    {
        std::string bytes;
        // Skips the opening quote.
        ++m_pos;
        for (;;) {
            // Strings cannot span lines.
            if (m_pos >= m_text.size() || m_text[m_pos] == '\n')
                throw CompileError(m_where, "unterminated string");
            const char c = m_text[m_pos];
            if (c == '"') {
                // Two quotes in a row inside the string stand for one quote.
                if (m_text.compare(m_pos, 2, "\"\"") == 0) {
                    bytes += '"';
                    m_pos += 2;
                    continue;
                }
                ++m_pos;
                return bytes;
            }
            if (c == '\\') {
                bytes += escape();
                continue;
            }
            const platform::base::Utf8Step step = platform::base::decode_utf8_step(m_text, m_pos);
            // In header text, invalid UTF-8 and characters outside the code page each become '?'.
            if (!step.valid) {
                if (m_script)
                    throw CompileError(m_where, "the text is not valid UTF-8");
                bytes += '?';
            } else if (std::optional<char> byte = to_cp1252(step.code_point)) {
                bytes += *byte;
            } else if (m_script) {
                std::ostringstream message;
                message << "character U+" << std::hex << std::uppercase << std::setw(4) << std::setfill('0')
                        << static_cast<std::uint32_t>(step.code_point) << " is not in Windows-1252";
                throw CompileError(m_where, message.str());
            } else {
                bytes += '?';
            }
            m_pos += step.length;
        }
    }

    // m_pos points at the backslash, and both the backslash and the escape letter are consumed.
    char escape()
    {
        if (m_pos + 1 >= m_text.size())
            throw CompileError(m_where, "unterminated string");
        const char c = m_text[m_pos + 1];
        m_pos += 2;
        switch (c) {
        case 'n': return '\n';
        case 't': return '\t';
        case 'r': return '\r';
        case '\\': return '\\';
        case '"': return '"';
        // Exactly two hex digits are needed, so "\x41" gives byte 0x41 and "\x4" is an error.
        case 'x': {
            const int high = m_pos < m_text.size() ? hex_digit(m_text[m_pos]) : -1;
            const int low = m_pos + 1 < m_text.size() ? hex_digit(m_text[m_pos + 1]) : -1;
            if (high < 0 || low < 0)
                throw CompileError(m_where, "\\x needs two hexadecimal digits");
            m_pos += 2;
            return static_cast<char>(high * 16 + low);
        }
        // In header text, an unknown escape yields the letter itself: "\q" gives 'q'.
        default:
            if (!m_script)
                return c;
            throw CompileError(m_where, std::string("unknown escape \\") + c);
        }
    }

    const std::string& m_text;
    bool m_script;
    std::size_t m_pos = 0;
    Location m_where;
};

std::string read_whole_file(const std::string& path, const Location& where)
{
    // Binary mode keeps \r. Both the scanner and the '#' test treat it as blank space.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw CompileError(where, "cannot open " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

// first_line lets the tokens of a chunk report their lines in the whole file.
std::vector<Token> tokenize(const std::string& text, const std::string& file, int first_line, bool script)
{
    return Scanner(text, file, first_line, script).run();
}

void Source::load(const std::string& path)
{
    read_file(path, Mode::Script, Location{path, 0});
    Token end;
    end.where = m_tokens.empty() ? Location{path, 1} : m_tokens.back().where;
    m_tokens.push_back(end);
}

void Source::read_file(const std::string& path, Mode mode, const Location& included_from)
{
    // The path is recorded before the file is read, so that an include that leads back to this
    // file finds it already listed and stops.
    m_files.push_back(path);
    const std::string text = read_whole_file(path, included_from);
    const std::string directory = std::filesystem::path(path).parent_path().string();

    // Directives are whole lines starting with '#'; the rest is split into tokens chunk by chunk, so
    // that every token keeps the line it came from.
    std::size_t pos = 0;
    int line = 1;
    std::string chunk;
    int chunk_line = 1;
    bool in_comment = false;
    // Text that is not a directive is tokenized only in Script mode; in headers it is discarded.
    const auto flush = [&] {
        if (mode == Mode::Script) {
            std::vector<Token> tokens = tokenize(chunk, path, chunk_line, true);
            m_tokens.insert(m_tokens.end(), tokens.begin(), tokens.end());
        }
        chunk.clear();
    };
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        const std::string current = text.substr(pos, end - pos);
        const std::size_t first = current.find_first_not_of(" \t\r");
        // in_comment carries over between lines, so a '#' line inside a block comment stays
        // comment text.
        if (!in_comment && first != std::string::npos && current[first] == '#') {
            flush();
            chunk_line = line + 1;
            directive(current.substr(first + 1), Location{path, line}, directory, mode);
        } else {
            if (chunk.empty())
                chunk_line = line;
            chunk += current;
            chunk += '\n';
            // A block comment spanning lines hides any '#' inside it.
            for (std::size_t i = 0; i + 1 < current.size(); ++i) {
                if (!in_comment && current.compare(i, 2, "//") == 0)
                    break;
                if (!in_comment && current.compare(i, 2, "/*") == 0) {
                    in_comment = true;
                    ++i;
                } else if (in_comment && current.compare(i, 2, "*/") == 0) {
                    in_comment = false;
                    ++i;
                }
            }
        }
        // If the last line has no newline, end is size, so pos moves past the end and the loop
        // stops.
        pos = end + 1;
        ++line;
    }
    // This tokenizes whatever follows the last directive.
    flush();
}

void Source::directive(const std::string& text, const Location& where, const std::string& directory, Mode mode)
{
    std::size_t pos = text.find_first_not_of(" \t");
    std::size_t end = pos;
    while (end < text.size() && is_identifier_char(text[end]))
        ++end;
    // Leading blanks are skipped, so "# include" works. A line with only '#' gets an empty name.
    const std::string name = pos == std::string::npos ? std::string() : text.substr(pos, end - pos);
    const std::string rest = end < text.size() ? text.substr(end) : std::string();

    if (name == "include") {
        // The name can be given in quotes or in angle brackets.
        const std::size_t open = rest.find_first_of("\"<");
        const std::size_t close = open == std::string::npos ? open : rest.find_first_of("\">", open + 1);
        if (close == std::string::npos)
            throw CompileError(where, "malformed #include");
        // Headers only define ids, so one reading is enough; this also ends include cycles.
        const std::string path = resolve_include(rest.substr(open + 1, close - open - 1), directory, where);
        // Every included file is read as a Header, so even a nested .rc contributes only #defines.
        if (std::find(m_files.begin(), m_files.end(), path) == m_files.end())
            read_file(path, Mode::Header, where);
    } else if (name == "define") {
        std::size_t name_start = rest.find_first_not_of(" \t");
        std::size_t name_end = name_start;
        while (name_end < rest.size() && is_identifier_char(rest[name_end]))
            ++name_end;
        if (name_start == std::string::npos || name_end == name_start)
            throw CompileError(where, "malformed #define");
        // Function-like macros are C++ only; scripts never call them.
        if (name_end < rest.size() && rest[name_end] == '(')
            return;
        // "#define F (1)" has a space before '(', so it is kept as a macro whose body is the
        // tokens ( 1 ).
        Macro macro;
        macro.where = where;
        // "#define IDD_MAIN 100" gives the body [Number 100]. Bodies from headers are tokenized
        // leniently.
        macro.body = tokenize(rest.substr(name_end), where.file, where.line, mode == Mode::Script);
        // A later #define of the same name is assigned over the earlier one.
        m_macros[rest.substr(name_start, name_end - name_start)] = std::move(macro);
    } else if (name == "pragma" || mode == Mode::Header) {
        // Include guards, pragmas and other preprocessor lines of headers do not change ids.
    } else {
        throw CompileError(where, "unsupported directive #" + name);
    }
}

std::string Source::add_resource_file(const std::string& name, const Location& where)
{
    // The name is resolved from the directory of the script file that names it, and the path is
    // recorded without a duplicate check.
    std::string path = resolve_include(name, std::filesystem::path(where.file).parent_path().string(), where);
    m_files.push_back(path);
    return path;
}

std::string Source::resolve_include(const std::string& name, const std::string& directory,
                                    const Location& where) const
{
    // The including file's directory is tried first, then each -I directory in order, and the
    // first regular file found wins. For example, "ids.h" named in ui/app.rc with -I include tries
    // ui/ids.h, then include/ids.h.
    std::vector<std::string> candidates{(std::filesystem::path(directory) / name).string()};
    for (const std::string& dir : m_include_dirs)
        candidates.push_back((std::filesystem::path(dir) / name).string());
    for (const std::string& candidate : candidates) {
        if (std::filesystem::is_regular_file(candidate))
            return candidate;
    }
    throw CompileError(where, "cannot find file " + name);
}

} // namespace rc
