// The ending list: which of the game's five endings the player has reached,
// one row each with its title or "　Unknown", under a heading. An ending is
// reached when its global variable ("end01" to "end05") holds the integer
// 1. Decide or cancel leaves it.
#pragma once

#include "graphics/picture/buffer.h"
#include "screens/control_row.h"
#include "screens/mode_font.h"
#include "screens/prog_mode.h"

// Rows 0 to 4 the endings, 5 the heading; only the rectangles are used.
extern const ControlRow g_EndingRows[6];

class CEndMode : public IProgMode {
 public:
  // The shown picture first, the core's back buffer second. 0, or -1 when it
  // could not start, its background is missing or the window closed.
  int Execute(const ModeContext& ctx);

  void Init() override;
  void OnDecide() override;
  void OnCancel() override;

  // The background and the six rows, the flags read now.
  void DrawList(CBuffer* target);

 private:
  void Leave(uint32_t code);
  void FadeOutGame();
  void ShowList();
  void FadeOutList();
  void FadeInGame();

  CBuffer m_Shown;
  CBuffer m_Kept;  // the game picture as the list found it
  CBuffer m_BackDib;
  CBuffer m_BackSurface;
  CModeFont m_Font;
};
