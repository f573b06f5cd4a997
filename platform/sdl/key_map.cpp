/*
 * Maps SDL scancodes to the two codes the engine reads: a DirectInput scan code for the key state
 * and a virtual-key code for key messages. kKeys is the single list of rows. Tables spreads it
 * into two arrays indexed by scancode the first time either lookup runs, and DikFromScancode and
 * VkFromScancode check the range and index those arrays. KeyMappings hands out the rows themselves
 * for code that walks every key.
 */
#include "platform/sdl/key_map.h"

#include <SDL.h>

#include <array>

namespace plat {

namespace {

// Virtual-key codes of the keys that have no printable name.
enum : uint8_t {
  // With a uint8_t base, each constant fits KeyMapping::vk in the braced rows without a cast.
  // Letter and digit rows use the uppercase character itself, as Windows virtual-key codes do.
  kVkBack = 0x08, kVkTab = 0x09, kVkReturn = 0x0D, kVkShift = 0x10, kVkControl = 0x11,
  kVkMenu = 0x12, kVkPause = 0x13, kVkCapital = 0x14, kVkKana = 0x15, kVkKanji = 0x19,
  kVkEscape = 0x1B, kVkConvert = 0x1C, kVkNonConvert = 0x1D, kVkSpace = 0x20,
  kVkPrior = 0x21, kVkNext = 0x22, kVkEnd = 0x23, kVkHome = 0x24, kVkLeft = 0x25,
  kVkUp = 0x26, kVkRight = 0x27, kVkDown = 0x28, kVkSnapshot = 0x2C, kVkInsert = 0x2D,
  kVkDelete = 0x2E, kVkLWin = 0x5B, kVkRWin = 0x5C, kVkApps = 0x5D, kVkSleep = 0x5F,
  kVkNumpad0 = 0x60, kVkMultiply = 0x6A, kVkAdd = 0x6B, kVkSubtract = 0x6D,
  kVkDecimal = 0x6E, kVkDivide = 0x6F, kVkF1 = 0x70, kVkNumLock = 0x90, kVkScroll = 0x91,
  kVkVolumeMute = 0xAD, kVkVolumeDown = 0xAE, kVkVolumeUp = 0xAF, kVkNextTrack = 0xB0,
  kVkPrevTrack = 0xB1, kVkMediaStop = 0xB2, kVkPlayPause = 0xB3, kVkOem1 = 0xBA,
  kVkOemPlus = 0xBB, kVkOemComma = 0xBC, kVkOemMinus = 0xBD, kVkOemPeriod = 0xBE,
  kVkOem2 = 0xBF, kVkOem3 = 0xC0, kVkOem4 = 0xDB, kVkOem5 = 0xDC, kVkOem6 = 0xDD,
  kVkOem7 = 0xDE, kVkOem102 = 0xE2,
};

// F(1) is kVkF1, and F(n) is the key n - 1 places after it, so F(15) is kVkF1 + 14; the sum is
// done in int and narrowed back.
constexpr uint8_t F(int n) { return static_cast<uint8_t>(kVkF1 + n - 1); }
// Counted from 0: Np(0) is kVkNumpad0 and Np(7) is seven places after it, matching the keypad
// digit.
constexpr uint8_t Np(int n) { return static_cast<uint8_t>(kVkNumpad0 + n); }

// Keys behind an 0xE0 prefix have the scan code | 0x80, as DirectInput numbers them.
constexpr KeyMapping kKeys[] = {
    {SDL_SCANCODE_ESCAPE, 0x01, kVkEscape},
    {SDL_SCANCODE_1, 0x02, '1'}, {SDL_SCANCODE_2, 0x03, '2'}, {SDL_SCANCODE_3, 0x04, '3'},
    {SDL_SCANCODE_4, 0x05, '4'}, {SDL_SCANCODE_5, 0x06, '5'}, {SDL_SCANCODE_6, 0x07, '6'},
    {SDL_SCANCODE_7, 0x08, '7'}, {SDL_SCANCODE_8, 0x09, '8'}, {SDL_SCANCODE_9, 0x0A, '9'},
    {SDL_SCANCODE_0, 0x0B, '0'},
    {SDL_SCANCODE_MINUS, 0x0C, kVkOemMinus},
    {SDL_SCANCODE_EQUALS, 0x0D, kVkOemPlus},
    {SDL_SCANCODE_BACKSPACE, 0x0E, kVkBack},
    {SDL_SCANCODE_TAB, 0x0F, kVkTab},
    {SDL_SCANCODE_Q, 0x10, 'Q'}, {SDL_SCANCODE_W, 0x11, 'W'}, {SDL_SCANCODE_E, 0x12, 'E'},
    {SDL_SCANCODE_R, 0x13, 'R'}, {SDL_SCANCODE_T, 0x14, 'T'}, {SDL_SCANCODE_Y, 0x15, 'Y'},
    {SDL_SCANCODE_U, 0x16, 'U'}, {SDL_SCANCODE_I, 0x17, 'I'}, {SDL_SCANCODE_O, 0x18, 'O'},
    {SDL_SCANCODE_P, 0x19, 'P'},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A, kVkOem4},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B, kVkOem6},
    {SDL_SCANCODE_RETURN, 0x1C, kVkReturn},
    {SDL_SCANCODE_LCTRL, 0x1D, kVkControl},
    {SDL_SCANCODE_A, 0x1E, 'A'}, {SDL_SCANCODE_S, 0x1F, 'S'}, {SDL_SCANCODE_D, 0x20, 'D'},
    {SDL_SCANCODE_F, 0x21, 'F'}, {SDL_SCANCODE_G, 0x22, 'G'}, {SDL_SCANCODE_H, 0x23, 'H'},
    {SDL_SCANCODE_J, 0x24, 'J'}, {SDL_SCANCODE_K, 0x25, 'K'}, {SDL_SCANCODE_L, 0x26, 'L'},
    {SDL_SCANCODE_SEMICOLON, 0x27, kVkOem1},
    {SDL_SCANCODE_APOSTROPHE, 0x28, kVkOem7},
    {SDL_SCANCODE_GRAVE, 0x29, kVkOem3},
    {SDL_SCANCODE_LSHIFT, 0x2A, kVkShift},
    {SDL_SCANCODE_BACKSLASH, 0x2B, kVkOem5},
    {SDL_SCANCODE_Z, 0x2C, 'Z'}, {SDL_SCANCODE_X, 0x2D, 'X'}, {SDL_SCANCODE_C, 0x2E, 'C'},
    {SDL_SCANCODE_V, 0x2F, 'V'}, {SDL_SCANCODE_B, 0x30, 'B'}, {SDL_SCANCODE_N, 0x31, 'N'},
    {SDL_SCANCODE_M, 0x32, 'M'},
    {SDL_SCANCODE_COMMA, 0x33, kVkOemComma},
    {SDL_SCANCODE_PERIOD, 0x34, kVkOemPeriod},
    {SDL_SCANCODE_SLASH, 0x35, kVkOem2},
    {SDL_SCANCODE_RSHIFT, 0x36, kVkShift},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37, kVkMultiply},
    {SDL_SCANCODE_LALT, 0x38, kVkMenu},
    {SDL_SCANCODE_SPACE, 0x39, kVkSpace},
    {SDL_SCANCODE_CAPSLOCK, 0x3A, kVkCapital},
    {SDL_SCANCODE_F1, 0x3B, F(1)}, {SDL_SCANCODE_F2, 0x3C, F(2)}, {SDL_SCANCODE_F3, 0x3D, F(3)},
    {SDL_SCANCODE_F4, 0x3E, F(4)}, {SDL_SCANCODE_F5, 0x3F, F(5)}, {SDL_SCANCODE_F6, 0x40, F(6)},
    {SDL_SCANCODE_F7, 0x41, F(7)}, {SDL_SCANCODE_F8, 0x42, F(8)}, {SDL_SCANCODE_F9, 0x43, F(9)},
    {SDL_SCANCODE_F10, 0x44, F(10)},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45, kVkNumLock},
    {SDL_SCANCODE_SCROLLLOCK, 0x46, kVkScroll},
    {SDL_SCANCODE_KP_7, 0x47, Np(7)}, {SDL_SCANCODE_KP_8, 0x48, Np(8)},
    {SDL_SCANCODE_KP_9, 0x49, Np(9)},
    {SDL_SCANCODE_KP_MINUS, 0x4A, kVkSubtract},
    {SDL_SCANCODE_KP_4, 0x4B, Np(4)}, {SDL_SCANCODE_KP_5, 0x4C, Np(5)},
    {SDL_SCANCODE_KP_6, 0x4D, Np(6)},
    {SDL_SCANCODE_KP_PLUS, 0x4E, kVkAdd},
    {SDL_SCANCODE_KP_1, 0x4F, Np(1)}, {SDL_SCANCODE_KP_2, 0x50, Np(2)},
    {SDL_SCANCODE_KP_3, 0x51, Np(3)}, {SDL_SCANCODE_KP_0, 0x52, Np(0)},
    {SDL_SCANCODE_KP_PERIOD, 0x53, kVkDecimal},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56, kVkOem102},
    {SDL_SCANCODE_F11, 0x57, F(11)}, {SDL_SCANCODE_F12, 0x58, F(12)},
    {SDL_SCANCODE_F13, 0x64, F(13)}, {SDL_SCANCODE_F14, 0x65, F(14)},
    {SDL_SCANCODE_F15, 0x66, F(15)},
    {SDL_SCANCODE_INTERNATIONAL2, 0x70, kVkKana},        // katakana/hiragana
    {SDL_SCANCODE_INTERNATIONAL1, 0x73, kVkOem102},      // ro
    {SDL_SCANCODE_INTERNATIONAL4, 0x79, kVkConvert},     // henkan
    {SDL_SCANCODE_INTERNATIONAL5, 0x7B, kVkNonConvert},  // muhenkan
    {SDL_SCANCODE_INTERNATIONAL3, 0x7D, kVkOem5},        // yen
    {SDL_SCANCODE_KP_EQUALS, 0x8D, kVkOemPlus},
    {SDL_SCANCODE_AUDIOPREV, 0x90, kVkPrevTrack},
    {SDL_SCANCODE_LANG5, 0x94, kVkKanji},                // zenkaku/hankaku
    {SDL_SCANCODE_AUDIONEXT, 0x99, kVkNextTrack},
    {SDL_SCANCODE_KP_ENTER, 0x9C, kVkReturn},
    {SDL_SCANCODE_RCTRL, 0x9D, kVkControl},
    {SDL_SCANCODE_MUTE, 0xA0, kVkVolumeMute},
    {SDL_SCANCODE_AUDIOPLAY, 0xA2, kVkPlayPause},
    {SDL_SCANCODE_AUDIOSTOP, 0xA4, kVkMediaStop},
    {SDL_SCANCODE_VOLUMEDOWN, 0xAE, kVkVolumeDown},
    {SDL_SCANCODE_VOLUMEUP, 0xB0, kVkVolumeUp},
    {SDL_SCANCODE_KP_COMMA, 0xB3, kVkOemComma},
    {SDL_SCANCODE_KP_DIVIDE, 0xB5, kVkDivide},
    {SDL_SCANCODE_PRINTSCREEN, 0xB7, kVkSnapshot},
    {SDL_SCANCODE_RALT, 0xB8, kVkMenu},
    {SDL_SCANCODE_PAUSE, 0xC5, kVkPause},
    {SDL_SCANCODE_HOME, 0xC7, kVkHome},
    {SDL_SCANCODE_UP, 0xC8, kVkUp},
    {SDL_SCANCODE_PAGEUP, 0xC9, kVkPrior},
    {SDL_SCANCODE_LEFT, 0xCB, kVkLeft},
    {SDL_SCANCODE_RIGHT, 0xCD, kVkRight},
    {SDL_SCANCODE_END, 0xCF, kVkEnd},
    {SDL_SCANCODE_DOWN, 0xD0, kVkDown},
    {SDL_SCANCODE_PAGEDOWN, 0xD1, kVkNext},
    {SDL_SCANCODE_INSERT, 0xD2, kVkInsert},
    {SDL_SCANCODE_DELETE, 0xD3, kVkDelete},
    {SDL_SCANCODE_LGUI, 0xDB, kVkLWin},
    {SDL_SCANCODE_RGUI, 0xDC, kVkRWin},
    {SDL_SCANCODE_APPLICATION, 0xDD, kVkApps},
    {SDL_SCANCODE_SLEEP, 0xDF, kVkSleep},
};

