// Reading imgpack's input pictures: PNG, binary PPM (P6) and PAM (P7, depth
// 1 to 4: grey, grey and alpha, RGB, RGB and alpha), 8 bits a sample. Pictures
// without alpha are opaque.
#pragma once
#include <string>

#include "tools/imgwrite/image_writer.h"

namespace imgpack {

// False with a message in `error` when the file cannot be read or is not a
// picture of these forms, or is wider or higher than 32767.
bool ReadPicture(const std::string& path, imgw::Picture* out, std::string* error);

}  // namespace imgpack
