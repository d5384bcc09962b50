#pragma once

#include "ui/toolbar.h"

#include <QIcon>
#include <QImage>

namespace kadromir::ui {

// The toolbar's own images: a folder to open, an arrow back and one forward, drawn from
// one description at any size. The Windows form carries them as icons the icon tool
// writes; the Qt form draws them when the toolbar is made.
QImage RenderToolbarImage(ToolbarImage image, int side);
// The sides the images are drawn at: 16 at 100 %, and the scales of the displays.
inline constexpr int ToolbarImageSides[] = {16, 20, 24, 32, 40, 48};
// For a Qt toolbar: every side, so that each scale of a display gets its own pixels.
QIcon ToolbarIcon(ToolbarImage image);

} // namespace kadromir::ui
