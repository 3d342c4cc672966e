/*
 * Makes a rich edit control the letter editor. It installs an OLE callback, lays text out against
 * a fixed line width, and moves RTF between the control and CMemFile bodies through EDITSTREAM
 * callbacks. Picture files become a hex-coded 24-bit bitmap streamed in at the selection. Indents
 * and tabs are kept in twips in the control and in millimetres in the ruler and the dialog.
 * FillIndents converts dialog or ruler values into one PARAFORMAT. UpdateRuler copies the current
 * paragraph onto the ruler in even millimetres, and ApplyRulerDrag pushes the ruler's last drag
 * into the text. Setup must run before any of this, because it subclasses both controls.
 */
#include "app/documents/my_rich_edit_ctrl.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/documents/absatz_dlg.h"
#include "app/documents/editor_page_setup.h"
#include "app/documents/editor_units.h"
#include "app/documents/re_ole_callback.h"
#include "framework/controls/metro_menu.h"
#include "framework/ui/main_child_frame.h"
#include "framework/ui/uni_box_dlg.h"
#include "resources/resource.h"

namespace {

constexpr DWORD EditorOptions = ECO_AUTOWORDSELECTION | ECO_AUTOVSCROLL | ECO_NOHIDESEL | ECO_WANTRETURN | ECO_SAVESEL;
// Tab positions carry the tab's kind and leader in their high byte.
constexpr LONG TabPositionMask = 0x00FFFFFF;
constexpr LONG TwipsPerPoint = 20;
constexpr double MmPerInch = 25.4;
// Pictures wider than this are scaled down to it, keeping their proportions.
constexpr int MaxPictureWidthMm = 200;
constexpr int TwipsPerInch = 1440;
// The format rectangle's distance from the control's top and right edges, in pixels.
constexpr int TextTopInset = 2;
constexpr int TextRightInset = 10;

/// Reads a stream-in source from its position.
DWORD ReadMemFile(DWORD_PTR dwCookie, LPBYTE pbBuff, LONG cb, LONG* pcb)
{
    *pcb = LONG(reinterpret_cast<CMemFile*>(dwCookie)->Read(pbBuff, UINT(cb)));
    // Returning 0 means no error. A read that yields 0 bytes ends the stream.
    return 0;
}

/// Appends stream-out bytes; a full memory ends the stream with an error.
DWORD WriteMemFile(DWORD_PTR dwCookie, LPBYTE pbBuff, LONG cb, LONG* pcb)
{
    try {
        // CMemFile::Write throws when the memory cannot grow. A nonzero return ends StreamOut and
        // ends up in the stream's dwError.
        reinterpret_cast<CMemFile*>(dwCookie)->Write(pbBuff, UINT(cb));
    } catch (CException* e) {
        e->Delete();
        *pcb = 0;
        return 1;
    }
    *pcb = cb;
    return 0;
}

// The cookie for streaming an in-memory RTF string in: the string and how far it has been read.
struct TextSource {
    const std::string* pText;
    size_t nPos;
};

DWORD ReadText(DWORD_PTR dwCookie, LPBYTE pbBuff, LONG cb, LONG* pcb)
{
    auto* pSource = reinterpret_cast<TextSource*>(dwCookie);
    // For a 100-byte text at position 96 and a request of 4096, 4 bytes are copied. The next call
    // copies 0, which ends the stream.
    const size_t nCount = std::min(size_t(cb), pSource->pText->size() - pSource->nPos);
    std::memcpy(pbBuff, pSource->pText->data() + pSource->nPos, nCount);
    pSource->nPos += nCount;
    *pcb = LONG(nCount);
    return 0;
}

// Copies the first matching face into the caller's LOGFONT and returns 0 to stop the enumeration.
int TakeFirstFace(const LOGFONTA* pLogFont, const TEXTMETRICA* /*pMetric*/, DWORD /*dwType*/, LPARAM lParam)
{
    *reinterpret_cast<LOGFONTA*>(lParam) = *pLogFont;
    return 0;
}

// Writes the low byte first: a 2-byte 24 becomes 0x18, 0x00.
void AppendLittleEndian(std::string& out, DWORD value, int nBytes)
{
    for (int i = 0; i < nBytes; ++i)
        out.push_back(char((value >> (8 * i)) & 0xFF));
}

/// The 24-bit bottom-up rows of a bitmap, with the header the picture group's data starts with.
std::string PackedDib(HDC hdc, HBITMAP hBitmap, int nWidth, int nHeight)
{
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = nWidth;
    info.bmiHeader.biHeight = nHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    // Each 24-bit row is padded to a multiple of 4 bytes: width 5 needs 15 bytes, stored as 16.
    const size_t nStride = (size_t(nWidth) * 3 + 3) / 4 * 4;
    std::vector<BYTE> rows(nStride * size_t(nHeight));
    // Any line count other than the full height gives an empty string, which InsertPicture treats
    // as failure.
    if (GetDIBits(hdc, hBitmap, 0, UINT(nHeight), rows.data(), &info, DIB_RGB_COLORS) != nHeight)
        return {};
    std::string dib;
    // Writes a BITMAPINFOHEADER field by field: 40 = 4 + 4 + 4 + 2 + 2 + 4 + 4 + 16. The final 16
    // zero bytes are the resolutions and colour counts.
    AppendLittleEndian(dib, 40, 4);
    AppendLittleEndian(dib, DWORD(nWidth), 4);
    AppendLittleEndian(dib, DWORD(nHeight), 4);
    AppendLittleEndian(dib, 1, 2);
    AppendLittleEndian(dib, 24, 2);
    AppendLittleEndian(dib, BI_RGB, 4);
    AppendLittleEndian(dib, DWORD(rows.size()), 4);
    dib.append(16, '\0');
    dib.append(reinterpret_cast<const char*>(rows.data()), rows.size());
    return dib;
}

} // namespace

