/*
 * Builds the static tables that route window messages, commands and control notifications to
 * handler members. DECLARE_MESSAGE_MAP declares two accessors, and BEGIN_MESSAGE_MAP with
 * END_MESSAGE_MAP define them around a function-local array of AFX_MSGMAP_ENTRY rows closed by a
 * Sig::End row. An AFX_MSGMAP ties that array to the base class's accessor, so a lookup can
 * continue in the base table. Each ON_* macro expands to one row holding the message, a code, an
 * id range, a Sig that says how the handler is called, and the handler stored as AFX_PMSG. The
 * window-message and reflection macros name ThisClass, so they compile only between
 * BEGIN_MESSAGE_MAP and END_MESSAGE_MAP.
 */
#pragma once

// Message maps: the tables that bind window messages, commands and notifications to handler
// members. Every entry macro converts its handler to the exact member function type of its kind,
// so a handler with the wrong signature fails to compile at the entry.

#include <bit>

#include "platform/win32/base/types.h"

// A declaration is enough because CCmdTarget is only named in member-pointer types here.
class CCmdTarget;

/// Marks message handlers in class declarations; it expands to nothing.
#define afx_msg

/// The type every handler is stored as; the entry's signature says what it really is.
using AFX_PMSG = void (CCmdTarget::*)();

// One row of a map. The array has no stored length; its end is the row whose nSig is Sig::End.
struct AFX_MSGMAP_ENTRY {
    UINT nMessage;  ///< window message, or 0xC000 for a registered message
    UINT nCode;     ///< control notification or command code (CN_COMMAND, CN_UPDATE_COMMAND_UI)
    UINT nID;       ///< first control or command id
    // Single-id macros store the same id in nID and nLastID, making a range of one. Reflection and
    // window-message rows store 0 in both.
    UINT nLastID;   ///< last id of a range (inclusive)
    // For registered-message rows this holds a pointer rather than a Sig. nMessage equal to the
    // marker is what tells the two apart.
    UINT_PTR nSig;  ///< platform::mfc::Sig, or the address of the id variable of a registered message
    // The bit pattern of a member pointer of another type; it may only be called after conversion
    // back to that exact type.
    AFX_PMSG pfn;
};

// Because the base table is reached through a call, each class's table is a function-local static
// built on first use, whatever order translation units are initialised in.
struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

/// Old message number of every WM_CTLCOLOR* message; ON_WM_CTLCOLOR entries use it.
inline constexpr UINT WM_CTLCOLOR = 0x0019;

// Stored in nCode through static_cast<UINT>, so 0 stays 0.
inline constexpr int CN_COMMAND = 0;
// Stored as 0xFFFFFFFF. No ON_CONTROL code, which is cut to a WORD and so at most 0xFFFF, can
// equal it.
inline constexpr int CN_UPDATE_COMMAND_UI = -1;

