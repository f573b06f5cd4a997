/*
 * Keeps one global list of installed fixed-pitch Japanese face names in fixed buffers, and answers
 * lookups against it. BuildFontList frees any earlier list, allocates every buffer and fills them
 * in the order the platform lists the faces. FindFontIndex and GetFontName read the first
 * g_nFontCount entries and fail on a freed or empty list.
 */
#include "graphics/text/font_list.h"

#include <cstring>
#include <string>
#include <vector>

#include "graphics/text/face_name.h"
#include "graphics/gdi_types.h"
#include "platform/text/font.h"

char* g_apszFontName[kFontListSize];
int g_nFontCount;

void BuildFontList() {
  FreeFontList();
  for (char*& name : g_apszFontName) name = new char[kFontNameSize]();
  for (const std::string& face : plat::ListFixedPitchJapaneseFaces()) {
    // One slot is always left unfilled, so a full list holds kFontListSize - 1 names and its last
    // buffer stays all zeros.
    if (g_nFontCount == kFontListSize - 1) break;
    CopyFaceName(g_apszFontName[g_nFontCount++], LF_FACESIZE, face.c_str());
  }
}

void FreeFontList() {
  for (char*& name : g_apszFontName) {
    delete[] name;
    name = nullptr;
  }
  g_nFontCount = 0;
}

int FindFontIndex(const char* face) {
  if (!face) return -1;
  for (int i = 0; i < g_nFontCount; ++i)
    if (std::strcmp(g_apszFontName[i], face) == 0) return i;
  return -1;
}

int GetFontName(int index, char* out) {
  if (index < 0 || index >= g_nFontCount || !out) return 0;
  // Copies the whole 32-byte field, terminator and zero padding included, not just the name's
  // bytes.
  std::memcpy(out, g_apszFontName[index], LF_FACESIZE);
  return 1;
}

void GetDrawnFaceName(const char* face, char* out) {
  // A null face is asked for as the empty name.
  CopyFaceName(out, LF_FACESIZE, plat::DrawnFaceName(face ? face : "").c_str());
}
