#pragma once

#include <QMargins>

class QWidget;

namespace fixora {

// The least frame that the system gives a top-level window with a title bar like this
// one's on its screen, in the window's own units; none where the platform's own report
// is taken as it is. One file a system: fixed_layout_windows.cpp, fixed_layout_posix.cpp.
QMargins SystemFrameAtLeast(const QWidget* window);

}  // namespace fixora
