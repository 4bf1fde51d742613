#include <QWidget>

#include "fixed_layout_system.h"

namespace fixora {

// The window manager's frame is the platform's to report.
QMargins SystemFrameAtLeast(const QWidget*) { return {}; }

}  // namespace fixora
