// The start-up logo: faded in from black, one of six short clips said, held
// until the clip has ended and a second more has passed, faded out to black.
// Its runner attaches it; it leaves the picture black for the game to draw
// on, and its fades ignore the effects setting.
#pragma once

#include "graphics/picture/buffer.h"
#include "screens/mode_font.h"
#include "screens/prog_mode.h"

class CBlandLogo : public IProgMode {
 public:
  // The shown picture first, the kept one (the core's back buffer) second.
  // 0, or -1 when the logo could not be made or loaded or the window closed.
  int Execute(const ModeContext& ctx);

  void Init() override;
  void Update() override;
  void OnDecide() override;
  void OnCtrl() override;

 private:
  void FadeIn();
  void Hold();
  void FadeOut();

  CBuffer m_Shown;
  CBuffer m_Kept;
  CBuffer m_Logo;
  CModeFont m_Font;
};
