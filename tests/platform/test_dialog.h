#pragma once

// A small dialog of the tests' own, with a message table for every kind of
// message the framework dispatches, and what its handlers saw.

#include <functional>
#include <string>
#include <vector>

#include "platform/framework/data_exchange.h"
#include "platform/framework/dialog.h"

// Template ids and control ids of the test dialogs.
constexpr UINT kTestDialog = 9001;
// The same window without controls, so that keys go to the window itself.
constexpr UINT kBareDialog = 9002;
// A window without controls whose client area holds a 600 x 480 picture.
constexpr UINT kPictureDialog = 9003;
constexpr int kMappedButton = 10;
constexpr int kOtherButton = 11;
constexpr int kFirstField = 20;
constexpr int kMappedSpin = 30;
constexpr int kOtherSpin = 31;
constexpr int kSecondField = 40;

struct Step {
    UINT_PTR id;
    int delta;
};

class TestDialog : public CDialog {
    DECLARE_DYNAMIC(TestDialog)

  public:
    explicit TestDialog(UINT templateId = kTestDialog) : CDialog(templateId) {}

    int first = 111;
    int second = 222;

    int paints = 0;
    std::function<void(HDC)> paintWith;
    std::vector<UINT_PTR> timers;
    std::vector<UINT> keys;
    int clicks = 0;
    std::vector<Step> steps;
    // Runs inside each step, as a handler that reads its fields would.
    std::function<void()> duringStep;
    bool swallowEscapeAndEnter = false;
    // Each timer message asks for a paint; `order` notes T for a timer
    // message and P for a paint.
    bool paintAfterTimer = false;
    std::string order;

    static HICON dragIcon();

    BOOL PreTranslateMessage(MSG* message) override;

  protected:
    void DoDataExchange(CDataExchange* exchange) override;

    void OnPaint();
    void OnTimer(UINT_PTR id);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    HCURSOR OnQueryDragIcon();
    void OnMappedButtonClicked();
    void OnMappedSpin(NMHDR* notification, LRESULT* result);

    DECLARE_MESSAGE_MAP()
};
