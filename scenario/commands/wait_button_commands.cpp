// The wait-button commands: the button table, each button's picture, place
// and caption, showing and hiding them, the wait itself and the right-click
// value. A button number outside the table is the author's error: the
// message, and nothing happens.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "graphics/image/image_buffer.h"
#include "graphics/scene/sprite_draw.h"
#include "graphics/screen/virtual_screen.h"
#include "scenario/script/arg_values.h"
#include "scenario/script/args.h"
#include "scenario/commands/bad_index.h"
#include "scenario/commands/command_table.h"
#include "scenario/message/pending.h"
#include "scenario/script/script_error.h"
#include "scenario/script/sjis_chars.h"
#include "scenario/scene/sprite_table.h"
#include "scenario/message/wait_buttons.h"
#include "scenario/window/window_pictures.h"
#include "scenario/saved/saved_picture_name.h"

namespace {

// As a button index, -1 addresses every button of the table; ForButtons, CmdBtnReset and CmdBtnOff
// test for it.
constexpr int32_t kEvery = -1;
// The last cel given to a button whose picture was named empty or did not load.
constexpr int8_t kLastCel = 2;

// The type marks of parsed argument n are '%' for an integer and '$' for text; any other mark
// fails both tests.
bool IsInt(int n) { return g_anArgType[n] == '%'; }
bool IsText(int n) { return g_anArgType[n] == '$'; }

void BadArgument(const char8_t* text) { ShowScriptErrorF(kCaptionDebug, text); }

// Null when there is no table or the index is outside 0 to g_nButtonCount - 1, so callers need no
// bounds check of their own.
CButton* ButtonAt(int32_t index) {
  return g_ppButton && index >= 0 && index < g_nButtonCount ? g_ppButton[index] : nullptr;
}

// Runs `apply` on button `index`, or on every one with -1; false (after the
// message) when the index is not a button of the table.
template <typename Apply>
bool ForButtons(int32_t index, const char* command, Apply apply) {
  // With -1 there is never a message and the result is true, even when the table is empty.
  if (index == kEvery) {
    for (int i = 0; i < g_nButtonCount; ++i)
      if (CButton* b = ButtonAt(i)) apply(b);
    return true;
  }
  CButton* b = ButtonAt(index);
  if (!b) {
    ShowBadIndex(command, IndexKind::kButton);
    return false;
  }
  apply(b);
  return true;
}

// The pictures are freed before the record; a null button is allowed and does nothing.
void FreeButton(CButton* b) {
  if (!b) return;
  FreeSpritePictures(b);
  std::free(b);
}

// A zeroed record with a palette and a one-byte pixel block, so each button holds picture memory
// from the start; if any allocation fails, whatever was made is freed and null returned.
CButton* NewButton() {
  auto* b = static_cast<CButton*>(std::calloc(1, sizeof(CButton)));
  if (!b) return nullptr;
  b->m_pPalette = static_cast<RGBQUAD*>(std::calloc(1, kSpritePaletteBytes));
  b->m_pPixels = static_cast<uint8_t*>(std::calloc(1, 1));
  b->m_nPixelBytes = 1;
  if (b->m_pPalette && b->m_pPixels) return b;
  FreeButton(b);
  return nullptr;
}

// A zeroed pixel block of a x b x 4 bytes and a fresh palette; sizes beyond
// any picture allocate nothing.
void PreallocateButton(CButton* b, int32_t a, int32_t h) {
  // The product is taken in 64 bits so it cannot overflow before the compare: 1000 x 600 x 4 is
  // 2,400,000 bytes, allocated only when kImageBufSize is at least that.
  const int64_t bytes = int64_t{a} * h * 4;
  if (a <= 0 || h <= 0 || bytes > static_cast<int64_t>(kImageBufSize)) return;
  auto* pixels = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(bytes), 1));
  auto* palette = static_cast<RGBQUAD*>(std::calloc(1, kSpritePaletteBytes));
  // Both blocks are allocated before the old pictures are freed, so a failed allocation leaves the
  // button as it was.
  if (!pixels || !palette) {
    std::free(pixels);
    std::free(palette);
    return;
  }
  FreeSpritePictures(b);
  // Format 0 and a 0 x 0 size mark the new block as holding no picture yet.
  b->m_nFormat = 0;
  b->m_nWidth = b->m_nHeight = 0;
  b->m_pPixels = pixels;
  b->m_nPixelBytes = static_cast<size_t>(bytes);
  b->m_pPalette = palette;
}

