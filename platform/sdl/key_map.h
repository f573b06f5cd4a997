// The keyboard as the engine sees it: SDL scancodes mapped to the DirectInput
// scan codes of the key state and to the virtual-key codes of key messages.
#pragma once
#include <cstdint>
#include <span>

namespace plat {

struct KeyMapping {
  int scancode;  // SDL_Scancode
  uint8_t dik;   // DirectInput scan code
  uint8_t vk;    // virtual-key code (the generic VK_SHIFT etc. for modifiers)
};

// One row per physical key of a full standard keyboard (Japanese keys included).
std::span<const KeyMapping> KeyMappings();

// 0 for keys the engine has no code for.
uint8_t DikFromScancode(int scancode);
uint8_t VkFromScancode(int scancode);

}  // namespace plat
