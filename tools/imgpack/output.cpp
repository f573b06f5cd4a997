/*
 * Writes imgpack's result, either the raw bytes or, with a symbol, C++ source built by CppTable,
 * to a temporary file beside the target that is renamed onto it only once written whole.
 */
#include "tools/imgpack/output.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace imgpack {
namespace {

std::string CppTable(const imgw::Bytes& bytes, const std::string& symbol, const std::string& source) {
  std::string text = "// Written by tools/imgpack from " + std::filesystem::path(source).filename().string() +
                     " at build time.\n#include <cstddef>\n#include <cstdint>\n\nextern const uint8_t " + symbol +
                     "[] = {";
  char hex[8];
  for (size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(hex, sizeof hex, "0x%02X,", bytes[i]);
    // Sixteen values a line: indices 0, 16, 32 and so on start a new indented line, the rest
    // follow a blank.
    text += i % 16 == 0 ? "\n    " : " ";
    text += hex;
  }
  text += "\n};\nextern const size_t " + symbol + "Size = sizeof " + symbol + ";\n";
  return text;
}

}  // namespace

bool IsIdentifier(const std::string& name) {
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

bool WriteOutput(const std::string& path, const imgw::Bytes& bytes, const std::string& symbol,
                 const std::string& source, std::string* error) {
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (symbol.empty()) {
      out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    } else {
      out << CppTable(bytes, symbol, source);
    }
    out.close();
    // A file that failed to open or to write leaves the stream failed after close, so both cases
    // end here and the partial temporary is removed.
    if (!out) {
      std::remove(temporary.c_str());
      *error = path + ": cannot write it";
      return false;
    }
  }
  std::error_code ec;
  // The target appears only after a full write; a rename error comes back in `ec` rather than as
  // an exception.
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    std::remove(temporary.c_str());
    *error = path + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace imgpack