BEGIN_MESSAGE_MAP(CMyRichEditCtrl, CRichEditCtrl)
    ON_MESSAGE(WM_GETDLGCODE, &CMyRichEditCtrl::OnGetDlgCode)
    ON_WM_RBUTTONUP()
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_CONTROL_REFLECT_EX(EN_HSCROLL, &CMyRichEditCtrl::OnHScrollNotify)
END_MESSAGE_MAP()

void CMyRichEditCtrl::PreSubclassWindow()
{
    CRichEditCtrl::PreSubclassWindow();
    // The control holds the callback's only lasting reference; without it the object goes here.
    auto* pCallback = new REOLECallback;
    pCallback->AddRef();
    SetOLECallback(pCallback);
    pCallback->Release();
}

void CMyRichEditCtrl::Setup(CWnd* pPage)
{
    // The ruler is subclassed before the text and set up before SetupWysiwyg. ApplyRulerDrag then
    // applies whatever marker kind the ruler reports and aligns its scroll.
    m_ruler.SubclassDlgItem(IDC_EDITOR_RULER, pPage);
    SubclassDlgItem(IDC_EDITOR_TEXT, pPage);
    m_ruler.Setup();
    SetupWysiwyg();
    ApplyRulerDrag();
    LimitText(TextLimit);
}

void CMyRichEditCtrl::SetupWysiwyg()
{
    CClientDC screen(nullptr);
    // The screen's pixels per inch, used later to size pictures.
    m_dpi = screen.GetDeviceCaps(LOGPIXELSX);
    // The layer lays text out device-independently, so this width breaks lines as on paper.
    SetTargetDevice(screen, LineWidthTwips);

    const EditorPageSetup& setup = EditorPageSetup::Get();
    PARAFORMAT pf {};
    pf.cbSize = sizeof pf;
    pf.dwMask = PFM_STARTINDENT | PFM_RIGHTINDENT | PFM_OFFSET;
    // The set-up's tenths of a millimetre become whole millimetres, then twips. For example, 100
    // gives 10 mm, and 10 × 1440 / 25.4 + 0.05 gives 566.
    pf.dxStartIndent = MmToTwips(setup.m_margins.left / 10);
    pf.dxRightIndent = MmToTwips(setup.m_margins.right / 10);
    pf.dxOffset = 0;
    SetParaFormat(pf);

    CRect rcFormat;
    GetRect(&rcFormat);
    rcFormat.top += TextTopInset;
    rcFormat.right -= TextRightInset;
    SetRect(&rcFormat);
    SetOptions(ECOOP_OR, EditorOptions);
    // ENM_SCROLL makes the control send EN_HSCROLL, which OnHScrollNotify uses to scroll the ruler
    // along.
    SetEventMask(GetEventMask() | ENM_SCROLL | ENM_SELCHANGE);
}

