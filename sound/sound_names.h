// The names channels play: their extension decides the reader.
#pragma once
#include <cstring>

// The text from the last '.', or null when there is none.
inline const char* NameExtension(const char* name) { return std::strrchr(name, '.'); }

// ASCII letters compared without regard to case, as the extensions are.
inline bool ExtensionIs(const char* extension, const char* wanted) {
  if (extension == nullptr) return false;
  for (; *extension != '\0' && *wanted != '\0'; ++extension, ++wanted) {
    char c = *extension;
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != *wanted) return false;
  }
  return *extension == *wanted;
}