namespace platform::mfc {

/// How a handler is called: its parameters and what its result means.
enum class Sig : UINT_PTR {
    // Zero, so the terminating row is all zeros apart from its type. The other values are tags
    // that the rows and their dispatch must agree on.
    End = 0,
    // Commands and notifications (WM_COMMAND, WM_NOTIFY and their reflections).
    CmdVoid,         ///< void ()
    CmdBool,         ///< BOOL (): reflected with _EX; FALSE lets the parent see it
    CmdVoidId,       ///< void (UINT id)
    CmdBoolId,       ///< BOOL (UINT id)
    CmdUpdate,       ///< void (CCmdUI*)
    NotifyVoid,      ///< void (NMHDR*, LRESULT*)
    NotifyBool,      ///< BOOL (NMHDR*, LRESULT*)
    NotifyVoidId,    ///< void (UINT id, NMHDR*, LRESULT*)
    NotifyBoolId,    ///< BOOL (UINT id, NMHDR*, LRESULT*)
    // Window messages.
    MessageWL,       ///< LRESULT (WPARAM, LPARAM)
    // Used by ON_THREAD_MESSAGE, whose handler is a CWinThread member with no result.
    ThreadWL,        ///< void (WPARAM, LPARAM)
    Void,            ///< void ()
    BoolVoid,        ///< BOOL ()
    UintVoid,        ///< UINT ()
    IntCreate,       ///< int (LPCREATESTRUCT)
    BoolCreate,      ///< BOOL (LPCREATESTRUCT)
    SizeUII,         ///< void (UINT, int, int)
    MoveII,          ///< void (int, int)
    BoolDC,          ///< BOOL (CDC*)
    VoidWnd,         ///< void (CWnd*)
    Timer,           ///< void (UINT_PTR)
    MouseUPoint,     ///< void (UINT, CPoint)
    Wheel,           ///< BOOL (UINT, short, CPoint)
    MouseActivate,   ///< int (CWnd*, UINT, UINT)
    SetCursor,       ///< BOOL (CWnd*, UINT, UINT)
    Key,             ///< void (UINT, UINT, UINT)
    VoidUL,          ///< void (UINT, LPARAM)
    CtlColor,        ///< HBRUSH (CDC*, CWnd*, UINT)
    // The int is the control id from the message.
    DrawItem,        ///< void (int, LPDRAWITEMSTRUCT)
    MeasureItem,     ///< void (int, LPMEASUREITEMSTRUCT)
    InitMenuPopup,   ///< void (CMenu*, UINT, BOOL)
    InitMenu,        ///< void (CMenu*)
    MenuSelect,      ///< void (UINT, UINT, HMENU)
    ContextMenu,     ///< void (CWnd*, CPoint)
    Scroll,          ///< void (UINT, UINT, CScrollBar*)
    MinMaxInfo,      ///< void (MINMAXINFO*)
    WindowPos,       ///< void (WINDOWPOS*)
    ShowWindow,      ///< void (BOOL, UINT)
    Activate,        ///< void (UINT, CWnd*, BOOL)
    BoolBool,        ///< BOOL (BOOL)
    ActivateApp,     ///< void (BOOL, DWORD)
    VoidBool,        ///< void (BOOL)
    HitTest,         ///< LRESULT (CPoint)
    NcCalcSize,      ///< void (BOOL, NCCALCSIZE_PARAMS*)
    SettingChange,   ///< void (UINT, LPCSTR)
    StyleChange,     ///< void (int, LPSTYLESTRUCT)
    SizingRect,      ///< void (UINT, LPRECT)
    EnterIdle,       ///< void (UINT, CWnd*)
    MdiActivate,     ///< void (BOOL, CWnd*, CWnd*)
    CtlColorReflect, ///< HBRUSH (CDC*, UINT)
    DrawItemReflect, ///< void (LPDRAWITEMSTRUCT)
    MeasureReflect,  ///< void (LPMEASUREITEMSTRUCT)
    DropFiles,       ///< void (HDROP)
};

/// The marker message of ON_REGISTERED_MESSAGE entries.
inline constexpr UINT registered_message_marker = 0xC000;

} // namespace platform::mfc

// ---- declaring and defining a map ----------------------------------------------------------------

#define DECLARE_MESSAGE_MAP()                                                                       \
protected:                                                                                          \
    static const AFX_MSGMAP* GetThisMessageMap();                                                   \
    const AFX_MSGMAP* GetMessageMap() const override;                                               \
                                                                                                    \
private:

// GetMessageMap is virtual and returns this class's table, so a call through a base pointer gets
// the most derived map. The ThisClass and TheBaseClass aliases are for the entry macros and
// END_MESSAGE_MAP. The macro leaves the function and array open, so it must be followed by entries
// and END_MESSAGE_MAP.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                      \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }               \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                                 \
    {                                                                                               \
        using ThisClass [[maybe_unused]] = theClass;                                                \
        using TheBaseClass = baseClass;                                                             \
        static const AFX_MSGMAP_ENTRY messageEntries[] = {

// Closes the array with the End row and the function. baseClass must have its own message map,
// whose GetThisMessageMap address is stored as the link to the base table.
#define END_MESSAGE_MAP()                                                                           \
        { 0, 0, 0, 0, static_cast<UINT_PTR>(platform::mfc::Sig::End), nullptr }                     \
        };                                                                                          \
        static const AFX_MSGMAP messageMap = { &TheBaseClass::GetThisMessageMap, &messageEntries[0] }; \
        return &messageMap;                                                                         \
    }

// Turns a Sig name into the UINT_PTR stored in nSig.
#define SCRIVLO_MSG_SIG(sig) static_cast<UINT_PTR>(platform::mfc::Sig::sig)
/// The handler as the exact member type of its kind (checked here), stored bit for bit as
/// AFX_PMSG; the dispatch turns it back into that type before calling it.
#define SCRIVLO_MSG_PFN(type, memberFxn) std::bit_cast<AFX_PMSG>(static_cast<type>(memberFxn))

// ---- commands and notifications -----------------------------------------------------------------

