#pragma once

#include "platform/mfc/mfc.h"

#include "framework/base/my_dword_array.h"

/// The key codes a list control turns into commands, with the command id each posts. The list
/// control fills it and looks keys up, remembering the last key and its index.
class KeyCommandTable {
public:
    /// The command id at key index nIndex; 0 when nIndex is negative or not below the key count.
    UINT GetCommandAt(int nIndex) const;

    DWORD m_dwLastKey = 0;     ///< the last key looked up
    int m_nLastIndex = -1;     ///< its index in m_Keys, -1 for none
    CMyDWordArray m_Keys;      ///< key codes
    CDWordArray m_Commands;    ///< command ids, parallel to m_Keys
};
