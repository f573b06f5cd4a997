/*
 * Reads and writes system.dat as a fixed 1292-byte image of words: eleven settings, the padded
 * font face, twelve more settings, then the speaker levels and voice switches, zero-filled to the
 * end. Two pointer tables fix the word order for both directions. A loaded image is clamped into
 * range. A file that cannot be read leaves the factory values, and s_UnreadImage then lets
 * shutdown skip the save when nothing changed.
 */
#include "scenario/saved/system_data.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "frame/sjis_text.h"
#include "graphics/screen/screen_mode.h"
#include "scenario/saved/font_cell_width.h"
#include "scenario/saved/saved_file.h"
#include "scenario/script/script_error.h"
#include "scenario/saved/settings.h"
#include "scenario/script/sjis_chars.h"

namespace {

constexpr char kFileName[] = "system.dat";
// The font face starts at word 11, right after the entries of s_apBeforeFace, as the static_assert
// below holds.
constexpr int kFaceWord = 11;

// After a failed read: the image of the factory values that stood in, so that
// shutdown knows whether the player changed anything.
bool s_bUnreadable = false;
std::vector<uint8_t> s_UnreadImage;

// The words after the face, in file order.
int* const s_apAfterFace[] = {
    &g_nFontSize,   &g_bFadeOn,        &g_bVoiceDucking, &g_bStopVoiceOnClick,
    &g_nVoiceKinds, &g_bAutoMode,      &g_nAutoMsPerChar, &g_nAutoBaseSec,
    &g_nAutoMinSec, &g_bAutoNoWait,    &g_nWindowOpacity, &g_bSmoothCursor,
};
int* const s_apBeforeFace[] = {
    &g_nScreenMode, &g_bMusicOn,    &g_bVoiceOn,   &g_bSoundOn,   &g_bEffectsOff, &g_nBgmLevel,
    &g_nVoiceLevel, &g_nSeLevel,    &g_nTextSpeed, &g_bAntiAlias, &g_bSkipReadOnly,
};
static_assert(std::size(s_apBeforeFace) == kFaceWord);

std::vector<uint8_t> BuildImage() {
  WordWriter out;
  for (int* value : s_apBeforeFace)
    out.Word(static_cast<uint32_t>(value == &g_nScreenMode ? ChosenScreenMode() : *value));
  out.Padded(g_szFontFace);
  for (int* value : s_apAfterFace) out.Word(static_cast<uint32_t>(*value));
  for (int level : g_anSpeakerLevel) out.Word(static_cast<uint32_t>(level));
  for (int on : g_abSpeakerVoice) out.Word(static_cast<uint32_t>(on));
  std::vector<uint8_t> image = out.Image();
  // The zeros pad every file to kSystemDataSize, whatever number of words the face took.
  image.resize(kSystemDataSize, 0);
  return image;
}

int Clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

// A damaged file must not reach the tables, sums and pictures that these
// values index and size: every one stays in the range the game gives it.
void KeepInRange() {
  g_nScreenMode = Clamp(g_nScreenMode, 0, 2);
  for (int* level : {&g_nBgmLevel, &g_nVoiceLevel, &g_nSeLevel}) *level = Clamp(*level, 0, 100);
  for (int& level : g_anSpeakerLevel) level = Clamp(level, 0, 100);
  for (int* on : {&g_bMusicOn, &g_bVoiceOn, &g_bSoundOn, &g_bEffectsOff, &g_bAntiAlias, &g_bSkipReadOnly, &g_bFadeOn,
                  &g_bVoiceDucking, &g_bStopVoiceOnClick, &g_bAutoMode, &g_bAutoNoWait, &g_bSmoothCursor})
    *on = Clamp(*on, 0, 1);
  for (int& on : g_abSpeakerVoice) on = Clamp(on, 0, 1);
  g_nTextSpeed = Clamp(g_nTextSpeed, 0, kTextSpeedMax);
  g_nVoiceKinds = Clamp(g_nVoiceKinds, 0, 3);
  g_nAutoMsPerChar = Clamp(g_nAutoMsPerChar, 0, kAutoMsPerCharMax);
  g_nAutoBaseSec = Clamp(g_nAutoBaseSec, 0, kAutoBaseSecMax);
  g_nAutoMinSec = Clamp(g_nAutoMinSec, 0, kAutoMinSecMax);
  g_nFontSize = Clamp(g_nFontSize, 0, kFontSizeMax);
  g_nWindowOpacity = Clamp(g_nWindowOpacity, 0, 255);
}

void ApplyImage(std::vector<uint8_t> image) {
  // The resize also cuts a longer file to kSystemDataSize, so anything past that size is ignored.
  image.resize(kSystemDataSize, 0);  // a shorter file reads zeros for the rest
  WordReader in(image);
  uint32_t word = 0;
  for (int* value : s_apBeforeFace) {
    in.Word(&word);
    *value = static_cast<int>(word);
  }
  const char* face = reinterpret_cast<const char*>(in.Here());
  const void* end = std::memchr(face, 0, kFontFaceSize);
  const size_t stored = end ? static_cast<size_t>(static_cast<const char*>(end) - face) : kFontFaceSize;
  const size_t length = SjisFitLength(face, stored, kFontFaceSize - 1);
  SjisCopyN(g_szFontFace, kFontFaceSize, face, length);
  // The skip follows the writer's padding: a kept face of 7 bytes takes (7 + 4) / 4 = 2 words, the
  // 7 bytes and their NUL.
  in.Skip((length + 4) / 4);
  for (int* value : s_apAfterFace) {
    in.Word(&word);
    *value = static_cast<int>(word);
  }
  for (int& level : g_anSpeakerLevel) {
    in.Word(&word);
    level = static_cast<int>(word);
  }
  for (int& on : g_abSpeakerVoice) {
    in.Word(&word);
    on = static_cast<int>(word);
  }
  KeepInRange();
  // After a load, the text advance is the font size itself; the factory values take
  // FontCellWidth() instead.
  g_nFontWidth = g_nFontSize;
}

void ApplyFactoryValues() {
  ApplyConfig(g_DefaultConfig);
  // The settings outside ConfigRecord get their factory values here, because ApplyConfig leaves
  // them alone.
  g_bAntiAlias = 1;
  g_nFontSize = 20;
  g_bAutoMode = 0;
  g_bAutoNoWait = 0;
  g_nWindowOpacity = 70;
  g_nFontWidth = FontCellWidth();
}

void ShowLoadFailure() { ShowScriptError(SjisText(u8"システム情報のロードに失敗しました。"), u8"エラー"); }

}  // namespace