#define ON_COMMAND(id, memberFxn)                                                                   \
    { WM_COMMAND, static_cast<UINT>(CN_COMMAND), static_cast<UINT>(id), static_cast<UINT>(id),       \
      SCRIVLO_MSG_SIG(CmdVoid), SCRIVLO_MSG_PFN(void (CCmdTarget::*)(), memberFxn) },
// The handler receives the command id and returns BOOL. This row has the same Sig as
// ON_COMMAND_EX_RANGE and differs only in nLastID.
#define ON_COMMAND_EX(id, memberFxn)                                                                \
    { WM_COMMAND, static_cast<UINT>(CN_COMMAND), static_cast<UINT>(id), static_cast<UINT>(id),       \
      SCRIVLO_MSG_SIG(CmdBoolId), SCRIVLO_MSG_PFN(BOOL (CCmdTarget::*)(UINT), memberFxn) },
// One row covers the whole range, for example ON_COMMAND_RANGE(100, 104, f) serves ids 100 to 104.
// The handler receives the id that matched.
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                                     \
    { WM_COMMAND, static_cast<UINT>(CN_COMMAND), static_cast<UINT>(id), static_cast<UINT>(idLast),   \
      SCRIVLO_MSG_SIG(CmdVoidId), SCRIVLO_MSG_PFN(void (CCmdTarget::*)(UINT), memberFxn) },
#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn)                                                  \
    { WM_COMMAND, static_cast<UINT>(CN_COMMAND), static_cast<UINT>(id), static_cast<UINT>(idLast),   \
      SCRIVLO_MSG_SIG(CmdBoolId), SCRIVLO_MSG_PFN(BOOL (CCmdTarget::*)(UINT), memberFxn) },
// nCode keeps this row apart from an ON_COMMAND row with the same id, so both can sit in one map.
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                                         \
    { WM_COMMAND, static_cast<UINT>(CN_UPDATE_COMMAND_UI), static_cast<UINT>(id), static_cast<UINT>(id), \
      SCRIVLO_MSG_SIG(CmdUpdate), SCRIVLO_MSG_PFN(void (CCmdTarget::*)(CCmdUI*), memberFxn) },
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                                           \
    { WM_COMMAND, static_cast<UINT>(CN_UPDATE_COMMAND_UI), static_cast<UINT>(id),                    \
      static_cast<UINT>(idLast), SCRIVLO_MSG_SIG(CmdUpdate),                                        \
      SCRIVLO_MSG_PFN(void (CCmdTarget::*)(CCmdUI*), memberFxn) },

// A control's WM_COMMAND notification; the code is the notification code (BN_CLICKED ...).
#define ON_CONTROL(wNotifyCode, id, memberFxn)                                                      \
    { WM_COMMAND, static_cast<UINT>(static_cast<WORD>(wNotifyCode)), static_cast<UINT>(id),          \
      static_cast<UINT>(id), SCRIVLO_MSG_SIG(CmdVoid), SCRIVLO_MSG_PFN(void (CCmdTarget::*)(), memberFxn) },
// The code is cut to its low word before widening, matching how ON_CONTROL stores it; the handler
// receives the matching id.
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn)                                        \
    { WM_COMMAND, static_cast<UINT>(static_cast<WORD>(wNotifyCode)), static_cast<UINT>(id),          \
      static_cast<UINT>(idLast), SCRIVLO_MSG_SIG(CmdVoidId),                                        \
      SCRIVLO_MSG_PFN(void (CCmdTarget::*)(UINT), memberFxn) },

// BN_CLICKED is 0, the same as CN_COMMAND, so this expands to the same row as ON_COMMAND(id,
// memberFxn).
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
// This and the neighbouring helpers differ from ON_CONTROL only in the fixed notification code.
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
#define ON_EN_HSCROLL(id, memberFxn) ON_CONTROL(EN_HSCROLL, id, memberFxn)
#define ON_EN_VSCROLL(id, memberFxn) ON_CONTROL(EN_VSCROLL, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(CBN_SELENDCANCEL, id, memberFxn)

// Notifications keep the low word of their (negative) code; the dispatch compares that word.
#define ON_NOTIFY(wNotifyCode, id, memberFxn)                                                       \
    { WM_NOTIFY, static_cast<UINT>(static_cast<WORD>(wNotifyCode)), static_cast<UINT>(id),           \
      static_cast<UINT>(id), SCRIVLO_MSG_SIG(NotifyVoid),                                           \
      SCRIVLO_MSG_PFN(void (CCmdTarget::*)(NMHDR*, LRESULT*), memberFxn) },
