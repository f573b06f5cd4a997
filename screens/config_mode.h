// The settings screen: two pages of radio buttons, switches and sliders over
// a background. Every change reaches the live settings at once, except the
// face of the text, which is taken when the screen is left. A reset to the
// factory values asks first with the game's own yes/no box.
#pragma once
#include <cstdint>

#include "graphics/picture/buffer.h"
#include "scenario/saved/settings.h"
#include "screens/control_row.h"
#include "screens/mode_font.h"
#include "screens/msg_mode.h"
#include "screens/prog_mode.h"

class CDirectShow;

constexpr int kConfigItemCount = 51;
// 0 reset, 1 and 2 the page tabs, 3 back; 4 to 22 page 0, 23 to 50 page 1.
extern const ControlRow g_ConfigItems[kConfigItemCount];

class CConfigMode : public IProgMode {
 public:
  // Writes the factory values into g_DefaultConfig.
  CConfigMode();

  // The shown picture, the kept one (the core's back buffer) and the clean
  // screen. 0, or -1 when it could not start, a picture is missing or the
  // window closed.
  int Execute(const ModeContext& ctx);
  // The reset question: 1 yes, 2 no (at once while it is already open), -1
  // when the box could not start.
  int AskResetDialog();

  void Init() override;
  void Update() override;
  void OnDecide() override;
  void OnCancel() override;
  void OnUp() override;
  void OnDown() override;
  void OnLeft() override;
  void OnRight() override;

  // The music level's slider and the music switch reach the movie's sound here.
  CDirectShow* m_pMoviePlayer = nullptr;

  static constexpr int kNone = 0xFF;

 private:
  // The live settings into the working record, out-of-range values clamped.
  void LoadCurrentSettings();
  bool DrawPage();
  void RedrawAll();
  // Draws one control; a press applies it.
  void DrawControl(int item, bool pressed);
  void DrawRadioGroup(int item, bool pressed);
  void DrawSlider(int item, bool pressed);
  void DrawSwitch(int item, bool pressed);
  void DrawFaceName();
  void StepFace(int step);
  void ApplySlider(int item, int value);
  void ApplySwitch(int item, int off);
  // The knob under the cursor's x, drawn and applied.
  void DragSlider();
  void HoldDecide();
  bool OnPage(int item) const;
  int HitItem(int x, int y) const;
  int HitTrack(int x, int y) const;
  void ResetToDefaults();
  void SyncSpeakerControls();
  void ApplyFace();

  CBuffer m_Shown;
  CBuffer m_Kept;
  CBuffer m_Clean;
  CBuffer m_Back;
  CBuffer m_Chip;
  ControlRow m_Items[kConfigItemCount];
  int m_nHover = kNone;
  int m_nPrevHover = kNone;
  int m_nPage = 0;
  CModeFont m_Font;
  int m_nFaceIndex = -1;
  ConfigRecord m_Work{};
  CMsgMode m_MsgMode;
  bool m_bAsking = false;     // the reset question is open
  bool m_bFaceReset = false;  // the working face is the reset's
};
