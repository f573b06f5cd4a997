/*
 * Saves and loads the numbered slots and the quick slot. A save captures the running game into a
 * record, builds the file image, parses that image back and checks it against the engine, and only
 * then writes the slot and its thumbnail together, followed by the global variables and read
 * flags. A load reads the file under a size cap, parses it, prepares the load and applies it last.
 * Every failure before ApplySlotLoad leaves the running game untouched and returns 0, after its
 * message.
 */
#include "scenario/saved/save_slots.h"

#include <cstdio>
#include <string>
#include <vector>

#include "frame/sjis_text.h"
#include "frame/window.h"
#include "platform/file.h"
#include "platform/platform.h"
#include "scenario/core_calls.h"
#include "scenario/saved/global_vars.h"
#include "scenario/saved/read_marks.h"
#include "scenario/saved/save_slot_apply.h"
#include "scenario/saved/save_slot_capture.h"
#include "scenario/saved/save_slot_check.h"
#include "scenario/saved/save_slot_codec.h"
#include "scenario/saved/saved_file.h"
#include "scenario/script/script_error.h"

char g_szSaveComment[kSlotCommentField] = "";

namespace {

// Far above what any game saves; a larger file is not read into memory.
constexpr size_t kMaxSlotFileSize = 4 * 1024 * 1024;

void SaveFailed() { ShowScriptError(SjisText(u8"セーブに失敗しました。"), u8"確認"); }
void LoadFailed() { ShowScriptError(SjisText(u8"ロードに失敗しました。"), u8"エラー"); }

bool Confirmed() {
  // A result of -1 from the script's message box falls back to the platform's OK/Cancel box.
  int answer = CoreRunMsgBox(MSGBOX_QUICKLOAD);
  if (answer == -1)
    answer = plat::Get().MessageBox(g_hMainWnd, SjisText(u8"ロードします。よろしいですか？"), SjisText(u8"確認"),
                                    MB_OKCANCEL);
  // Only 1 (OK) confirms; cancel or any other answer refuses the load.
  return answer == 1;
}

}  // namespace

std::string SlotFileName(int slot, bool thumbnail) {
  if (slot < 0 || slot >= kSlotCount) return {};
  // Slot 0 gives 1, "file01.dat"; slot 98 gives 99; slot 99 gives 100 % 100 = 0, "file00.dat"; the
  // quick slot gives 101, which %02d prints as "file101.dat".
  const int number = slot == kQuickSlot ? 101 : (slot + 1) % 100;
  char name[32];
  std::snprintf(name, sizeof name, thumbnail ? "file%02dc.dat" : "file%02d.dat", number);
  return name;
}

int SaveGame(int slot, const uint8_t* pixels, int width, int height) {
  if (slot < 0 || slot >= kSlotCount) return 0;
  SaveSlotRecord record;
  CaptureSlotRecord(&record);
  std::vector<std::string> leftOut;
  const std::vector<uint8_t> image = BuildSlotImage(record, &leftOut);
  // What a load would refuse is not written: the old slot stays loadable.
  SaveSlotRecord written;
  // The copy read back is only checked, then dropped.
  if (image.size() > kMaxSlotFileSize || ParseSlotImage(image, &written) != SlotParse::kParsed ||
      !SlotRecordFitsEngine(written)) {
    SaveFailed();
    return 0;
  }
  // One unit: after a crash or a failed rename the slot and its thumbnail
  // are both the new ones or both the old ones.
  std::vector<plat::AtomicFile> files;
  // Without pixels or with a zero size, only the slot file is written. The size is multiplied in
  // size_t, so 160 x 120 gives 76800 bytes with no int overflow.
  if (pixels && width > 0 && height > 0)
    files.push_back({SavedFilePath(SlotFileName(slot, true).c_str()), pixels, size_t(width) * size_t(height) * 4});
  files.push_back({SavedFilePath(SlotFileName(slot, false).c_str()), image.data(), image.size()});
  if (!plat::WriteFilesAtomic(files)) {
    SaveFailed();
    return 0;
  }
  // The author's to rename: the game goes on without them after a load.
  for (const std::string& name : leftOut)
    ShowScriptErrorF(kCaptionDebug, u8"「 %s 」はセーブデータに書けない名前のため、セーブされませんでした。",
                     name.c_str());
  // Reached only after the slot files were written.
  SaveGlobalVars();
  SaveReadFlags();
  return 1;
}

int LoadGame(int slot, int confirm) {
  if (slot < 0 || slot >= kSlotCount) return 0;
  const std::string path = SavedFilePath(SlotFileName(slot, false).c_str());
  // Checked before asking, so the player is never asked about an empty slot.
  if (!plat::FileExists(path)) return 0;
  if (confirm == 1 && !Confirmed()) return 0;
  std::vector<uint8_t> image;
  switch (ReadSavedFile(path, &image, kMaxSlotFileSize)) {
    // The file can still vanish between the check above and this read.
    case SavedRead::kMissing: return 0;
    case SavedRead::kFailed: LoadFailed(); return 0;
    case SavedRead::kRead: break;
  }
  PreparedLoad load;
  switch (ParseSlotImage(image, &load.record)) {
    case SlotParse::kNotInUse:
      ShowScriptError(SjisText(u8"データがセーブされていません。"), u8"警告");
      return 0;
    case SlotParse::kDamaged: LoadFailed(); return 0;
    case SlotParse::kParsed: break;
  }
  switch (PrepareSlotLoad(&load)) {
    case LoadCheck::kDamaged: LoadFailed(); return 0;
    case LoadCheck::kNoScript:
      ShowScriptError(SjisText(u8"ロードできませんでした。"), u8"ロード");
      return 0;
    case LoadCheck::kReady: break;
  }
  // The first step that changes the game, taken only after parsing and preparation both passed.
  ApplySlotLoad(&load, slot);
  return 1;
}
