#pragma once

// The program's message box, which all of its messages use: an OK button, an
// exclamation-mark icon and the program's file name as caption, over the
// window used last, with the main window disabled while it is shown.

class QKeyEvent;
class QString;
class QWidget;

void showMessage(QWidget* mainWindow, const QString& text);

// What F1 gives in either window: there is no help to show.
void showNoHelp(QWidget* mainWindow);
// F1 without Shift, Ctrl or Alt.
bool asksForHelp(const QKeyEvent& event);