// For example, NM_CLICK (-2) becomes the word 0xFFFE and is stored as 0x0000FFFE. The handler
// receives the matching id.
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn)                                         \
    { WM_NOTIFY, static_cast<UINT>(static_cast<WORD>(wNotifyCode)), static_cast<UINT>(id),           \
      static_cast<UINT>(idLast), SCRIVLO_MSG_SIG(NotifyVoidId),                                     \
      SCRIVLO_MSG_PFN(void (CCmdTarget::*)(UINT, NMHDR*, LRESULT*), memberFxn) },
// The handler receives the id and returns BOOL; the single id is stored as a range of one.
#define ON_NOTIFY_EX(wNotifyCode, id, memberFxn)                                                    \
    { WM_NOTIFY, static_cast<UINT>(static_cast<WORD>(wNotifyCode)), static_cast<UINT>(id),           \
      static_cast<UINT>(id), SCRIVLO_MSG_SIG(NotifyBoolId),                                         \
      SCRIVLO_MSG_PFN(BOOL (CCmdTarget::*)(UINT, NMHDR*, LRESULT*), memberFxn) },
// Same Sig as ON_NOTIFY_EX; only nLastID differs.
#define ON_NOTIFY_EX_RANGE(wNotifyCode, id, idLast, memberFxn)                                      \
    { WM_NOTIFY, static_cast<UINT>(static_cast<WORD>(wNotifyCode)), static_cast<UINT>(id),           \
      static_cast<UINT>(idLast), SCRIVLO_MSG_SIG(NotifyBoolId),                                     \
      SCRIVLO_MSG_PFN(BOOL (CCmdTarget::*)(UINT, NMHDR*, LRESULT*), memberFxn) },

// ---- reflection: the control handles what its parent was sent ------------------------------------

#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn)                                                  \
    { WM_COMMAND + WM_REFLECT_BASE, static_cast<UINT>(static_cast<WORD>(wNotifyCode)), 0, 0,         \
      SCRIVLO_MSG_SIG(CmdVoid), SCRIVLO_MSG_PFN(void (CCmdTarget::*)(), memberFxn) },
// Adding WM_REFLECT_BASE keeps reflected rows apart from the control's own WM_COMMAND rows. The
// ids are 0 because the control handles its own notification.
#define ON_CONTROL_REFLECT_EX(wNotifyCode, memberFxn)                                               \
    { WM_COMMAND + WM_REFLECT_BASE, static_cast<UINT>(static_cast<WORD>(wNotifyCode)), 0, 0,         \
      SCRIVLO_MSG_SIG(CmdBool), SCRIVLO_MSG_PFN(BOOL (CCmdTarget::*)(), memberFxn) },
// As with command reflection, the ids are 0 and only the code is matched.
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn)                                                   \
    { WM_NOTIFY + WM_REFLECT_BASE, static_cast<UINT>(static_cast<WORD>(wNotifyCode)), 0, 0,          \
      SCRIVLO_MSG_SIG(NotifyVoid), SCRIVLO_MSG_PFN(void (CCmdTarget::*)(NMHDR*, LRESULT*), memberFxn) },
// Same row as ON_NOTIFY_REFLECT except for a BOOL handler and the NotifyBool Sig.
#define ON_NOTIFY_REFLECT_EX(wNotifyCode, memberFxn)                                                \
    { WM_NOTIFY + WM_REFLECT_BASE, static_cast<UINT>(static_cast<WORD>(wNotifyCode)), 0, 0,          \
      SCRIVLO_MSG_SIG(NotifyBool), SCRIVLO_MSG_PFN(BOOL (CCmdTarget::*)(NMHDR*, LRESULT*), memberFxn) },
// The handler name is fixed, so ThisClass must be a CWnd with HBRUSH CtlColor(CDC*, UINT).
#define ON_WM_CTLCOLOR_REFLECT()                                                                    \
    { WM_CTLCOLOR + WM_REFLECT_BASE, 0, 0, 0, SCRIVLO_MSG_SIG(CtlColorReflect),                     \
      SCRIVLO_MSG_PFN(HBRUSH (CWnd::*)(CDC*, UINT), &ThisClass::CtlColor) },
// Fixed to ThisClass::DrawItem, which must take only the draw structure.
#define ON_WM_DRAWITEM_REFLECT()                                                                    \
    { WM_DRAWITEM + WM_REFLECT_BASE, 0, 0, 0, SCRIVLO_MSG_SIG(DrawItemReflect),                     \
      SCRIVLO_MSG_PFN(void (CWnd::*)(LPDRAWITEMSTRUCT), &ThisClass::DrawItem) },
