#pragma once

// What Python's configparser reads from an ini file that our code wrote.

#include <array>
#include <string>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/strings.h"

/// Section, name and value, byte for byte.
using IniTriple = std::array<std::string, 3>;

/// Every item of the file in file order, as configparser reads it (blanks around names and values
/// trimmed, quotes kept).
inline std::vector<IniTriple> configparser_items(const std::string& path)
{
    std::vector<IniTriple> items;
    for (const std::string& line : test_support::oracle_lines("ini_items.py", {path})) {
        const std::vector<std::string> fields = test_support::split_fields(line);
        if (fields.size() != 3) {
            ADD_FAILURE() << "unexpected oracle line: " << line;
            continue;
        }
        items.push_back({test_support::from_hex(fields[0]), test_support::from_hex(fields[1]),
                         test_support::from_hex(fields[2])});
    }
    return items;
}