// Both arrays are indexed by SDL scancode, so a lookup is one index after the range check rather
// than a search of kKeys.
struct Tables {
  // Value-initialized with {}, so every scancode without a row in kKeys reads 0, the no-code
  // answer the header promises.
  std::array<uint8_t, SDL_NUM_SCANCODES> dik{};
  std::array<uint8_t, SDL_NUM_SCANCODES> vk{};
  Tables() {
    // If two rows named the same scancode, the later one would win. Rows may share a vk while
    // their dik values differ: both Shift keys give kVkShift, and both Enter keys give kVkReturn.
    for (const KeyMapping& k : kKeys) {
      dik[k.scancode] = k.dik;
      vk[k.scancode] = k.vk;
    }
  }
};

// A function-local static: it is built on the first lookup, once, under C++'s thread-safe
// initialization, whatever order other statics start in.
const Tables& GetTables() {
  static const Tables tables;
  return tables;
}

}  // namespace

// The span views the static array itself, so it stays valid for the life of the program; rows come
// in table order, not sorted by any code.
std::span<const KeyMapping> KeyMappings() { return kKeys; }

uint8_t DikFromScancode(int scancode) {
  // SDL scancodes run from 0 up to below SDL_NUM_SCANCODES; any other int gets 0 instead of a read
  // outside the array.
  if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return 0;
  return GetTables().dik[scancode];
}

// Same check as DikFromScancode; the two share one Tables, so the first call of either builds both
// arrays.
uint8_t VkFromScancode(int scancode) {
  if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return 0;
  return GetTables().vk[scancode];
}

}  // namespace plat
