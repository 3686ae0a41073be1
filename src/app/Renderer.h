// How Nimbra's windows are drawn on this machine.
#pragma once

namespace Renderer {

// Chooses Qt Quick's renderer before the first window exists: the graphics card where there is
// one, and otherwise the software renderer, which repaints only what changed and so leaves the
// processor to the conversions. Qt's own QT_QUICK_BACKEND, when set, decides instead. On the
// software renderer animations advance thirty times a second, and the raster engine's large
// fills share one helper thread.
void choose();

}  // namespace Renderer
