// An exact palette for a true-colour picture: imgpack quantises only when
// nothing is lost.
#pragma once
#include <string>

#include "tools/imgwrite/image_writer.h"

namespace imgpack {

// The picture as indices into its own colours. A picture whose pixels are all
// grey gets the grey ramp (index = level), as masks and icon bitmaps are read;
// any other its colours in the order they first appear. keepAlpha: the alpha
// plane is the picture's, and fully transparent pixels need no colour; else
// every pixel counts and is opaque. False with a message when more than 256
// colours are needed.
bool ToIndexed(const imgw::Picture& picture, bool keepAlpha, imgw::Indexed* out, std::string* error);

}  // namespace imgpack
