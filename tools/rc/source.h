#pragma once

// Reading a script: the tokens of the .rc file, and the #define table filled from it and from the
// headers it includes. Only what resource scripts use is understood: #include, #define of
// object-like macros, and #pragma (ignored); in headers everything else is skipped.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/rc/diagnostics.h"

namespace rc {

enum class TokenKind { Identifier, Number, String, Punct, End };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;        ///< identifier or punctuation; for a string its Windows-1252 bytes
    std::int64_t value = 0;  ///< numbers
    Location where;
};

struct Macro {
    std::vector<Token> body;
    Location where;
};

class Source {
public:
    explicit Source(std::vector<std::string> include_dirs) : m_include_dirs(std::move(include_dirs)) {}

    /// Reads the script and every header it includes.
    void load(const std::string& path);

    const std::vector<Token>& tokens() const { return m_tokens; }
    const std::map<std::string, Macro>& macros() const { return m_macros; }
    /// Finds a file a resource names (an image), beside the script or in the include folders, and
    /// records it as an input.
    std::string add_resource_file(const std::string& name, const Location& where);
    /// Every file read, the script first: what the output depends on.
    const std::vector<std::string>& files() const { return m_files; }

private:
    enum class Mode { Script, Header };

    void read_file(const std::string& path, Mode mode, const Location& included_from);
    void directive(const std::string& text, const Location& where, const std::string& directory, Mode mode);
    std::string resolve_include(const std::string& name, const std::string& directory,
                                const Location& where) const;

    std::vector<std::string> m_include_dirs;
    std::vector<Token> m_tokens;
    std::map<std::string, Macro> m_macros;
    std::vector<std::string> m_files;
};

/// Splits text into tokens. Script mode decodes strings (UTF-8 to Windows-1252 with escapes) and
/// rejects unknown characters; header mode skips what it does not understand.
std::vector<Token> tokenize(const std::string& text, const std::string& file, int first_line, bool script);

} // namespace rc
