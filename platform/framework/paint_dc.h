#pragma once

// Device-context wrappers: CPaintDC begins painting a window when it is made
// and ends it when it goes, so it lives for one paint handler. Free of Qt.

#include "platform/api/gdi_text.h"
#include "platform/api/icons.h"
#include "platform/api/paint.h"

class CWnd;

class CDC {
  public:
    CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }

    BOOL TextOut(int x, int y, LPCSTR text, int length);
    COLORREF SetTextColor(COLORREF colour);
    BOOL DrawIcon(int x, int y, HICON icon);

    HDC m_hDC = nullptr;
};

class CPaintDC : public CDC {
  public:
    explicit CPaintDC(CWnd* window);
    ~CPaintDC();

    PAINTSTRUCT m_ps;

  private:
    HWND m_hWnd;
};
