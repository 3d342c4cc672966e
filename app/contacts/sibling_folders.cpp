#include "app/contacts/sibling_folders.h"

int g_ContactTyp = 0;
CMandantNumbers g_Mandant;

void SetMandant(ULONG nMandant)
{
    g_Mandant.nBelvano7 = nMandant;
    g_Mandant.nBelvano8 = nMandant;
    g_Mandant.nBelvano9 = nMandant;
    g_Mandant.nBelvano10 = nMandant;
}

BOOL IsContactSourceInstalled(int /*nType*/)
{
    return FALSE;
}
