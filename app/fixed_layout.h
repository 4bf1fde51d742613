#pragma once

#include <QMargins>
#include <QPoint>
#include <QSize>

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

// Gives a window a content of the fixed size its design has and returns it, for the
// controls to go into. The window is that size wherever its screen's work area has room
// for it; PlaceInWorkArea makes it smaller where not, and the content then scrolls.
QWidget* FixedContent(QWidget* window, const QSize& size);

// Sizes a window made by FixedContent for the work area of the screen at centre and moves
// it, frame and title bar included, so that its centre is there, as near as the work area
// allows: never beyond its edges, and never above or left of it. Needs the window's frame,
// so call it when the window is shown.
void PlaceInWorkArea(QWidget* window, const QPoint& centre);

// The frame that PlaceInWorkArea counts around the window: the platform's report, each
// side at least what the system gives such a window (fixed_layout_system.h), never less
// than none.
QMargins FrameOf(const QWidget* window);

// Runs PlaceInWorkArea for the centre of the window's screen's work area when the window is
// first shown.
void CentreInWorkAreaWhenShown(QWidget* window);

}  // namespace fixora