BOOL CMyRichEditCtrl::StreamInRtf(CMemFile* pBody)
{
    // The body is read from byte 0. An empty body clears the text without streaming.
    pBody->SeekToBegin();
    if (pBody->GetLength() == 0) {
        SetWindowText("");
    } else {
        EDITSTREAM stream {};
        stream.dwCookie = reinterpret_cast<DWORD_PTR>(pBody);
        stream.pfnCallback = ReadMemFile;
        StreamIn(SF_RTF, stream);
    }
    // A freshly loaded text counts as unmodified.
    SetModify(FALSE);
    return TRUE;
}

BOOL CMyRichEditCtrl::StreamOutRtf(CMemFile* pBody)
{
    // An empty text gives an empty body, not an RTF document without text.
    if (GetTextLength() == 0) {
        pBody->SetLength(0);
        pBody->SeekToBegin();
        SetModify(FALSE);
        return TRUE;
    }
    // Streams into a separate memory file first, so a failed stream-out leaves pBody as it was.
    CMemFile fresh;
    EDITSTREAM stream {};
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(&fresh);
    stream.pfnCallback = WriteMemFile;
    StreamOut(SF_RTF, stream);
    if (stream.dwError != 0)
        return FALSE;
    const UINT nLength = UINT(fresh.GetLength());
    // Detach hands over the buffer, which is freed once it has been copied, whether or not the
    // copy succeeded.
    BYTE* pBytes = fresh.Detach();
    BOOL bWritten = TRUE;
    // The new text is written over the old from the start and the rest cut off after: a body
    // that cannot grow refuses the write before any byte changed, and keeps the stored letter.
    try {
        pBody->SeekToBegin();
        pBody->Write(pBytes, nLength);
        // Cuts off what remains of a longer old body.
        pBody->SetLength(nLength);
    } catch (CException* e) {
        e->Delete();
        bWritten = FALSE;
    }
    std::free(pBytes);
    // After a failed write the text stays marked as modified.
    if (bWritten)
        SetModify(FALSE);
    return bWritten;
}

void CMyRichEditCtrl::SetDefaultFont(const char* pszFace, int nPoints)
{
    CHARFORMAT cf {};
    cf.cbSize = sizeof cf;
    cf.dwMask = CFM_FACE | CFM_SIZE | CFM_CHARSET;
    // Copies at most one byte less than the field, whose last byte stays zero from the
    // initialisation.
    std::strncpy(cf.szFaceName, pszFace, sizeof cf.szFaceName - 1);
    cf.yHeight = nPoints * TwipsPerPoint;

    LOGFONTA lf {};
    lf.lfCharSet = DEFAULT_CHARSET;
    std::memcpy(lf.lfFaceName, cf.szFaceName, sizeof lf.lfFaceName);
    // These values remain when no face of that name is found.
    LOGFONTA found {};
    found.lfCharSet = ANSI_CHARSET;
    found.lfPitchAndFamily = DEFAULT_PITCH;
    CClientDC screen(nullptr);
    ::EnumFontFamiliesExA(screen.GetSafeHdc(), &lf, TakeFirstFace, reinterpret_cast<LPARAM>(&found), 0);
    cf.bCharSet = found.lfCharSet;
    cf.bPitchAndFamily = found.lfPitchAndFamily;
    SetDefaultCharFormat(cf);
}

