#pragma once

#include <gtest/gtest.h>

#include "framework/base/my_string_array.h"
#include "framework/base/ui_language.h"

/// The current language and the language table are process-wide: each test of a fixture derived
/// from this one starts German with an empty table and leaves it so.
class LanguageTableTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    static void Reset()
    {
        SetCurrentLanguage(0);
        UiTextTable& table = GetLanguageTable();
        table.m_bLoaded = FALSE;
        for (CMyStringArray& column : table.m_astrColumns)
            column.RemoveAll();
    }
};
