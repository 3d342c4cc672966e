#pragma once

// The synced tables of the data store, found by name. A record whose table is not in the list
// works on the spare empty table: its reads find nothing.

#include "framework/base/class_vector.h"
#include "framework/online/x_table.h"
#include "platform/mfc/mfc.h"

/// An owning list of synced tables.
class XTableArray : public ClassVector<XTable> {
public:
    /// The index of the table of exactly that name (case matters), searched from the last; -1
    /// when none has it.
    int IndexOf(const CString& strName) const;
    /// The table of IndexOf, or the spare empty table.
    XTable& Find(const CString& strName);
    /// Deletes every table without writing its cache.
    void Clear();
    /// Reads every table's cache in order (XTable::ReadCacheFile, whose result is not used): a
    /// broken cache only means that the table starts empty. While the drive client is offline (or
    /// not logged in) that is all: TRUE. Otherwise the schemas of the tables that are not
    /// read-only are posted (nothing is sent when every table is read-only), FALSE when the drive
    /// refuses them, and each table takes its status from the answer: a table whose cache holds
    /// the server's row count and is not older than its newest change is refreshed only after its
    /// interval, every other table at its first use. TRUE.
    BOOL LoadAll();
    /// Writes the cache of every loaded and changed table; TRUE when none failed.
    BOOL SaveAll();
    /// Applies a live change to the table its "class" names (XTable::ApplyChange); FALSE for an
    /// empty class or one that names no table.
    BOOL ApplyLiveMessage(const XJsonValue& message);
};
