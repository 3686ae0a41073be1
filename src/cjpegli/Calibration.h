// The libjpeg-turbo settings for a Butteraugli distance.
#pragma once

#include "JpegWriter.h"

// Settings measured to give, at `distance`, the perceived quality of jpegli's output at that
// distance with the fewest bytes, for a photo whose chroma is at full resolution or, when
// `chromaHalved`, a JPEG that already stores it at half. Distances below 0.1 take the settings of
// 0.1, distances above 6.4 those of 6.4.
JpegSettings settingsForDistance(double distance, bool chromaHalved);
