// The game's own yes/no question: a dialog picture with a yes and a no
// button over the darkened picture, opened with a spoken question. Kinds as
// MSGBOX_* number them: 0 quick load, 1 quit, 2 back to title, 3 reset the
// settings. Over a playing movie the movie holds and its frame is the
// backdrop.
#pragma once
#include <cstdint>

#include "graphics/picture/buffer.h"
#include "screens/control_row.h"
#include "screens/mode_font.h"
#include "screens/prog_mode.h"

class IMoviePause;

// 0 the dialog frame, 1 yes, 2 no.
extern const ControlRow g_YesNoButtons[3];

class CMsgMode : public IProgMode {
 public:
  // 1 yes, 2 no, -1 when it could not start or the window closed. `movie`:
  // the player a question over a movie holds, or null.
  int Execute(const ModeContext& ctx, int kind, IMoviePause* movie);

  void Init() override;
  void Update() override;
  void OnDecide() override;
  void OnCancel() override;
  void OnUp() override;
  void OnDown() override;
  void OnLeft() override;
  void OnRight() override;

  // The clip on effect slot 0, unless Ctrl is held, the box has ended or the
  // name is "nonfile".
  void PlayVoice(const char* name);

  static constexpr int kNoButton = 0xFF;

 private:
  void DrawDialog();
  void FadeIn();
  void FadeOut();
  void DrawButton(int button, bool pressed);
  // After an answer: until the box's own clip has been silent for 100 ms,
  // or the player cuts it short.
  void WaitForVoice();
  bool OwnVoicePlaying() const;
  void MoveToButton(int button);
  void OnArrow(uint32_t code, int fromNone, int fromYes, int fromNo);

  CBuffer m_Shown;         // the view on the shown picture
  CBuffer m_Secondary;     // the shown picture as the question found it
  CBuffer m_SecondaryTmp;  // the same, given back after a movie
  CBuffer m_BackDib;       // the backdrop with the dialog on it
  CBuffer m_BackSurface;   // the backdrop without it
  CBuffer m_YesNo;         // the dialog's parts
  IMoviePause* m_pOwner = nullptr;
  int m_nHover = kNoButton;
  int m_nPrevHover = kNoButton;
  CModeFont m_Font;
  int32_t m_nKind = 0;
  int32_t m_nSpeaker = 0;
  bool m_bOwnVoice = false;  // a clip of this box went to effect slot 0
  uint32_t m_nVoiceGen = 0;  // and which play it was
  bool m_bOverAvi = false;   // asked over an AVI, which it held and hid
};
