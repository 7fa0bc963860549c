/*
 * Gives CWnd its behaviour. Most members pass m_hWnd to the window-handle call of the same name,
 * while WindowProc routes each message through the message table. WindowProc records the message
 * in m_currentMessage and asks OnWndMsg for a handler, falling back to DefWindowProc. OnWndMsg
 * sends WM_COMMAND to OnCommand and WM_NOTIFY to OnNotify, and looks up every other message by its
 * number. Default replays the recorded message, so it is meant for use while WindowProc is running
 * a handler.
 */
#include "platform/framework/wnd.h"

#include "platform/api/default_procedure.h"
#include "platform/api/timer.h"
#include "platform/api/window.h"

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

CWnd::~CWnd() {
    // Static windows outlive the window system at exit; shut-down closed
    // theirs, and the call finds nothing.
    if (m_hWnd != nullptr) {
        ::DestroyWindow(m_hWnd);
    }
}

HWND CWnd::GetSafeHwnd() const {
    return m_hWnd;
}

BOOL CWnd::ShowWindow(int command) {
    return ::ShowWindow(m_hWnd, command);
}

BOOL CWnd::DestroyWindow() {
    return ::DestroyWindow(m_hWnd);
}

BOOL CWnd::IsIconic() const {
    return ::IsIconic(m_hWnd);
}

void CWnd::GetClientRect(LPRECT rect) const {
    ::GetClientRect(m_hWnd, rect);
}

void CWnd::InvalidateRect(LPCRECT rect, BOOL erase) {
    ::InvalidateRect(m_hWnd, rect, erase);
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT milliseconds, void* callback) {
    return ::SetTimer(m_hWnd, id, milliseconds, callback);
}

// The icon replaced comes back as the message's result, cast back to a handle; a TRUE bigIcon
// picks ICON_BIG, anything else ICON_SMALL.
HICON CWnd::SetIcon(HICON icon, BOOL bigIcon) {
    return reinterpret_cast<HICON>(
        SendMessage(WM_SETICON, bigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::SendMessageA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Handlers send messages of their own, so the one being handled is
    // restored afterwards for Default().
    const CurrentMessage outer = m_currentMessage;
    m_currentMessage = CurrentMessage{message, wParam, lParam};
    LRESULT result = 0;
    // FALSE means no table entry took the message, so result stays 0 until DefWindowProc gives it
    // a value.
    if (!OnWndMsg(message, wParam, lParam, &result)) {
        result = DefWindowProc(message, wParam, lParam);
    }
    m_currentMessage = outer;
    return result;
}

// Called outside any handler it replays message 0 with zero parameters, since the outermost
// WindowProc restores the initial {0, 0, 0}.
LRESULT CWnd::Default() {
    return DefWindowProc(m_currentMessage.message, m_currentMessage.wParam,
                         m_currentMessage.lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

// The low word of wParam goes first and the high word second, so MAKEWPARAM(IDCANCEL, BN_CLICKED)
// becomes OnCmdMsg(IDCANCEL, BN_CLICKED). Nothing here writes a result, so a handled command
// returns 0 from WindowProc.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM) {
    return OnCmdMsg(LOWORD(wParam), HIWORD(wParam));
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
    // The entry is found by the notification code and the sender's identifier from the NMHDR; its
    // handler gets 0 for wParam and the NMHDR pointer as lParam.
    const auto* notification = reinterpret_cast<const NMHDR*>(lParam);
    if (notification == nullptr) {
        return FALSE;
    }
    const MessageMapEntry* entry =
        FindMessageEntry(WM_NOTIFY, notification->code, static_cast<UINT>(notification->idFrom));
    if (entry == nullptr) {
        return FALSE;
    }
    *result = entry->handler(this, 0, lParam);
    return TRUE;
}

void CWnd::OnPaint() {
    Default();
}

// The id is not read: Default replays the whole recorded message, timer id included.
void CWnd::OnTimer(UINT_PTR) {
    Default();
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    switch (message) {
        case WM_COMMAND:
            return OnCommand(wParam, lParam);
        case WM_NOTIFY:
            return OnNotify(wParam, lParam, result);
        default: {
            // Other messages match on the message number alone, with 0 for code and identifier.
            const MessageMapEntry* entry = FindMessageEntry(message, 0, 0);
            if (entry == nullptr) {
                return FALSE;
            }
            *result = entry->handler(this, wParam, lParam);
            return TRUE;
        }
    }
}