// An empty name is what CmdBtnOn tests, so it will not show the button again while the name stays
// empty.
void Hide(CButton* b) {
  b->m_szName[0] = '\0';
  b->m_szCaption[0] = '\0';
  b->m_nCel = kButtonHidden;
}

// The scene's sprites drawn again over the buttons.
void RedrawSpritesOverButtons() {
  // Sprite 0 is drawn at cel 0 and the others at their own cel; sprites with an empty name are
  // skipped.
  for (int i = 0; g_ppSprite && i < g_nSpriteCount; ++i) {
    CSprite* s = g_ppSprite[i];
    if (!s || !s->m_szName[0]) continue;
    DrawSprite(s, s->m_nX, s->m_nY, g_pVsScene, i == 0 ? 0 : s->m_nCel, s->m_nLastCel, 255, 1, 1);
  }
}

// Argument n when it is an integer; otherwise the message is shown and the fallback returned.
int32_t IntOr(int n, const char8_t* message, int32_t fallback) {
  if (IsInt(n)) return ArgInt(n);
  BadArgument(message);
  return fallback;
}

// A text argument, or the empty text after the message.
const char* TextOr(int n, const char8_t* message) {
  if (IsText(n)) return ArgText(n);
  BadArgument(message);
  return "";
}

}  // namespace

// The old table is always freed first, so a count of 0 or less, or above kMaxWaitButtons, leaves
// no table. The count grows only as buttons are made: a count of 5 whose third allocation fails
// leaves g_nButtonCount at 2 in a table of 5 slots.
void MakeWaitButtonTable(int32_t count) {
  FreeButtonTable();
  if (count <= 0 || count > kMaxWaitButtons) return;
  auto** table = static_cast<CButton**>(std::calloc(static_cast<size_t>(count), sizeof(CButton*)));
  if (!table) return;
  g_ppButton = table;
  for (int i = 0; i < count; ++i) {
    table[i] = NewButton();
    if (!table[i]) break;
    g_nButtonCount = i + 1;
  }
}

// With no table the loop does not run, and freeing a null table does nothing.
void FreeButtonTable() {
  for (int i = 0; g_ppButton && i < g_nButtonCount; ++i) FreeButton(g_ppButton[i]);
  std::free(g_ppButton);
  g_ppButton = nullptr;
  g_nButtonCount = 0;
}

// Function 1 gives the button or buttons an a x b pixel block, 2 moves them to (a, b), and any
// other function makes a new table with index as its count.
void CmdBtn() {
  const int32_t index = ArgAsInt(0), function = ArgAsInt(1), a = ArgAsInt(2), b = ArgAsInt(3);
  switch (function) {
    case 1: ForButtons(index, "btn", [&](CButton* button) { PreallocateButton(button, a, b); }); break;
    case 2:
      ForButtons(index, "btn", [&](CButton* button) {
        button->m_nX = static_cast<int16_t>(a);
        button->m_nY = static_cast<int16_t>(b);
      });
      break;
    default:
      // A table larger than a saved game brings back is refused, so that
      // every save loads.
      if (index > kMaxWaitButtons)
        return ShowScriptErrorF(kCaptionDebug, u8"btn 数指定が大きすぎます。ボタンは %d 個までです。", kMaxWaitButtons);
      // An index of 0 or less only frees the old table.
      MakeWaitButtonTable(index);
      break;
  }
}

