#pragma once

// The screen read back: what the main window shows in its top-left
// 600 x 480 pixels, into rawImage.

class QWidget;

// Copies the 600 x 480 pixels at the top-left of the main window, as the
// window shows them, into rawImage, bottom-up. Where the capture window
// shows all of the area and nothing lies over it, that is one copy of the
// frame's pixels; anything else, a window over the frame or a frame that
// leaves part of the area black, is rendered as the window shows it.
void readBack(QWidget& mainWindow);
