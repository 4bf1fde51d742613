#pragma once

class QGroupBox;
class QLabel;
class QWidget;

namespace fixora {

// The client area of a group box (inside the frame, below the title), where
// controls sit at fixed positions as in the window's design.
QWidget* ClientArea(QGroupBox* box);

// Makes the font of a fixed-size, multi-line label small enough that every line
// shows in full: the box is fixed, the system's font is not.
void FitTextInto(QLabel* label);

}  // namespace fixora
