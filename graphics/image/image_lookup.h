// Finding a picture file by name and reading it whole: the loose "GRP"
// folder beside the program first, then the GRP archive; ".abm", ".bmp", then
// the Huffman-packed ".dat", unpacked on the way.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CArc;

constexpr size_t kPackedImageSize = 4 * 1024 * 1024;  // a packed ".dat" at most

// A picture file's bytes: in g_pImageBuf, or in `local` while the engine has
// made no work buffer (the lower layers' tests).
struct ImageFileBytes {
  const uint8_t* data = nullptr;
  size_t size = 0;
  std::string fileName;  // the candidate found, "bg01.abm"
  std::string where;     // its full path or its member name, for the messages
  std::vector<uint8_t> local;
};

// Candidates "%s.abm", "%s.bmp" and, with `withDat`, "%s.dat" (a name with a
// dot: the name itself each time). Not found: the open-error box with the
// name; found but unreadable, too large or badly packed: the read-error box
// with `where`. False after either box.
bool ReadImageFile(const char* name, CArc* archive, bool withDat, ImageFileBytes* out);

// "不正なグラフィック指定：" with `where`, caption "ファイルリードエラー".
void ShowImageReadError(const std::string& where);
// "不正なグラフィック指定：" with `name`, caption "ファイルオープンエラー".
void ShowImageOpenError(const std::string& name);
