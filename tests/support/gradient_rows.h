#pragma once

// The rows of a vertical gradient between two COLORREFs as the oracle script
// tests/oracles/colorref_gradient_rows.py computes them, for the tests of the framework's gradient
// fills. (GradientFill's 16-bit vertex colours have an oracle of their own beside the GDI tests.)

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/win32/base/types.h"
#include "tests/support/run_tool.h"

namespace test_support {

/// A colour as RRGGBB, the form the oracle reads and prints.
inline std::string color_hex(COLORREF color)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color));
    return text;
}

/// One RRGGBB line per row of a gradient of `height` rows; `mode` is "trunc" (each row takes the
/// truncated share of the difference) or "round" (linear between exact end rows).
inline std::string gradient_rows(const char* mode, COLORREF top, COLORREF bottom, int height)
{
    const ToolResult result = run_python(std::string(SCRIVLO_SOURCE_DIR) + "/tests/oracles/colorref_gradient_rows.py",
                                         {mode, color_hex(top), color_hex(bottom), std::to_string(height)});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    return result.out;
}

} // namespace test_support
