// The strongly blurred copy of a backdrop photo that the trailing band and every glass surface
// show. It is made once per photo, small, since a blur this wide leaves no detail that a larger
// copy would keep; the views scale it up over the window.
#pragma once

#include <optional>

#include "Image.h"

namespace BlurredCopy {

// The copy's longer side in pixels.
inline constexpr int longSide = 400;
// The blur's radius in points over a window of the reference size, where the photo fills the
// window as the backdrop does: 40 points over the main window's default 1100 × 740.
inline constexpr double radius = 40;
inline constexpr double referenceWidth = 1100;
inline constexpr double referenceHeight = 740;

// The photo, downscaled to `longSide` and blurred with opaque edges (the edge pixels extend
// outwards, so the border does not fade).
// None when the bitmap is empty or cannot be processed.
std::optional<JXLConverter::Bitmap> make(const JXLConverter::Bitmap& photo);

// A copy made by make() blurred further, to the blur of `radius` points over an area of
// `width` × `height` points that the photo covers (scaled with its aspect ratio kept, the
// overflow cropped), with soft edges: beyond the photo lies nothing, so its border fades out.
// Made at half the copy's size, which a blur this wide does not miss. None when the copy is
// empty or cannot be processed.
std::optional<JXLConverter::Bitmap> soften(const JXLConverter::Bitmap& copy, double radius,
                                           double width, double height);

}  // namespace BlurredCopy
