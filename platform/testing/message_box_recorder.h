#pragma once

// For tests only: message boxes noted and answered without a person.

#include <memory>
#include <string>
#include <vector>

#include "platform/api/win_types.h"

namespace platform::testing {

struct ShownMessageBox {
    std::string text;
    std::string caption;
    UINT type;
    HWND owner;
    bool mainWindowEnabled;
};

// While one exists, every message box that opens is noted and answered
// with OK as soon as it shows.
class MessageBoxRecorder {
  public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    const std::vector<ShownMessageBox>& shown() const { return shown_; }

  private:
    class Watcher;

    std::vector<ShownMessageBox> shown_;
    std::unique_ptr<Watcher> watcher_;
};

}  // namespace platform::testing
