// Where imgpack's result goes: the file itself, or C++ source that carries it
// as a table, for the pictures compiled into the program.
#pragma once
#include <string>

#include "tools/imgwrite/image_writer.h"

namespace imgpack {

// True for a name C++ takes as an identifier.
bool IsIdentifier(const std::string& name);

// Writes `bytes` to `path` whole, through a temporary file beside it, so that
// a failed run never leaves a partial result. With a symbol the file is C++
// defining `const uint8_t SYMBOL[]` and `const size_t SYMBOLSize`, both
// extern, with a first line naming `source`.
bool WriteOutput(const std::string& path, const imgw::Bytes& bytes, const std::string& symbol,
                 const std::string& source, std::string* error);

}  // namespace imgpack