// Fixed to ThisClass::MeasureItem, which must take only the measure structure.
#define ON_WM_MEASUREITEM_REFLECT()                                                                 \
    { WM_MEASUREITEM + WM_REFLECT_BASE, 0, 0, 0, SCRIVLO_MSG_SIG(MeasureReflect),                   \
      SCRIVLO_MSG_PFN(void (CWnd::*)(LPMEASUREITEMSTRUCT), &ThisClass::MeasureItem) },

// ---- user-defined and registered messages --------------------------------------------------------

#define ON_MESSAGE(message, memberFxn)                                                              \
    { static_cast<UINT>(message), 0, 0, 0, SCRIVLO_MSG_SIG(MessageWL),                               \
      SCRIVLO_MSG_PFN(LRESULT (CWnd::*)(WPARAM, LPARAM), memberFxn) },
// The entry keeps the variable's address and reads it at each dispatch; while it is 0 the entry
// matches nothing.
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn)                                          \
    { platform::mfc::registered_message_marker, 0, 0, 0,                                            \
      reinterpret_cast<UINT_PTR>(static_cast<const UINT*>(&nMessageVariable)),                       \
      SCRIVLO_MSG_PFN(LRESULT (CWnd::*)(WPARAM, LPARAM), memberFxn) },
// The handler is a CWinThread member returning nothing; ThreadWL rather than MessageWL marks that
// difference.
#define ON_THREAD_MESSAGE(message, memberFxn)                                                       \
    { static_cast<UINT>(message), 0, 0, 0, SCRIVLO_MSG_SIG(ThreadWL),                                \
      SCRIVLO_MSG_PFN(void (CWinThread::*)(WPARAM, LPARAM), memberFxn) },

// ---- standard window messages, with their cracked handlers ---------------------------------------

#define SCRIVLO_ON_WM(message, sig, type, name)                                                     \
    { message, 0, 0, 0, SCRIVLO_MSG_SIG(sig), SCRIVLO_MSG_PFN(type, &ThisClass::name) },

