// ICC profiles that let a photo in a space wider than sRGB (Adobe RGB, Display P3) keep its
// colours through a re-encoding: the photo's own profile when it describes a space the pixels
// can stay in, or one built from the colour primaries and transfer curve that a HEIF or AVIF
// photo states in place of a profile (which libvips does not read).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

enum class ColourModel { rgb, grey };

// `profile` itself when it is an ICC profile of an RGB or grey space (as `model` asks) that
// colour management can work with and that a JPEG can carry; none when it cannot be read, is
// broken, describes another kind of space (CMYK, Lab, a device link) or is too large.
std::optional<std::string> embeddableProfile(std::string_view profile, ColourModel model);

// A HEIF or AVIF file whose primary image states colour primaries and a transfer curve instead
// of an ICC profile: a profile of that space. None for any other file, for a space that is sRGB
// (which needs none) and for a transfer curve no profile of 8-bit pixels describes (the
// HDR curves, the logarithmic ones).
std::optional<std::string> statedSpaceProfile(const std::filesystem::path& heif);
