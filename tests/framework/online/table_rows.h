#pragma once

// Rows of the synced-table tests as JSON texts, both ways.

#include <gtest/gtest.h>

#include <string>

#include "framework/online/x_table.h"

/// The value of a JSON text that must parse.
inline XJsonValue Parsed(const char* pszJson)
{
    XJsonValue value;
    EXPECT_TRUE(value.Parse(pszJson)) << pszJson;
    return value;
}

/// The rows as compact JSON; "{}" for none.
inline std::string RowsOf(const XTable& table)
{
    return table.m_Rows.GetCount() == 0 ? "{}" : std::string(table.m_Rows.ToJson());
}
