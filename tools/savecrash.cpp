// Saves the game again and again until it is killed, or checks what the kills
// left: every slot beside its own thumbnail, no temporary. Run by
// tools/savecrash.sh, which kills the saving at random moments.
//   savecrash save GAME_DIR     repeated saves into slots 1, 2 and the quick slot
//   savecrash check GAME_DIR    after a kill: 0 when every pair belongs together
//   savecrash look GAME_DIR     the same, before the folder is settled
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files/file.h"
#include "platform/headless/headless_platform.h"
#include "platform/platform.h"
#include "platform/system/system.h"
#include "scenario/saved/save_slots.h"
#include "scenario/saved/saved_file.h"

namespace {

constexpr int kSlots[] = {0, 1, kQuickSlot};
constexpr int kWidth = 512, kHeight = 300;
constexpr size_t kCommentAt = 80;  // the slot's comment field

int Save() {
  std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4);
  for (unsigned n = 1;; ++n) {
    // The save's number in its comment and in its thumbnail's every pixel.
    std::snprintf(g_szSaveComment, sizeof g_szSaveComment, "save %u", n);
    for (size_t i = 0; i < pixels.size(); i += 4) std::memcpy(&pixels[i], &n, 4);
    if (SaveGame(kSlots[n % 3], pixels.data(), kWidth, kHeight) != 1) {
      std::fprintf(stderr, "save %u failed\n", n);
      return 1;
    }
  }
}

int Check(bool settle) {
  const std::string folder = plat::ProgramFolder() + "save/";
  if (settle) SettleSaveFolder();  // as the next start does
  int bad = 0;
  for (int slot : kSlots) {
    std::vector<uint8_t> image, pixels;
    const bool hasSlot = plat::ReadWholeFile(folder + SlotFileName(slot, false), &image);
    const bool hasPicture = plat::ReadWholeFile(folder + SlotFileName(slot, true), &pixels);
    if (!hasSlot && !hasPicture) continue;
    unsigned saved = 0, pictured = 0;
    if (hasSlot && image.size() > kCommentAt + 32) std::sscanf(reinterpret_cast<const char*>(&image[kCommentAt]), "save %u", &saved);
    bool whole = hasPicture && pixels.size() == size_t(kWidth) * kHeight * 4;
    if (whole) std::memcpy(&pictured, pixels.data(), 4);
    for (size_t i = 0; whole && i < pixels.size(); i += 4) whole = std::memcmp(&pixels[i], &pictured, 4) == 0;
    if (!hasSlot || !whole || saved == 0 || saved != pictured) {
      std::printf("%s: slot of save %u beside the picture of save %u%s\n", SlotFileName(slot, false).c_str(), saved,
                  pictured, whole ? "" : " (torn or missing)");
      ++bad;
    }
  }
  const std::vector<std::string> left = plat::FindFiles(folder, "*.tmp-*");
  for (const std::string& name : left) std::printf("left behind: %s\n", name.c_str());
  return bad || !left.empty() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc == 3 ? argv[1] : "";
  if (mode != "save" && mode != "check" && mode != "look") {
    std::fprintf(stderr, "usage: savecrash save|check|look GAME_DIR\n");
    return 2;
  }
  setenv("QEL_GAME_DIR", argv[2], 1);
  plat::HeadlessPlatform platform;
  plat::Set(&platform);
  const int result = mode == "save" ? Save() : Check(mode == "check");
  plat::Set(nullptr);
  return result;
}
