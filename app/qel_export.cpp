// The picture export's file writer: what the `bmp` command exports lands in
// "save/bmp" beside the game, once.
#include <string>

#include "app/qel_base.h"
#include "frame/error_box.h"
#include "frame/sjis_text.h"
#include "platform/files/file.h"
#include "platform/system/system.h"

int CQelBase::WriteExportFile(const char* fileName, const void* data, size_t size) {
  if (!EnsureSaveFolder("bmp")) return 0;
  // A name that would leave the folder names no file that can be made there.
  if (!fileName || !plat::IsContainedName(fileName)) {
    ShowError(SjisText(u8"出力ＢＭＰファイルの生成に失敗しました。").c_str());
    return 0;
  }
  const std::string path = plat::ProgramFolder() + "save/bmp/" + fileName;
  plat::File existing;
  if (existing.Open(path, plat::File::Mode::Read)) return 1;
  // Written whole or not at all: a failed export leaves no file behind.
  // Nothing to write is a failed write.
  bool made = size == 0;
  if (size == 0 || !plat::WriteFileAtomic(path, data, size, 0644, &made)) {
    ShowError(made ? SjisText(u8"出力ＢＭＰファイルの書き込みに失敗しました。").c_str()
                   : SjisText(u8"出力ＢＭＰファイルの生成に失敗しました。").c_str());
    return 0;
  }
  return 1;
}
