#pragma once

// The framework's message box, which replaces the plain one everywhere: a framework dialog with a
// markup text beside an icon, one to three buttons chosen by the usual MB_ flags or given own
// captions, and an optional countdown that presses the default button when it runs out.
//
// The functions below may be called from any thread. On the user-interface thread (that of the
// application object) the box runs modally at once. On another thread the box is described as a
// JSON object and sent to the main window, whose handler shows it with UniMessageBoxJson while the
// caller waits. Without an application object, a thread object or a main window nothing is shown
// and the answer is IDCANCEL, as it is for a box that could not be delivered: a box that was never
// seen is never taken for an answer.
//
// Every function answers with the ID* value of the button used; Esc and the close box give
// IDCANCEL, also for boxes without a Cancel button.

#include "framework/base/x_json_value.h"
#include "framework/ui/new_dialog.h"
#include "platform/mfc/mfc.h"
#include "resources/resource.h"

/// The box dialog. The functions fill m_strText, m_nStyle, m_strCaptions and m_nAutoClose and run
/// it modally.
class CUniBoxDlg : public CNewDialog {
public:
    /// Template IDD_UNI_BOX without a parent: the application's main window owns the box.
    CUniBoxDlg();
    enum { IDD = IDD_UNI_BOX };

    /// The markup text.
    CString m_strText;
    /// MB_ flags: button set in bits 0-3, icon in bits 4-7, default button in bits 8-11.
    UINT m_nStyle = 0;
    /// The answers of the first, second and third button; 0 hides the button.
    int m_nResult[3] = {0, 0, 0};
    /// Own captions of the three buttons; an empty one keeps the caption the button has.
    CString m_strCaptions[3];
    /// Seconds until the default button is pressed; 0 or less for never.
    int m_nAutoClose = 0;
    /// The countdown's timer while it runs, else 0.
    UINT_PTR m_nTimer = 0;

    /// Gives a button a caption and widens it (position kept) to the caption's extent, measured on
    /// a fresh DC of the box with no font selected, plus twelve horizontal dialog units. Nothing
    /// for an empty caption.
    void SetButtonCaption(UINT nID, CString strCaption);
    /// Right-aligns the buttons that have an answer, 10 pixels apart and 10 from the right edge,
    /// keeping their heights and vertical positions.
    void LayoutButtons();
    /// Grows the box, its content panel and the markup view downwards, and moves the buttons down,
    /// so that the text fits, by at most ScaleForDpi(250) pixels; a longer text scrolls. With a
    /// countdown, also makes room for its line below the buttons.
    void SizeToText();
    /// Writes the seconds left into the countdown link.
    void UpdateCountdown();

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnFirstButton();
    afx_msg void OnSecondButton();
    afx_msg void OnThirdButton();
    afx_msg void OnCountdownClicked();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void StopCountdown();
};

/// Where a box asked for on the calling thread is shown.
enum UniBoxPlace {
    /// On this thread, the user-interface thread.
    UNIBOX_HERE,
    /// By the main window, which the calling worker thread reaches through SendJsonMessageBox.
    UNIBOX_MAIN_WINDOW,
    /// Nowhere: no application object, thread object or main window.
    UNIBOX_NOWHERE
};
UniBoxPlace GetUniBoxPlace();

/// The JSON form of a box, the object that UniMessageBoxJson reads: "html", "buttons" (only when
/// pszButtons is not null), "style" and "autoclose", in that order.
XJsonValue UniBoxJson(const char* pszText, const char* pszButtons, int nStyle, int nAutoCloseSeconds);

/// The box with a markup text. A text of several "<br>"-separated lines whose first line holds
/// "<strong>" shows that line as a heading.
int UniMessageBox(const char* pszText, int nStyle, int nAutoCloseSeconds = 0);
/// UniMessageBox with a translated resource string.
int UniMessageBoxId(UINT nTextId, int nStyle, int nAutoCloseSeconds = 0);
/// The box with own captions, up to three separated by "|"; the answers still follow the style.
/// The text is shown as given.
int UniButtonBox(const char* pszText, const char* pszButtons, int nStyle, int nAutoCloseSeconds = 0);
/// UniButtonBox with the captions from a translated resource string.
int UniButtonBoxButtonsId(const char* pszText, UINT nButtonsId, int nStyle, int nAutoCloseSeconds = 0);
/// UniButtonBox with text and captions from translated resource strings, without a countdown.
int UniButtonBoxId(UINT nTextId, UINT nButtonsId, int nStyle);
/// The box that a JSON object describes: UniButtonBox when "buttons" is not empty, else
/// UniMessageBox. "style" and "autoclose" may be numbers or texts holding one; a missing "style"
/// means MB_ICONEXCLAMATION, a missing "autoclose" no countdown.
int UniMessageBoxJson(XJsonValue& box);
