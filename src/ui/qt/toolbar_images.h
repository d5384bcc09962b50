#pragma once

#include "ui/toolbar.h"

#include <QImage>

namespace kadromir::ui {

// The toolbar's own images: a folder to open, an arrow back and one forward, drawn from
// one description at any size. The Windows form carries them as icons the icon tool
// writes; the Qt form draws each size when a display first asks for it.
QImage RenderToolbarImage(ToolbarImage image, int side);
// The sides the Windows form carries them at: 16 at 100 %, and the scales of displays.
inline constexpr int ToolbarImageSides[] = {16, 20, 24, 32, 40, 48};

} // namespace kadromir::ui
