#pragma once

// A scan reads one contact after another into one record object: what a record read over a filled
// one holds must equal the same bytes read into a fresh record, so that nothing of the contact
// before is left behind the new one's end.

#include <gtest/gtest.h>

#include <string>

#include "framework/base/var_data.h"
#include "framework/base/var_stream.h"

namespace contacts_test {

/// What the record writes of itself.
inline std::string Written(CVarData& record)
{
    CVarStream s(TRUE);
    record.Serialize(s);
    return std::string(reinterpret_cast<const char*>(s.GetData()), size_t(s.GetUsed()));
}

/// The record's bytes cut short after several lengths, each read over a record that fill gave
/// every field and into a fresh one.
template <class Record, class Fill>
void ExpectNothingLeftBehind(const char* pszKind, Fill fill)
{
    Record source;
    fill(source);
    CVarStream full(TRUE);
    source.Serialize(full);
    for (const int nBytes : {0, 9, full.GetUsed() / 2, full.GetUsed()}) {
        SCOPED_TRACE(std::string(pszKind) + " cut after " + std::to_string(nBytes));
        CVarStream cut(TRUE);
        for (int i = 0; i < nBytes; ++i) {
            BYTE byValue = full.GetData()[i];
            cut.SerializeByte(byValue);
        }
        cut.RestartLoading();
        Record reused;
        fill(reused);
        reused.Serialize(cut);
        cut.RestartLoading();
        Record fresh;
        fresh.Serialize(cut);
        EXPECT_EQ(Written(reused), Written(fresh));
    }
}

} // namespace contacts_test
