#pragma once

// The framework controls gallery as the headless test and the desktop program both show it: the
// template with one item per tag, converted with the program's theme, its controls filled the way
// their owners fill them, the controls that no tag makes attached to their plain items, and a
// second template inside it converted with the designed edits and combo boxes.

#include "framework/base/page_document.h"
#include "framework/controls/left_tab_ctrl.h"
#include "framework/controls/my_image_button.h"
#include "framework/controls/new_dc_preview.h"
#include "platform/mfc/mfc.h"

class FrameworkControlsGallery {
public:
    /// The option links post kFirstCommand and the next; the button bar's buttons from
    /// kBarCommand, the image buttons from kImageCommand.
    static constexpr UINT kFirstCommand = 0x9C40;
    static constexpr UINT kBarCommand = kFirstCommand + 10;
    static constexpr UINT kImageCommand = kFirstCommand + 20;

    /// Converts and fills dlg, made from IDD_CONTROLS_GALLERY of the module hGallery, and opens the
    /// designed template inside it. The controls load their artwork from the resource module,
    /// which is the program's afterwards. False when a control is missing.
    bool Build(CDialog& dlg, HINSTANCE hGallery);

    template <class T>
    static T* Converted(const CWnd& dlg, UINT nID)
    {
        return static_cast<T*>(CWnd::FromHandlePermanent(::GetDlgItem(dlg.m_hWnd, int(nID))));
    }

    CLeftTabCtrl leftTabs;
    CNewDCPreview preview;
    CMyImageButton imageButton;
    CPageDocument document;
    /// The second template, a child of the gallery.
    CDialog designed;

private:
    bool FillConverted(CDialog& dlg);
    void FillDocument();
    bool AttachUntagged(CDialog& dlg);
    bool OpenDesigned(CDialog& dlg, HINSTANCE hGallery);
};