void CmdBtnSet() {
  if (!IsInt(0)) return BadArgument(u8"btnsetコマンドの第1引数に不正な値が渡されました。");
  const int32_t index = ArgInt(0);
  CButton* button = ButtonAt(index);
  if (!button) return ShowBadIndex("btnset", IndexKind::kButton);
  const char* image = TextOr(1, u8"btnsetコマンドの第2引数に不正な値が渡されました。");
  // A coordinate that is not an integer falls back to the button's own index, so button 3 lands at
  // (3, 3).
  const int32_t x = IntOr(2, u8"btnsetコマンドの第3引数に不正な値が渡されました。", index);
  const int32_t y = IntOr(3, u8"btnsetコマンドの第3引数に不正な値が渡されました。", index);
  WarnPictureNameCut(image);
  // With no name, or a picture that did not load, the place is still set and cel 0 shown with last
  // cel 2; only an empty name clears the old name.
  if (!image[0] || !LoadButtonPicture(button, image, x, y)) {
    if (!image[0]) button->m_szName[0] = '\0';
    button->m_nX = static_cast<int16_t>(x);
    button->m_nY = static_cast<int16_t>(y);
    button->m_nLastCel = kLastCel;
    button->m_nCel = 0;
  }
  // When argument 4's integer value is 0, the caption is left as it was.
  if (ArgInt(4) == 0) return;
  const char* caption = TextOr(4, u8"btnsetコマンドの第4引数に不正な値が渡されました。");
  const int32_t dx = IntOr(5, u8"btnsetコマンドの第5引数に不正な値が渡されました。", index);
  const int32_t dy = IntOr(6, u8"btnsetコマンドの第6引数に不正な値が渡されました。", index);
  // An empty caption also leaves the old caption, after the offsets have been read.
  if (!caption[0]) return;
  SjisCopy(button->m_szCaption, sizeof button->m_szCaption, caption);
  button->m_nCaptionDx = static_cast<int16_t>(dx);
  button->m_nCaptionDy = static_cast<int16_t>(dy);
}

void CmdBtnReset() {
  if (!IsInt(0)) return BadArgument(u8"btnresetコマンドに不正な値が渡されました。");
  const int32_t index = ArgInt(0);
  // Only a reset of every button clears the right-click value; resetting one button keeps it.
  if (ForButtons(index, "btnreset", Hide) && index == kEvery) g_nCancelButton = -1;
}

void CmdBtnOn() {
  // Only a button with a picture name is shown; a hidden one stays hidden.
  ForButtons(ArgAsInt(0), "btnon", [](CButton* b) {
    if (b->m_szName[0]) b->m_nCel = 0;
  });
}

void CmdBtnOff() {
  const int32_t index = ArgAsInt(0);
  // The index is checked before the redraw, so a bad index redraws nothing and the later
  // ForButtons check never fails.
  if (index != kEvery && !ButtonAt(index)) return ShowBadIndex("btnoff", IndexKind::kButton);
  RedrawSpritesOverButtons();
  ForButtons(index, "btnoff", Hide);
}

void CmdBtnEnable() {
  // Only an argument of 0 starts the wait. A nonzero skip state becomes 1.
  if (ArgAsInt(0) != 0) return;
  g_nPending = PND_BTNWAIT;
  if (g_nSkipState != 0) g_nSkipState = 1;
}

// Clears whatever is pending, not only a button wait.
void CmdBtnDisable() { g_nPending = 0; }

// Kept as given; a reset of every button sets it back to -1.
void CmdRbtn() { g_nCancelButton = ArgAsInt(0); }

void RegisterButtonCommands() {
  g_apfnCommand[CMD_BTN] = CmdBtn;
  g_apfnCommand[CMD_BTNSET] = CmdBtnSet;
  g_apfnCommand[CMD_BTNRESET] = CmdBtnReset;
  g_apfnCommand[CMD_BTNON] = CmdBtnOn;
  g_apfnCommand[CMD_BTNOFF] = CmdBtnOff;
  g_apfnCommand[CMD_BTNENABLE] = CmdBtnEnable;
  g_apfnCommand[CMD_BTNDISABLE] = CmdBtnDisable;
  g_apfnCommand[CMD_RBTN] = CmdRbtn;
}
