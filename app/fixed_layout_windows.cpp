#include <windows.h>

#include <QWidget>
#include <cmath>

#include "fixed_layout_system.h"

namespace fixora {

// When the window is first shown, Qt's windows platform reports a frame that it has not
// measured yet: under Wine (-1, 21, -1, -1) at 150 %, and too little on Windows for the
// window with its title bar to stay inside a 1008 pixel high work area. The system's
// own figure for a window of this style at the screen's DPI (AdjustWindowRectExForDpi,
// Windows 10 1607 and later) bounds it from below; it counts the invisible resize
// borders too, so the window may stay a few pixels inside the work area.
QMargins SystemFrameAtLeast(const QWidget* window) {
    if (window->windowFlags() & Qt::FramelessWindowHint) return {};
    const qreal ratio = window->devicePixelRatioF();
    const UINT dpi = static_cast<UINT>(std::lround(USER_DEFAULT_SCREEN_DPI * ratio));
    RECT frame{0, 0, 0, 0};
    // The style of Qt's fixed-size windows with a title bar and a close button.
    if (!AdjustWindowRectExForDpi(&frame, WS_CAPTION | WS_SYSMENU, FALSE, 0, dpi)) return {};
    // In the window's units, rounded up: an estimate too small lets the frame out.
    const auto units = [ratio](LONG pixels) {
        return static_cast<int>(std::ceil(std::abs(pixels) / ratio));
    };
    return QMargins(units(frame.left), units(frame.top), units(frame.right), units(frame.bottom));
}

}  // namespace fixora
