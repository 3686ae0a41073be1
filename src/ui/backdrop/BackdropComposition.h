// The backdrop over a photo as one picture the size of the window in device pixels: the photo
// covering the window, its lower half darkened, and the trailing band of its blurred copy under
// black. Made off the main thread once per photo and window size, so that every paint of the
// window only copies its pixels, without scaling or blending anything.
#pragma once

#include <QImage>
#include <QSize>

#include "Cover.h"

namespace BackdropComposition {

// The backdrop of `pixels` for an area of `pixels` ÷ `ratio` points: `photo` scaled with its
// aspect ratio kept until it covers the area (area-averaged where it shrinks), centred, the
// overflow cropped; then `shading` over it, with `blurred` drawn the same way inside the band
// (the photo itself where there is no blurred copy). Opaque; null when there is no photo or no
// area. Safe to call from any thread.
QImage compose(const QImage& photo, const QImage& blurred, QSize pixels, qreal ratio,
               const Cover::Shading& shading);

}  // namespace BackdropComposition
