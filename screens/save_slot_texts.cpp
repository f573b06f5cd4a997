/*
 * Reads what the save screen shows of a slot without loading its game. The caption and comment
 * come from one read of the slot file's header, the date comes from the file's write time, and a
 * separate thumbnail file fills the capture. Every path goes through SlotFileName, SavedFilePath
 * and plat::ResolvePath, and an empty resolved path counts as no file.
 */
#include "screens/save_slot_texts.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "graphics/picture/buffer.h"
#include "platform/files/file.h"
#include "scenario/saved/save_slot_codec.h"
#include "scenario/saved/save_slot_record.h"
#include "scenario/saved/save_slots.h"
#include "scenario/saved/saved_file.h"
#include "scenario/script/sjis_chars.h"

namespace {

constexpr size_t kCaptionAt = 16;
constexpr size_t kCommentAt = kCaptionAt + kSlotCaptionField;
// One read of kHeaderSize bytes holds both texts: 16 bytes, then the caption field, then the
// comment field.
constexpr size_t kHeaderSize = kCommentAt + kSlotCommentField;

std::string PathOf(int index, bool thumbnail) { return SavedFilePath(SlotFileName(index, thumbnail).c_str()); }

// A text up to its terminator within its field, never half a character.
std::string FieldText(const uint8_t* field, size_t size) {
  const char* text = reinterpret_cast<const char*>(field);
  const void* end = std::memchr(text, 0, size);
  const size_t stored = end ? static_cast<size_t>(static_cast<const char*>(end) - text) : size;
  // The limit is one less than the field, so a field filled to its end with no terminator still
  // yields at most size - 1 bytes.
  return std::string(text, SjisFitLength(text, stored, size - 1));
}

}  // namespace

SlotText ReadSlotText(int index) {
  char label[8];
  if (index == kQuickSlot)
    std::snprintf(label, sizeof label, "QSave:");
  else
    std::snprintf(label, sizeof label, "No.%02d", (index + 1) % 100);
  SlotText out;
  const std::string path = plat::ResolvePath(PathOf(index, false));
  plat::File file;
  plat::LocalTime t{};
  const bool opened = !path.empty() && file.Open(path, plat::File::Mode::Read);
  uint8_t header[kHeaderSize];
  // This is -1 when the file did not open; a short read keeps its byte count.
  const int64_t got = opened ? file.ReadAt(0, header, sizeof header) : -1;
  // A file read whose first word does not mark a slot in use holds no game,
  // as a load finds: an empty slot.
  if (!opened || (got >= 0 && !SlotHeaderInUse(header, static_cast<size_t>(got)))) {
    out.line = std::string(label) + " ----/--/-- --:--";
    return out;
  }
  out.used = true;
  // Only a complete header gives texts; a shorter file in use keeps empty caption and comment but
  // still gets its date.
  if (got == static_cast<int64_t>(sizeof header)) {
    out.caption = FieldText(header + kCaptionAt, kSlotCaptionField);
    out.comment = FieldText(header + kCommentAt, kSlotCommentField);
  }
  char line[64];
  // A used slot whose write time cannot be read still shows dashes for its date.
  if (plat::LastWriteTime(path, &t))
    std::snprintf(line, sizeof line, "%s %04d/%02d/%02d %02d:%02d", label, t.year, t.month, t.day, t.hour, t.minute);
  else
    std::snprintf(line, sizeof line, "%s ----/--/-- --:--", label);
  out.line = line;
  return out;
}

int FindNewestSlot() {
  int newest = -1;
  int64_t best = 0;
  // Only indexes below kQuickSlot are scanned, so the quick slot is never the answer.
  for (int i = 0; i < kQuickSlot; ++i) {
    const std::string path = plat::ResolvePath(PathOf(i, false));
    int64_t stamp = 0;
    if (path.empty() || !plat::FileExists(path) || !plat::LastWriteStamp(path, &stamp)) continue;
    // Strictly later: two saves within one second still compare in order.
    if (newest < 0 || stamp > best) {
      newest = i;
      best = stamp;
    }
  }
  return newest;
}

bool ReadThumbnail(int index, CBuffer* capture) {
  const std::string path = plat::ResolvePath(PathOf(index, true));
  // At 4 bytes a pixel, a 512 x 300 capture needs a file of exactly 614,400 bytes.
  const size_t rowBytes = static_cast<size_t>(capture->Width()) * 4;
  const size_t size = rowBytes * static_cast<size_t>(capture->Height());
  plat::File file;
  if (path.empty() || capture->IsEmpty() || !file.Open(path, plat::File::Mode::Read) ||
      file.Size() != static_cast<int64_t>(size))
    return false;
  std::vector<uint8_t> pixels(size);
  // The whole file goes into a temporary buffer first, so a short read returns false with the
  // capture untouched. Each row is then placed through Pixel(0, y), wherever the buffer keeps it.
  if (file.ReadAt(0, pixels.data(), size) != static_cast<int64_t>(size)) return false;
  for (int y = 0; y < capture->Height(); ++y)
    std::memcpy(capture->Pixel(0, y), pixels.data() + rowBytes * static_cast<size_t>(y), rowBytes);
  return true;
}
