#pragma once

// The analysis window: shows the background with the band, the zone values,
// the variation and the next picture number, and holds the two settings.
// Each of its paints measures the band and decides on automatic snapshots.

#include <QDialog>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <functional>
#include <optional>

#include "ui/text_cells.h"

class QLineEdit;
class QPushButton;
class UpDownControl;

constexpr int kDefaultThreshold = 50000;
constexpr int kDefaultFilter = 4;

class CWin2Dlg : public QDialog {
  public:
    // `mainWindow` owns it: it stays above it, its messages disable it, and
    // it ends with it.
    explicit CWin2Dlg(QWidget* mainWindow);
    ~CWin2Dlg() override;

    // The main window's tick asks for a paint of the window's client area,
    // without erasing, once the first paint has taken it; the controls
    // are left to show what they show.
    void requestPaint();
    // Told when the window is shown or hidden: no paint runs while it is
    // hidden, so no snapshot is asked for either.
    void setVisibilityListener(std::function<void(bool shown)> listener);

    // Reads both fields into the members, threshold first, and stops at the
    // first field that does not begin with a whole number, which is said in
    // a message box and selected; or writes the members into the fields.
    bool UpdateData(bool saveAndValidate);

    void OnSaveClicked();
    void OnThresholdSpin(int delta);
    void OnFilterSpin(int delta);

    QPushButton* saveButton() const { return saveButton_; }
    QLineEdit* thresholdField() const { return thresholdField_; }
    QLineEdit* filterField() const { return filterField_; }
    UpDownControl* thresholdSpin() const { return thresholdSpin_; }
    UpDownControl* filterSpin() const { return filterSpin_; }

    int m_filter = kDefaultFilter;
    int m_threshold = kDefaultThreshold;
    // The client area, taken at the first paint; empty until then, so no
    // tick asks for an early paint.
    QRect analysisRect;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void OnPaint(QPainter& painter, const QRegion& area);
    void OnOK();
    bool readField(QLineEdit& field, int& member);
    void drawTexts(QImage& client);

    QWidget* mainWindow_;
    QPushButton* saveButton_;
    QLineEdit* thresholdField_;
    UpDownControl* thresholdSpin_;
    QLineEdit* filterField_;
    UpDownControl* filterSpin_;
    TextCells texts_;
    // What a paint draws into where it cannot write the window's own pixels
    // (a screen that scales the window), shown afterwards.
    std::optional<QImage> clientPicture_;
    // What a tick's paint covers: the client area less the controls.
    QRegion tickRegion_;
    std::function<void(bool shown)> visibilityListener_;
};