std::vector<uint8_t> SystemDataImage() { return BuildImage(); }

void SaveSystemData() {
  const std::vector<uint8_t> image = BuildImage();
  const std::string path = SavedFilePath(kFileName);
  if (s_bUnreadable) {
    // Nothing has changed since the failed read, so the unreadable file is left as it is and
    // nothing is written.
    if (image == s_UnreadImage) return;
    // Only a file moved aside clears the flag; otherwise the flag stays set and the check below
    // refuses to write over the file.
    if (KeepUnreadableFile(path)) s_bUnreadable = false;
  }
  if (s_bUnreadable || !WriteSavedFile(path, image))
    ShowScriptError(SjisText(u8"システム情報のセーブに失敗しました。"), u8"確認");
}

void LoadSystemData() {
  const std::string path = SavedFilePath(kFileName);
  std::vector<uint8_t> image;
  switch (ReadSavedFile(path, &image)) {
    case SavedRead::kRead:
      ApplyImage(std::move(image));
      s_bUnreadable = false;
      return;
    case SavedRead::kMissing:
      ApplyFactoryValues();
      s_bUnreadable = false;
      // A missing file is written at once from the factory values; if that fails, the load message
      // is shown.
      if (!WriteSavedFile(path, BuildImage())) ShowLoadFailure();
      return;
    case SavedRead::kFailed:
      ApplyFactoryValues();
      s_bUnreadable = true;
      s_UnreadImage = BuildImage();
      ShowLoadFailure();
      return;
  }
}
