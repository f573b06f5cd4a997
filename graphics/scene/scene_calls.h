// What the scene drawing and the effect runners need of the message system
// above them: its settings, the script's wait, and the message layer drawn
// over the scene. The message system fills g_SceneCalls in when it starts;
// until then (and in tests that leave an entry empty) each call below does
// nothing and answers as a game without windows would.
#pragma once
#include <cstdint>

#include "graphics/gdi_types.h"

struct CSceneCalls {
  // Settings and state.
  const int* pWindowOpacity = nullptr;  // percent, for layer class 2
  const int* pEffectsOff = nullptr;     // 1: transitions finish at once
  const COLORREF* pTextColour = nullptr;    // button captions
  const COLORREF* pShadowColour = nullptr;  // colour in bits 0-23, offset in 24-31
  int (*IsSkipping)() = nullptr;        // skip state 4 or 8
  int (*IsBacklogOpen)() = nullptr;     // the wait is exactly the backlog view
  int (*IsWindowShown)() = nullptr;     // the current message window is shown (state 1)
  // A finished effect: the wait released (the backlog view stays), saving and
  // loading enabled again, the next frame pass idle.
  void (*FinishEffect)() = nullptr;
  // The message layer on the front screen after a per-tick redraw (the
  // backlog view or the page typed so far), and after a cut (the page).
  void (*RestoreMessageLayer)() = nullptr;
  void (*RedrawMessagePage)() = nullptr;
  // The page clear of effect codes 1 and 2: the window emptied and put on
  // the window, the effect popped, the wait released.
  void (*PageClear)(int code) = nullptr;
  // The end of the cross-fade after a load: the saved wait state and prompt
  // flag back, the page or the choices shown again, the effect popped.
  void (*FinishLoadFade)(int32_t pending, int32_t noPromptEnd) = nullptr;
  // A button redrawn in place: under the open backlog view the rectangle is
  // darkened by the backlog window's colour (and its frame drawn); else the
  // shown window's part under the button is restored.
  void (*DarkenForBacklog)(int x, int y, int w, int h, uint8_t* destination) = nullptr;
  void (*RedrawWindowRect)(int x, int y, int w, int h, uint8_t* destination) = nullptr;
  // A digest of what the message layer is drawn from besides the screens:
  // the tick's redraw is held to what moved only while it stays the same.
  // False when the layer's next restore would do more than draw.
  bool (*MessageLayerDigest)(uint64_t* digest) = nullptr;
};

extern CSceneCalls g_SceneCalls;

inline int SceneWindowOpacity() { return g_SceneCalls.pWindowOpacity ? *g_SceneCalls.pWindowOpacity : 100; }
inline int SceneEffectsOff() { return g_SceneCalls.pEffectsOff ? *g_SceneCalls.pEffectsOff : 0; }
inline COLORREF SceneTextColour() { return g_SceneCalls.pTextColour ? *g_SceneCalls.pTextColour : 0xFFFFFF; }
inline COLORREF SceneShadowColour() { return g_SceneCalls.pShadowColour ? *g_SceneCalls.pShadowColour : 0; }
inline int SceneSkipping() { return g_SceneCalls.IsSkipping ? g_SceneCalls.IsSkipping() : 0; }
inline int SceneBacklogOpen() { return g_SceneCalls.IsBacklogOpen ? g_SceneCalls.IsBacklogOpen() : 0; }
inline int SceneWindowShown() { return g_SceneCalls.IsWindowShown ? g_SceneCalls.IsWindowShown() : 0; }
inline void SceneFinishEffect() { if (g_SceneCalls.FinishEffect) g_SceneCalls.FinishEffect(); }
inline void SceneRestoreMessageLayer() { if (g_SceneCalls.RestoreMessageLayer) g_SceneCalls.RestoreMessageLayer(); }
inline void SceneRedrawMessagePage() { if (g_SceneCalls.RedrawMessagePage) g_SceneCalls.RedrawMessagePage(); }
inline void ScenePageClear(int code) { if (g_SceneCalls.PageClear) g_SceneCalls.PageClear(code); }
inline void SceneFinishLoadFade(int32_t pending, int32_t noPromptEnd) {
  if (g_SceneCalls.FinishLoadFade) g_SceneCalls.FinishLoadFade(pending, noPromptEnd);
}