void CMyRichEditCtrl::SetMargins(int nLeftMm, int nRightMm)
{
    // With the caret at the start, SetParaFormat changes the first paragraph.
    SetSel(0, 0);
    PARAFORMAT pf {};
    pf.cbSize = sizeof pf;
    pf.dwMask = PFM_STARTINDENT | PFM_RIGHTINDENT | PFM_OFFSET;
    pf.dxStartIndent = MmToTwips(nLeftMm);
    pf.dxRightIndent = MmToTwips(nRightMm);
    pf.dxOffset = 0;
    SetParaFormat(pf);
}

void CMyRichEditCtrl::FillIndents(PARAFORMAT& pf, int nLeftMm, int nRightMm, const int* pTabsMm)
{
    // A negative margin leaves that indent as it is; only given values add their mask bits.
    // dxOffset 0 starts the first line at the same indent as the rest.
    if (nLeftMm >= 0) {
        pf.dwMask |= PFM_STARTINDENT | PFM_OFFSET;
        pf.dxStartIndent = MmToTwips(nLeftMm);
        pf.dxOffset = 0;
    }
    if (nRightMm >= 0) {
        pf.dwMask |= PFM_RIGHTINDENT;
        pf.dxRightIndent = MmToTwips(nRightMm);
    }
    if (pTabsMm) {
        // The layout ignores a stop that does not lie beyond the one before it.
        std::vector<int> tabs;
        // Free slots are dropped, then the stops are sorted and duplicates removed: 50, -1, 30,
        // 50, -1 becomes 30, 50, with cTabCount 2.
        for (int i = 0; i < TabCount; ++i)
            if (pTabsMm[i] >= 0)
                tabs.push_back(pTabsMm[i]);
        std::sort(tabs.begin(), tabs.end());
        tabs.erase(std::unique(tabs.begin(), tabs.end()), tabs.end());
        pf.dwMask |= PFM_TABSTOPS;
        pf.cTabCount = SHORT(tabs.size());
        for (size_t i = 0; i < tabs.size(); ++i)
            pf.rgxTabs[i] = MmToTwips(tabs[i]);
    }
}

void CMyRichEditCtrl::SetParagraphIndents(int nLeftMm, int nRightMm, const int* pTabsMm)
{
    PARAFORMAT pf {};
    pf.cbSize = sizeof pf;
    FillIndents(pf, nLeftMm, nRightMm, pTabsMm);
    // With both margins negative and no tabs, nothing is sent.
    if (pf.dwMask != 0)
        SetParaFormat(pf);
}

BOOL CMyRichEditCtrl::ParagraphDialog()
{
    PARAFORMAT current {};
    current.cbSize = sizeof current;
    GetParaFormat(current);
    CAbsatzDlg dlg(GetParent());
    // Converts back to millimetres: 567 twips × 25.4 / 1440 is 10.001, plus 0.05, giving 10.
    dlg.m_leftMm = TwipsToMm(current.dxStartIndent);
    dlg.m_rightMm = TwipsToMm(current.dxRightIndent);
    for (int i = 0; i < TabCount; ++i)
        dlg.m_tabs[i] = i < current.cTabCount ? TwipsToMm(current.rgxTabs[i] & TabPositionMask) : -1;
    // Justified text has no choice of its own in the dialog and reads as left.
    dlg.m_alignment = current.wAlignment == PFA_RIGHT    ? CAbsatzDlg::ALIGN_RIGHT
                      : current.wAlignment == PFA_CENTER ? CAbsatzDlg::ALIGN_CENTER
                                                         : CAbsatzDlg::ALIGN_LEFT;
    if (dlg.DoModal() != IDOK)
        return FALSE;

    PARAFORMAT pf {};
    pf.cbSize = sizeof pf;
    FillIndents(pf, dlg.m_leftMm, dlg.m_rightMm, dlg.m_tabs);
    // The alignment is always set from the dialog, and justified text leaves as left.
    pf.dwMask |= PFM_ALIGNMENT;
    pf.wAlignment = dlg.m_alignment == CAbsatzDlg::ALIGN_RIGHT    ? PFA_RIGHT
                    : dlg.m_alignment == CAbsatzDlg::ALIGN_CENTER ? PFA_CENTER
                                                                  : PFA_LEFT;
    SetParaFormat(pf);
    // The ruler shows the values just applied.
    UpdateRuler();
    return TRUE;
}

