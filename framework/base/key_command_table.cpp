/*
 * Looks up a command id by index, checked against both parallel arrays.
 */
#include "framework/base/key_command_table.h"

UINT KeyCommandTable::GetCommandAt(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_Keys.GetSize() || nIndex >= m_Commands.GetSize())
        return 0;
    return m_Commands.GetAt(nIndex);
}