// Expands to { WM_CREATE, 0, 0, 0, IntCreate, OnCreate as int (CWnd::*)(LPCREATESTRUCT) }. The
// handler name is fixed, so ThisClass must declare OnCreate with exactly that signature.
#define ON_WM_CREATE() SCRIVLO_ON_WM(WM_CREATE, IntCreate, int (CWnd::*)(LPCREATESTRUCT), OnCreate)
#define ON_WM_NCCREATE() SCRIVLO_ON_WM(WM_NCCREATE, BoolCreate, BOOL (CWnd::*)(LPCREATESTRUCT), OnNcCreate)
#define ON_WM_DESTROY() SCRIVLO_ON_WM(WM_DESTROY, Void, void (CWnd::*)(), OnDestroy)
#define ON_WM_NCDESTROY() SCRIVLO_ON_WM(WM_NCDESTROY, Void, void (CWnd::*)(), OnNcDestroy)
#define ON_WM_CLOSE() SCRIVLO_ON_WM(WM_CLOSE, Void, void (CWnd::*)(), OnClose)
// The int arguments are the new client width and height.
#define ON_WM_SIZE() SCRIVLO_ON_WM(WM_SIZE, SizeUII, void (CWnd::*)(UINT, int, int), OnSize)
#define ON_WM_MOVE() SCRIVLO_ON_WM(WM_MOVE, MoveII, void (CWnd::*)(int, int), OnMove)
#define ON_WM_PAINT() SCRIVLO_ON_WM(WM_PAINT, Void, void (CWnd::*)(), OnPaint)
#define ON_WM_NCPAINT() SCRIVLO_ON_WM(WM_NCPAINT, Void, void (CWnd::*)(), OnNcPaint)
#define ON_WM_ERASEBKGND() SCRIVLO_ON_WM(WM_ERASEBKGND, BoolDC, BOOL (CWnd::*)(CDC*), OnEraseBkgnd)
#define ON_WM_SETFOCUS() SCRIVLO_ON_WM(WM_SETFOCUS, VoidWnd, void (CWnd::*)(CWnd*), OnSetFocus)
#define ON_WM_KILLFOCUS() SCRIVLO_ON_WM(WM_KILLFOCUS, VoidWnd, void (CWnd::*)(CWnd*), OnKillFocus)
#define ON_WM_CAPTURECHANGED() SCRIVLO_ON_WM(WM_CAPTURECHANGED, VoidWnd, void (CWnd::*)(CWnd*), OnCaptureChanged)
// The Timer Sig passes the UINT_PTR timer id.
#define ON_WM_TIMER() SCRIVLO_ON_WM(WM_TIMER, Timer, void (CWnd::*)(UINT_PTR), OnTimer)
// Every button, move and hover row of the client and non-client area shares MouseUPoint.
#define ON_WM_LBUTTONDOWN() SCRIVLO_ON_WM(WM_LBUTTONDOWN, MouseUPoint, void (CWnd::*)(UINT, CPoint), OnLButtonDown)
#define ON_WM_LBUTTONUP() SCRIVLO_ON_WM(WM_LBUTTONUP, MouseUPoint, void (CWnd::*)(UINT, CPoint), OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() SCRIVLO_ON_WM(WM_LBUTTONDBLCLK, MouseUPoint, void (CWnd::*)(UINT, CPoint), OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() SCRIVLO_ON_WM(WM_RBUTTONDOWN, MouseUPoint, void (CWnd::*)(UINT, CPoint), OnRButtonDown)
#define ON_WM_RBUTTONUP() SCRIVLO_ON_WM(WM_RBUTTONUP, MouseUPoint, void (CWnd::*)(UINT, CPoint), OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() SCRIVLO_ON_WM(WM_RBUTTONDBLCLK, MouseUPoint, void (CWnd::*)(UINT, CPoint), OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() SCRIVLO_ON_WM(WM_MBUTTONDOWN, MouseUPoint, void (CWnd::*)(UINT, CPoint), OnMButtonDown)
#define ON_WM_MBUTTONUP() SCRIVLO_ON_WM(WM_MBUTTONUP, MouseUPoint, void (CWnd::*)(UINT, CPoint), OnMButtonUp)
#define ON_WM_MOUSEMOVE() SCRIVLO_ON_WM(WM_MOUSEMOVE, MouseUPoint, void (CWnd::*)(UINT, CPoint), OnMouseMove)
#define ON_WM_MOUSEHOVER() SCRIVLO_ON_WM(WM_MOUSEHOVER, MouseUPoint, void (CWnd::*)(UINT, CPoint), OnMouseHover)
#define ON_WM_MOUSELEAVE() SCRIVLO_ON_WM(WM_MOUSELEAVE, Void, void (CWnd::*)(), OnMouseLeave)
// Wheel differs from the other mouse rows by a short argument and a BOOL result.
#define ON_WM_MOUSEWHEEL() SCRIVLO_ON_WM(WM_MOUSEWHEEL, Wheel, BOOL (CWnd::*)(UINT, short, CPoint), OnMouseWheel)
#define ON_WM_MOUSEACTIVATE() SCRIVLO_ON_WM(WM_MOUSEACTIVATE, MouseActivate, int (CWnd::*)(CWnd*, UINT, UINT), OnMouseActivate)
#define ON_WM_NCLBUTTONDOWN() SCRIVLO_ON_WM(WM_NCLBUTTONDOWN, MouseUPoint, void (CWnd::*)(UINT, CPoint), OnNcLButtonDown)
#define ON_WM_NCLBUTTONUP() SCRIVLO_ON_WM(WM_NCLBUTTONUP, MouseUPoint, void (CWnd::*)(UINT, CPoint), OnNcLButtonUp)
#define ON_WM_NCLBUTTONDBLCLK() SCRIVLO_ON_WM(WM_NCLBUTTONDBLCLK, MouseUPoint, void (CWnd::*)(UINT, CPoint), OnNcLButtonDblClk)
#define ON_WM_NCRBUTTONDOWN() SCRIVLO_ON_WM(WM_NCRBUTTONDOWN, MouseUPoint, void (CWnd::*)(UINT, CPoint), OnNcRButtonDown)
#define ON_WM_NCMOUSEMOVE() SCRIVLO_ON_WM(WM_NCMOUSEMOVE, MouseUPoint, void (CWnd::*)(UINT, CPoint), OnNcMouseMove)
#define ON_WM_SETCURSOR() SCRIVLO_ON_WM(WM_SETCURSOR, SetCursor, BOOL (CWnd::*)(CWnd*, UINT, UINT), OnSetCursor)
// The key-down, key-up and character rows, system ones included, all share the Key Sig.
#define ON_WM_KEYDOWN() SCRIVLO_ON_WM(WM_KEYDOWN, Key, void (CWnd::*)(UINT, UINT, UINT), OnKeyDown)
#define ON_WM_KEYUP() SCRIVLO_ON_WM(WM_KEYUP, Key, void (CWnd::*)(UINT, UINT, UINT), OnKeyUp)
#define ON_WM_CHAR() SCRIVLO_ON_WM(WM_CHAR, Key, void (CWnd::*)(UINT, UINT, UINT), OnChar)
#define ON_WM_SYSKEYDOWN() SCRIVLO_ON_WM(WM_SYSKEYDOWN, Key, void (CWnd::*)(UINT, UINT, UINT), OnSysKeyDown)
#define ON_WM_SYSKEYUP() SCRIVLO_ON_WM(WM_SYSKEYUP, Key, void (CWnd::*)(UINT, UINT, UINT), OnSysKeyUp)
#define ON_WM_SYSCHAR() SCRIVLO_ON_WM(WM_SYSCHAR, Key, void (CWnd::*)(UINT, UINT, UINT), OnSysChar)
// VoidUL passes a UINT and the raw LPARAM.
#define ON_WM_SYSCOMMAND() SCRIVLO_ON_WM(WM_SYSCOMMAND, VoidUL, void (CWnd::*)(UINT, LPARAM), OnSysCommand)
#define ON_WM_PARENTNOTIFY() SCRIVLO_ON_WM(WM_PARENTNOTIFY, VoidUL, void (CWnd::*)(UINT, LPARAM), OnParentNotify)
// One entry for every WM_CTLCOLOR* message; nCtlColor tells the control kind (CTLCOLOR_EDIT ...).
#define ON_WM_CTLCOLOR() SCRIVLO_ON_WM(WM_CTLCOLOR, CtlColor, HBRUSH (CWnd::*)(CDC*, CWnd*, UINT), OnCtlColor)
// The int is the control id, as in the Sig description.
#define ON_WM_DRAWITEM() SCRIVLO_ON_WM(WM_DRAWITEM, DrawItem, void (CWnd::*)(int, LPDRAWITEMSTRUCT), OnDrawItem)
// Same shape as the draw row, with the measure structure.
#define ON_WM_MEASUREITEM() SCRIVLO_ON_WM(WM_MEASUREITEM, MeasureItem, void (CWnd::*)(int, LPMEASUREITEMSTRUCT), OnMeasureItem)
#define ON_WM_INITMENUPOPUP() SCRIVLO_ON_WM(WM_INITMENUPOPUP, InitMenuPopup, void (CWnd::*)(CMenu*, UINT, BOOL), OnInitMenuPopup)
#define ON_WM_INITMENU() SCRIVLO_ON_WM(WM_INITMENU, InitMenu, void (CWnd::*)(CMenu*), OnInitMenu)
#define ON_WM_MENUSELECT() SCRIVLO_ON_WM(WM_MENUSELECT, MenuSelect, void (CWnd::*)(UINT, UINT, HMENU), OnMenuSelect)
// VoidBool is shared with the exit-menu-loop, enable and end-session rows.
#define ON_WM_ENTERMENULOOP() SCRIVLO_ON_WM(WM_ENTERMENULOOP, VoidBool, void (CWnd::*)(BOOL), OnEnterMenuLoop)
#define ON_WM_EXITMENULOOP() SCRIVLO_ON_WM(WM_EXITMENULOOP, VoidBool, void (CWnd::*)(BOOL), OnExitMenuLoop)
#define ON_WM_CONTEXTMENU() SCRIVLO_ON_WM(WM_CONTEXTMENU, ContextMenu, void (CWnd::*)(CWnd*, CPoint), OnContextMenu)
#define ON_WM_HSCROLL() SCRIVLO_ON_WM(WM_HSCROLL, Scroll, void (CWnd::*)(UINT, UINT, CScrollBar*), OnHScroll)
#define ON_WM_VSCROLL() SCRIVLO_ON_WM(WM_VSCROLL, Scroll, void (CWnd::*)(UINT, UINT, CScrollBar*), OnVScroll)
#define ON_WM_GETMINMAXINFO() SCRIVLO_ON_WM(WM_GETMINMAXINFO, MinMaxInfo, void (CWnd::*)(MINMAXINFO*), OnGetMinMaxInfo)
#define ON_WM_WINDOWPOSCHANGING() SCRIVLO_ON_WM(WM_WINDOWPOSCHANGING, WindowPos, void (CWnd::*)(WINDOWPOS*), OnWindowPosChanging)
#define ON_WM_WINDOWPOSCHANGED() SCRIVLO_ON_WM(WM_WINDOWPOSCHANGED, WindowPos, void (CWnd::*)(WINDOWPOS*), OnWindowPosChanged)
#define ON_WM_SHOWWINDOW() SCRIVLO_ON_WM(WM_SHOWWINDOW, ShowWindow, void (CWnd::*)(BOOL, UINT), OnShowWindow)
#define ON_WM_ACTIVATE() SCRIVLO_ON_WM(WM_ACTIVATE, Activate, void (CWnd::*)(UINT, CWnd*, BOOL), OnActivate)
// BoolBool is the only Sig taking and returning BOOL.
#define ON_WM_NCACTIVATE() SCRIVLO_ON_WM(WM_NCACTIVATE, BoolBool, BOOL (CWnd::*)(BOOL), OnNcActivate)
#define ON_WM_ACTIVATEAPP() SCRIVLO_ON_WM(WM_ACTIVATEAPP, ActivateApp, void (CWnd::*)(BOOL, DWORD), OnActivateApp)
#define ON_WM_ENABLE() SCRIVLO_ON_WM(WM_ENABLE, VoidBool, void (CWnd::*)(BOOL), OnEnable)
#define ON_WM_ENDSESSION() SCRIVLO_ON_WM(WM_ENDSESSION, VoidBool, void (CWnd::*)(BOOL), OnEndSession)
// The handler's BOOL answers whether the session may end.
#define ON_WM_QUERYENDSESSION() SCRIVLO_ON_WM(WM_QUERYENDSESSION, BoolVoid, BOOL (CWnd::*)(), OnQueryEndSession)
// HitTest returns an LRESULT, unlike the other point-taking Sigs.
#define ON_WM_NCHITTEST() SCRIVLO_ON_WM(WM_NCHITTEST, HitTest, LRESULT (CWnd::*)(CPoint), OnNcHitTest)
#define ON_WM_NCCALCSIZE() SCRIVLO_ON_WM(WM_NCCALCSIZE, NcCalcSize, void (CWnd::*)(BOOL, NCCALCSIZE_PARAMS*), OnNcCalcSize)
#define ON_WM_GETDLGCODE() SCRIVLO_ON_WM(WM_GETDLGCODE, UintVoid, UINT (CWnd::*)(), OnGetDlgCode)
#define ON_WM_SETTINGCHANGE() SCRIVLO_ON_WM(WM_SETTINGCHANGE, SettingChange, void (CWnd::*)(UINT, LPCSTR), OnSettingChange)
#define ON_WM_SYSCOLORCHANGE() SCRIVLO_ON_WM(WM_SYSCOLORCHANGE, Void, void (CWnd::*)(), OnSysColorChange)
#define ON_WM_CANCELMODE() SCRIVLO_ON_WM(WM_CANCELMODE, Void, void (CWnd::*)(), OnCancelMode)
// Changing and changed rows share StyleChange, since both carry the same arguments.
#define ON_WM_STYLECHANGED() SCRIVLO_ON_WM(WM_STYLECHANGED, StyleChange, void (CWnd::*)(int, LPSTYLESTRUCT), OnStyleChanged)
#define ON_WM_STYLECHANGING() SCRIVLO_ON_WM(WM_STYLECHANGING, StyleChange, void (CWnd::*)(int, LPSTYLESTRUCT), OnStyleChanging)
// Sizing and moving rows share SizingRect; the handler may edit the rectangle.
#define ON_WM_SIZING() SCRIVLO_ON_WM(WM_SIZING, SizingRect, void (CWnd::*)(UINT, LPRECT), OnSizing)
#define ON_WM_MOVING() SCRIVLO_ON_WM(WM_MOVING, SizingRect, void (CWnd::*)(UINT, LPRECT), OnMoving)
#define ON_WM_ENTERIDLE() SCRIVLO_ON_WM(WM_ENTERIDLE, EnterIdle, void (CWnd::*)(UINT, CWnd*), OnEnterIdle)
#define ON_WM_MDIACTIVATE() SCRIVLO_ON_WM(WM_MDIACTIVATE, MdiActivate, void (CWnd::*)(BOOL, CWnd*, CWnd*), OnMDIActivate)
// DropFiles passes the drop handle as given.
#define ON_WM_DROPFILES() SCRIVLO_ON_WM(WM_DROPFILES, DropFiles, void (CWnd::*)(HDROP), OnDropFiles)