void CMyRichEditCtrl::UpdateRuler()
{
    PARAFORMAT pf {};
    pf.cbSize = sizeof pf;
    GetParaFormat(pf);
    // The right marker is counted from the left page edge: a right indent of 10 mm puts it at 200.
    // EvenMm turns 11 into 12.
    const int nLeft = EvenMm(TwipsToMm(pf.dxStartIndent));
    const int nRight = EditorPageWidthMm - EvenMm(TwipsToMm(pf.dxRightIndent));
    int tabs[TabCount];
    for (int i = 0; i < TabCount; ++i)
        tabs[i] = i < pf.cTabCount ? EvenMm(TwipsToMm(pf.rgxTabs[i] & TabPositionMask)) : -1;
    // The ruler changes and repaints, without erasing, only when a marker or tab differs.
    const BOOL bChanged = nLeft != m_ruler.m_leftMarker || nRight != m_ruler.m_rightMarker
                       || !std::equal(tabs, tabs + TabCount, m_ruler.m_tabs);
    if (!bChanged)
        return;
    m_ruler.m_leftMarker = nLeft;
    m_ruler.m_rightMarker = nRight;
    std::copy(tabs, tabs + TabCount, m_ruler.m_tabs);
    if (m_ruler.GetSafeHwnd())
        m_ruler.Invalidate(FALSE);
}

void CMyRichEditCtrl::ApplyRulerDrag()
{
    // m_lastKind tells which marker was dragged. A right marker at 190 becomes a right indent of
    // 20 mm.
    switch (m_ruler.m_lastKind) {
    case CRulerCtrl::kKindLeft:
        SetParagraphIndents(m_ruler.m_leftMarker, -1, nullptr);
        break;
    case CRulerCtrl::kKindRight:
        SetParagraphIndents(-1, EditorPageWidthMm - m_ruler.m_rightMarker, nullptr);
        break;
    // A drag of any tab sends all the ruler's tabs, which FillIndents sorts and de-duplicates.
    case CRulerCtrl::kKindFirstTab:
        SetParagraphIndents(-1, -1, m_ruler.m_tabs);
        break;
    default:
        break;
    }
    SyncRulerScroll();
}

void CMyRichEditCtrl::SyncRulerScroll()
{
    // A negative scroll position counts as 0, and the ruler repaints only on a change.
    const int nScroll = std::max(0, GetScrollPos(SB_HORZ));
    if (nScroll == m_ruler.m_scroll)
        return;
    m_ruler.m_scroll = nScroll;
    if (m_ruler.GetSafeHwnd())
        m_ruler.Invalidate(FALSE);
}

CString CMyRichEditCtrl::GetSelectionFaceName() const
{
    CHARFORMAT cf {};
    cf.cbSize = sizeof cf;
    GetSelectionCharFormat(cf);
    return CString(cf.szFaceName);
}

void CMyRichEditCtrl::SetSelectionFont(const LOGFONTA* pFont, int nPoints)
{
    CHARFORMAT cf {};
    cf.cbSize = sizeof cf;
    // A null font keeps the face, and a negative size keeps the size. With neither, nothing is
    // sent.
    if (pFont) {
        cf.dwMask |= CFM_FACE | CFM_CHARSET;
        std::memcpy(cf.szFaceName, pFont->lfFaceName, sizeof cf.szFaceName);
        // The last byte is forced to zero, so the face name is always terminated.
        cf.szFaceName[sizeof cf.szFaceName - 1] = 0;
        cf.bPitchAndFamily = pFont->lfPitchAndFamily;
        cf.bCharSet = pFont->lfCharSet;
    }
    if (nPoints >= 0) {
        cf.dwMask |= CFM_SIZE;
        cf.yHeight = nPoints * TwipsPerPoint;
    }
    if (cf.dwMask != 0)
        SetSelectionCharFormat(cf);
}

