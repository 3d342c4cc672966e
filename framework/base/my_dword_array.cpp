/*
 * Registers CMyDWordArray's run-time class and passes RemoveAll on to CDWordArray.
 */
#include "framework/base/my_dword_array.h"

IMPLEMENT_DYNAMIC(CMyDWordArray, CDWordArray)

void CMyDWordArray::RemoveAll()
{
    CDWordArray::RemoveAll();
}
