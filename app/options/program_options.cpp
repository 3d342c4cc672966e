/*
 * Moves the sheet's values between the persistent settings and a ProgramOptions copy, opening a
 * fresh CStammdaten on each call. Also finds a template document's title by its record id.
 */
#include "app/options/program_options.h"

#include "app/documents/text_data.h"
#include "app/settings/stammdaten.h"
#include "framework/base/var_base.h"

ProgramOptions LoadProgramOptions()
{
    CStammdaten settings;
    ProgramOptions options;
    options.m_strFont = settings.GetDefFont();
    options.m_nFontSize = settings.GetDefFontSize();
    options.m_nPaper = settings.GetDefPaper();
    options.m_nVorlage = settings.GetVorlage();
    options.m_dwVorlageId = settings.GetVorlageId();
    options.m_rcDefRand = settings.GetDefRand();
    options.m_rcListenRand = settings.GetListenRand();
    options.m_strMailText = settings.GetMailText();
    return options;
}

void StoreProgramOptions(const ProgramOptions& options)
{
    CStammdaten settings;
    // The plain values go through named keys, while the two margin rectangles and the mail text
    // have setters of their own.
    settings.SetString("DefFont", options.m_strFont);
    settings.SetInt("DefFontSize", options.m_nFontSize);
    settings.SetInt("DefPaper", options.m_nPaper);
    settings.SetInt("Vorlage", options.m_nVorlage);
    settings.SetUnsigned("VorlageId", options.m_dwVorlageId);
    settings.SetDefRand(options.m_rcDefRand);
    settings.SetListenRand(options.m_rcListenRand);
    settings.SetMailText(options.m_strMailText);
}

CString TemplateTitle(DWORD dwId)
{
    // Id 0 means no template and is answered without touching the record store.
    if (dwId == 0)
        return CString();
    CTextData record;
    if (!g_DefaultVarBase.LoadRecord(record, dwId))
        return CString();
    return record.GetTitle();
}