int CMyRichEditCtrl::FindNext(const char* pszText)
{
    if (!pszText || !*pszText)
        return -1;
    CHARRANGE sel;
    GetSel(sel);
    FINDTEXTEX find {};
    // The search starts after the selection's end, so repeated calls move past the last hit, and
    // cpMax -1 searches to the end.
    find.chrg.cpMin = std::max(sel.cpMin, sel.cpMax);
    find.chrg.cpMax = -1;
    find.lpstrText = pszText;
    LONG nFound = FindText(FR_DOWN, &find);
    // With no hit below, the search runs once more from the start, unless it already started
    // there. The caret then stays at 0 when nothing is found.
    if (nFound < 0 && sel.cpMin > 0) {
        SetSel(0, 0);
        find.chrg.cpMin = 0;
        nFound = FindText(FR_DOWN, &find);
    }
    if (nFound < 0)
        return -1;
    // The hit is selected, and its start is returned.
    SetSel(find.chrgText.cpMin, find.chrgText.cpMax);
    return int(find.chrgText.cpMin);
}

BOOL CMyRichEditCtrl::InsertPicture(const char* pszPath)
{
    CImage image;
    if (FAILED(image.Load(pszPath)) || image.IsNull()) {
        UniMessageBoxId(IDS_PICTURE_LOAD_FAILED, MB_ICONINFORMATION);
        return FALSE;
    }
    int nWidth = image.GetWidth();
    int nHeight = image.GetHeight();
    // At 96 dpi, 200 mm is 755 pixels. A 1510 × 1000 picture becomes 755 × 500, and the height
    // never drops below 1.
    const int nMaxWidth = int(m_dpi * MaxPictureWidthMm / MmPerInch);
    if (nWidth > nMaxWidth) {
        nHeight = std::max(1, int(double(nHeight) * nMaxWidth / nWidth));
        nWidth = nMaxWidth;
    }

    CClientDC screen(nullptr);
    HDC hMemory = CreateCompatibleDC(screen.GetSafeHdc());
    HBITMAP hBitmap = hMemory ? CreateCompatibleBitmap(screen.GetSafeHdc(), nWidth, nHeight) : nullptr;
    std::string dib;
    if (hBitmap) {
        HGDIOBJ hOld = SelectObject(hMemory, hBitmap);
        const RECT rc {0, 0, nWidth, nHeight};
        // The white fill shows through transparent parts of the picture.
        FillRect(hMemory, &rc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        image.Draw(hMemory, rc);
        // The bitmap is deselected before GetDIBits reads it, which the call requires.
        SelectObject(hMemory, hOld);
        dib = PackedDib(hMemory, hBitmap, nWidth, nHeight);
        DeleteObject(hBitmap);
    }
    if (hMemory)
        DeleteDC(hMemory);
    if (dib.empty())
        return FALSE;

    static constexpr char Hex[] = "0123456789abcdef";
    const size_t nStride = (size_t(nWidth) * 3 + 3) / 4 * 4;
    CString strHead;
    // The goal size in twips is pixels × 1440 / dpi: 755 pixels at 96 dpi give 11325.
    strHead.Format("{\\rtf1{\\pict\\dibitmap0\\wbmbitspixel24\\wbmplanes1\\wbmwidthbytes%d\\picw%d\\pich%d"
                   "\\picwgoal%d\\pichgoal%d ",
                   int(nStride), nWidth, nHeight, nWidth * TwipsPerInch / m_dpi, nHeight * TwipsPerInch / m_dpi);
    std::string rtf(strHead.GetString());
    rtf.reserve(rtf.size() + dib.size() * 2 + 2);
    // Each byte becomes two lowercase hex digits, high nibble first.
    for (unsigned char byte : dib) {
        rtf.push_back(Hex[byte >> 4]);
        rtf.push_back(Hex[byte & 0x0F]);
    }
    // Closes the picture group and the RTF group.
    rtf += "}}";
    TextSource source {&rtf, 0};
    EDITSTREAM stream {};
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
    stream.pfnCallback = ReadText;
    // SFF_SELECTION puts the picture in place of the selection.
    StreamIn(SF_RTF | SFF_SELECTION, stream);
    return stream.dwError == 0;
}

BOOL CMyRichEditCtrl::IsPictureFileName(const char* pszPath)
{
    CString strPath(pszPath);
    strPath.MakeLower();
    // The extension is compared case-insensitively, at the path's end only.
    for (const char* pszExtension : {".jpg", ".gif", ".png", ".bmp"}) {
        const int nLength = int(std::strlen(pszExtension));
        if (strPath.GetLength() >= nLength && strPath.Right(nLength) == pszExtension)
            return TRUE;
    }
    return FALSE;
}

BOOL CMyRichEditCtrl::Paste()
{
    if (!::OpenClipboard(m_hWnd))
        return FALSE;
    CString strPath;
    // A drop is taken as a picture only when the clipboard has neither text nor bitmap. Only its
    // first file is used.
    if (!::IsClipboardFormatAvailable(CF_TEXT) && !::IsClipboardFormatAvailable(CF_BITMAP)
        && ::IsClipboardFormatAvailable(CF_HDROP)) {
        auto hDrop = static_cast<HDROP>(::GetClipboardData(CF_HDROP));
        // A null buffer returns the length without the terminator, so the buffer gets one byte
        // more.
        const UINT nLength = hDrop ? ::DragQueryFileA(hDrop, 0, nullptr, 0) : 0;
        if (nLength > 0) {
            ::DragQueryFileA(hDrop, 0, strPath.GetBuffer(int(nLength) + 1), nLength + 1);
            strPath.ReleaseBuffer();
        }
    }
    ::CloseClipboard();
    // The clipboard is closed on every path before anything is inserted. Everything that is not a
    // picture file goes to the control's own paste.
    if (!strPath.IsEmpty() && IsPictureFileName(strPath))
        return InsertPicture(strPath);
    SendMessage(WM_PASTE);
    return TRUE;
}

LRESULT CMyRichEditCtrl::OnGetDlgCode(WPARAM wParam, LPARAM /*lParam*/)
{
    // The Tab key is wanted, so it types a tab rather than moving the focus. For every other key
    // all keys are wanted as well.
    return wParam == VK_TAB ? DLGC_WANTTAB : DLGC_WANTTAB | DLGC_WANTALLKEYS;
}

void CMyRichEditCtrl::OnRButtonUp(UINT nFlags, CPoint point)
{
    // Without a menu id the control handles the click itself.
    if (m_contextMenu == 0) {
        CRichEditCtrl::OnRButtonUp(nFlags, point);
        return;
    }
    // Tracked as the active framework menu, so that the owner's measure and draw messages reach
    // it: the owner-drawn items would otherwise be measured by nobody and shown cut off.
    CMetroMenu menu;
    if (!menu.LoadMenu(UINT(m_contextMenu)))
        return;
    CFrameWnd* pFrame = GetParentFrame();
    // Only a main child frame prepares the menu; in any other frame it is tracked as loaded.
    if (auto* pChildFrame = dynamic_cast<CMainChildFrame*>(pFrame))
        pChildFrame->PrepareMenu(&menu, TRUE);
    CPoint ptCursor;
    ::GetCursorPos(&ptCursor);
    // The frame, or else the parent, receives the menu's commands.
    menu.TrackSubMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, ptCursor.x, ptCursor.y,
                      pFrame ? static_cast<CWnd*>(pFrame) : GetParent());
}

void CMyRichEditCtrl::OnSize(UINT nType, int cx, int cy)
{
    CRichEditCtrl::OnSize(nType, cx, cy);
    // A resize can change the scroll position, so the ruler follows it.
    SyncRulerScroll();
}

void CMyRichEditCtrl::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    CRichEditCtrl::OnHScroll(nSBCode, nPos, pScrollBar);
    // The ruler follows scroll-bar scrolling.
    SyncRulerScroll();
}

BOOL CMyRichEditCtrl::OnHScrollNotify()
{
    // The ruler follows scrolling that the control reports through EN_HSCROLL.
    SyncRulerScroll();
    return FALSE; // the page sees the notification too
}
