#pragma once

// A window of the framework: the object behind a window handle. Its
// WindowProc takes every message sent to the window and runs the handler of
// the message table, else default processing. Free of Qt.

#include "platform/api/win_types.h"
#include "platform/framework/message_map.h"

class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)

  public:
    CWnd() = default;
    // Destroys the window if it still exists.
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND GetSafeHwnd() const;
    BOOL ShowWindow(int command);
    BOOL DestroyWindow();
    BOOL IsIconic() const;
    void GetClientRect(LPRECT rect) const;
    void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
    UINT_PTR SetTimer(UINT_PTR id, UINT milliseconds, void* callback);
    HICON SetIcon(HICON icon, BOOL bigIcon);
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // Sees each key pressed in the window before it is handled; TRUE when it
    // took care of it.
    virtual BOOL PreTranslateMessage(MSG* message);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd = nullptr;

  protected:
    // Default processing of the message now being handled.
    LRESULT Default();
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);

    // A handler of a derived class calls these to pass its message on to
    // default processing.
    void OnPaint();
    void OnTimer(UINT_PTR id);

    DECLARE_MESSAGE_MAP()

  private:
    struct CurrentMessage {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };

    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

    CurrentMessage m_currentMessage{0, 0, 0};
};
