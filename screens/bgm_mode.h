// The music room: sixteen track buttons ("bgm01" to "bgm16") played on the
// music channel once, one after the other, or repeated; a stop and a back
// button. Entering fades the game picture and its music out together, and
// the music the scene played (the "bgm" variable) starts again, looping,
// when the room is left.
#pragma once
#include <cstdint>

#include "graphics/picture/buffer.h"
#include "screens/control_row.h"
#include "screens/mode_font.h"
#include "screens/prog_mode.h"

// Rows 0 continuous, 1 repeat, 2 stop, 3 back (parts in "bgmm_cp.abm"),
// 4 to 19 the tracks (in "bgmm000.abm").
extern const ControlRow g_BgmButtons[20];
extern const char* const g_BgmTrackNames[16];

class CBGMMode : public IProgMode {
 public:
  static constexpr int kNone = 0xFF;
  enum : int { kContinuous = 0, kRepeat = 1, kStop = 2, kBack = 3, kFirstTrack = 4, kButtons = 20 };
  enum : int { kSingle = 0, kContinuousPlay = 1, kRepeatPlay = 2 };

  // The shown picture, the core's back buffer and the clean screen. 0, or
  // -1 when it could not start, a picture could not be loaded or the window
  // closed.
  int Execute(const ModeContext& ctx);

  void Init() override;
  void Update() override;
  void OnDecide() override;
  void OnCancel() override;
  void OnUp() override;
  void OnDown() override;
  void OnLeft() override;
  void OnRight() override;

  int HitTest() const;
  void DrawButton(int button, bool pressed);
  void DrawAllButtons();

  int32_t m_nHover = kNone;
  int32_t m_nPrevHover = kNone;
  int32_t m_nTrack = kNone;
  char m_szSceneMusic[264] = {};
  int32_t m_nPlayMode = kSingle;
  int32_t m_bTrackPlaying = 0;

 private:
  int PlayTrack(int track);
  void ToggleMode(int mode);
  void StopTrack();
  void Leave();
  void FadeOutGame();
  void DrawRoom();
  void FadeOutRoom();
  void FadeInGame();
  void OnArrow(uint32_t code);

  CBuffer m_Shown;
  CBuffer m_BackBuffer;
  CBuffer m_Clean;
  CBuffer m_Back;     // "Back Surface"
  CBuffer m_Chip;     // "Chip Surface"
  CBuffer m_Tracks;   // "BGMボタン Surface"
  CBuffer m_Backup;   // "Backup Surface"
  CModeFont m_Font;
};

// The "bgm" variable as the room remembers it: a text that is not empty, or
// an integer above 1 in decimal; else empty.
void GetBgmVarText(char* buffer, size_t size);
