#pragma once

// For tests: the message boxes the program shows, noted and answered with
// OK as they come up, as a user would.

#include <QMessageBox>
#include <QObject>
#include <string>
#include <vector>

struct ShownMessageBox {
    std::string text;
    std::string caption;
    QMessageBox::Icon icon;
    // Whether the program's main window took input while the box was shown.
    bool mainWindowEnabled;
};

class MessageBoxes : public QObject {
  public:
    MessageBoxes();
    ~MessageBoxes() override;

    const std::vector<ShownMessageBox>& shown() const { return shown_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::vector<ShownMessageBox> shown_;
};
