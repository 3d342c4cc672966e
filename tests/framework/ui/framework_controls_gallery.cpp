/*
 * Builds the controls gallery on a dialog in a fixed order. Build converts the tagged items while
 * the program's own module is the resource handle, and FillConverted then gives each converted
 * control its items and colours. AttachUntagged subclasses the items that no tag converts and
 * points the preview at the member page document. OpenDesigned creates the second template as a
 * child and converts it. The first step that returns false ends the build, so later steps never
 * run on a half-built dialog, and ScopedMetric changes one theme metric for a block and writes the
 * saved value back on every exit from it.
 */
#include "tests/framework/ui/framework_controls_gallery.h"

#include <array>

#include "framework/controls/bitmap_combo.h"
#include "framework/controls/button_bar.h"
#include "framework/controls/my_tab_ctrl.h"
#include "framework/controls/option_ctrl.h"
#include "framework/controls/theme_tables.h"
#include "framework/controls/x_combo_box.h"
#include "framework/controls/x_drop_down_ctrl.h"
#include "framework/ui/control_convert_context.h"
#include "platform/win32/base/ansi_literal.h"
#include "tests/framework/ui/fixtures/controls_gallery.h"

namespace {

/// Item data of an image combo entry: the image index with the flag that it has one.
constexpr DWORD_PTR kWithImage = 0x100;

/// Sets a theme metric for the scope and puts the old value back at its end.
class ScopedMetric {
public:
    // The old value is read before the write, so the destructor restores what was there; two
    // objects on the same index, destroyed in reverse order, end with the first saved value.
    ScopedMetric(int nIndex, int nValue) : m_nIndex(nIndex), m_nSaved(GetThemeMetric(nIndex))
    {
        ThemeMetrics[nIndex] = nValue;
    }
    ~ScopedMetric() { ThemeMetrics[m_nIndex] = m_nSaved; }
    // Copying is deleted so that only one object writes each saved value back.
    ScopedMetric(const ScopedMetric&) = delete;
    ScopedMetric& operator=(const ScopedMetric&) = delete;

private:
    // Index into ThemeMetrics, used again by the destructor.
    int m_nIndex;
    // The metric's value before the constructor changed it.
    int m_nSaved;
};

} // namespace

bool FrameworkControlsGallery::Build(CDialog& dlg, HINSTANCE hGallery)
{
    // The converted controls load their artwork from the current resource module, so it is set to
    // the program's own before conversion; hGallery is used only by OpenDesigned.
    AfxSetResourceHandle(::GetModuleHandleA(nullptr));
    ControlConvertContext context;
    context.Reset();
    // The combo switch is set after Reset, so it holds for this conversion.
    context.m_ConvertCombos = TRUE;
    if (!ConvertDialogControls(&dlg, &context))
        return false;
    // The || stops at the first failure, so AttachUntagged runs only after FillConverted has
    // succeeded.
    if (!FillConverted(dlg) || !AttachUntagged(dlg))
        return false;
    return OpenDesigned(dlg, hGallery);
}

bool FrameworkControlsGallery::FillConverted(CDialog& dlg)
{
    // Converted only casts the item's permanent window object, so it gives null only where no
    // framework object is attached; the image combo is checked with dynamic_cast, so a window of
    // another class there fails as well.
    auto* pOptions = Converted<COptionCtrl>(dlg, IDC_CG_OPTIONCTRL);
    auto* pDropDown = Converted<XDropDownCtrl>(dlg, IDC_CG_DROPDOWN);
    auto* pFlat = Converted<CMyTabCtrl>(dlg, IDC_CG_FLATTAB);
    auto* pBar = Converted<CButtonBar>(dlg, IDC_CG_BUTTONBAR);
    auto* pCombo = dynamic_cast<CBitmapCombo*>(CWnd::FromHandlePermanent(::GetDlgItem(dlg.m_hWnd, IDC_CG_IMAGECOMBO)));
    // If any control is not found, the fill fails before any control is changed.
    if (pOptions == nullptr || pDropDown == nullptr || pFlat == nullptr || pBar == nullptr || pCombo == nullptr)
        return false;

    pOptions->AddItem("Drucken", "Seitenränder und Kopfzeilen"_ansi, "Einstellungen ändern..."_ansi, 0,
                      kFirstCommand);
    pOptions->AddItem("Speichern", "Sicherungskopien und Orte", "Ordner wählen..."_ansi, 1, kFirstCommand + 1);

    for (const char* pszEntry : {"Deutsch", "English", "Nederlands"}) {
        auto* pItem = new XDropDownItem;
        pItem->m_strText = pszEntry;
        // Inserting at the current count appends, keeping the order Deutsch, English, Nederlands;
        // a failed insert ends the fill with false.
        if (!pDropDown->m_Items.InsertAt(static_cast<int>(pDropDown->m_Items.size()), pItem))
            return false;
    }
    pDropDown->m_nCurSel = 0;

    pFlat->m_bFlatStyle = TRUE;
    pFlat->m_crActive = ThemeColors[THEME_COLOR_HEADING_BACKGROUND];
    pFlat->m_crActiveText = ThemeColors[THEME_COLOR_HEADING_TEXT];

    // Button i posts kBarCommand + i: with kFirstCommand 0x9C40, button 0 posts 0x9C4A and button
    // 2 posts 0x9C4C.
    for (int i = 0; i < pBar->m_nButtonCount; ++i)
        pBar->m_nCommandIds[static_cast<size_t>(i)] = kBarCommand + static_cast<UINT>(i);

    const struct {
        const char* pszText;
        int nImage;
    } entries[] = {{"Briefe", 2}, {"Rechnungen", 5}, {"<gray>Ohne Bild", -1}};
    for (const auto& entry : entries) {
        const int nIndex = pCombo->AddString(entry.pszText);
        // Entries with a negative image get no item data; the others store kWithImage OR'ed with
        // the index, so Rechnungen with image 5 stores 0x105.
        if (entry.nImage >= 0)
            pCombo->SetItemData(nIndex, kWithImage | static_cast<DWORD_PTR>(entry.nImage));
    }
    pCombo->SetCurSel(1);
    return true;
}

void FrameworkControlsGallery::FillDocument()
{
    document.m_crPage = RGB(0xFF, 0xFF, 0xFF);
    document.AddText("Rechnung", {200, 200, 1900, 400}, DT_LEFT, 24, TRUE, 0, 0);
    PageElement* pRule = document.AddElement();
    pRule->m_nKind = PAGE_ELEMENT_LINE;
    // Top and bottom are both 450, so the rule is a horizontal line across the text's 200 to 1900
    // width.
    pRule->m_Rect = {200, 450, 1900, 450};
    PageElement* pBox = document.AddElement();
    pBox->m_nKind = PAGE_ELEMENT_FILLED_RECT;
    pBox->m_crColor = RGB(0x28, 0x6E, 0xB4);
    pBox->m_Rect = {200, 600, 1900, 1000};
    document.AddText("Position 1\nPosition 2", {200, 1100, 1900, 1500}, DT_LEFT, 12, FALSE, 0, 0);
}

bool FrameworkControlsGallery::AttachUntagged(CDialog& dlg)
{
    if (!leftTabs.SubclassDlgItem(IDC_CG_LEFTTAB, &dlg))
        return false;
    // The document is filled before the preview is attached and pointed at it.
    FillDocument();
    if (!preview.SubclassDlgItem(IDC_CG_PREVIEW, &dlg))
        return false;
    preview.m_pDocument = &document;
    preview.m_bScrolling = TRUE;
    if (!imageButton.SubclassDlgItem(IDC_CG_IMAGEBUTTON, &dlg))
        return false;
    const std::array<UINT, 6> ids = {kImageCommand, kImageCommand + 1, 0, kImageCommand + 2, kImageCommand + 3,
                                     kImageCommand + 4};
    imageButton.SetButtons(ids);
    return true;
}

bool FrameworkControlsGallery::OpenDesigned(CDialog& dlg, HINSTANCE hGallery)
{
    // The designed template is looked up in the gallery module, so the handle points there only
    // for Create and is set back before the result is checked, on failure too.
    AfxSetResourceHandle(hGallery);
    const BOOL bCreated = designed.Create(IDD_CONTROLS_GALLERY_DESIGNED, &dlg);
    AfxSetResourceHandle(::GetModuleHandleA(nullptr));
    if (!bCreated)
        return false;
    CRect rcPlace;
    ::GetWindowRect(::GetDlgItem(dlg.m_hWnd, IDC_CG_DESIGNED_PLACE), &rcPlace);
    dlg.ScreenToClient(&rcPlace);
    designed.SetWindowPos(nullptr, rcPlace.left, rcPlace.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    // The theme that asks for the designed kinds, only while this template converts.
    const ScopedMetric combos(THEME_METRIC_COMBO_STYLE, 2);
    const ScopedMetric edits(THEME_METRIC_EDIT_STYLE, 1);
    ControlConvertContext context;
    context.Reset();
    context.m_ConvertCombos = TRUE;
    // The switches are the same as in Build, but this conversion sees the two changed metrics,
    // which stay changed until the function returns on any path.
    if (!ConvertDialogControls(&designed, &context))
        return false;
    auto* pCombo = Converted<XComboBox>(designed, IDC_CG_DESIGNED_COMBO);
    // The edit is fetched as a plain CWnd because only its text is set.
    auto* pEdit = Converted<CWnd>(designed, IDC_CG_DESIGNED_EDIT);
    if (pCombo == nullptr || pEdit == nullptr)
        return false;
    pEdit->SetWindowText("Betreff");
    for (const char* pszEntry : {"Hochformat", "Querformat"})
        pCombo->AddString(pszEntry);
    pCombo->SetCurSel(0);
    return true;
}
