#include "screens/msg_mode.h"

#include <algorithm>
#include <cstring>

#include "frame/app_frame.h"
#include "frame/key_manager.h"
#include "graphics/picture/blit.h"
#include "graphics/screen/screen_coords.h"
#include "graphics/screen/virtual_screen.h"
#include "platform/random.h"
#include "scenario/core_calls.h"
#include "screens/mode_fades.h"
#include "screens/mode_pictures.h"
#include "screens/mode_voice.h"
#include "screens/movie_pause.h"
#include "sound/avi_play.h"

const ControlRow g_YesNoButtons[3] = {
    {336, 208, 352, 192, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {352, 326, 152, 56, 0, 192, 0, 248, 0, 304, 0, 304, 0, 0},
    {520, 326, 152, 56, 152, 192, 152, 248, 152, 304, 152, 304, 0, 0},
};

namespace {

constexpr int kFrame = 0, kYes = 1, kNo = 2;
constexpr int kPartsWidth = 352, kPartsHeight = 360;
constexpr FadeSteps kDialogFade{64, 64, 3};
constexpr uint32_t kVoiceQuietMs = 100;

constexpr const char* kPartsPictures[4] = {"qload_yn.abm", "end_yn.abm", "title_yn.abm", "cfini_yn.abm"};

// Speaker rows by columns: the quick-load question, the farewell after yes
// to quitting, the back-to-title question, and the reset question (no clip).
constexpr const char* kDialogVoices[6][4] = {
    {"aa3430", "aa3426", "aa3427", "nonfile"}, {"ab3501", "ab3497", "ab3498", "nonfile"},
    {"ac3024", "ac3020", "ac3021", "nonfile"}, {"ba1812", "ba1808", "ba1809", "nonfile"},
    {"bb1004", "bb1000", "bb1001", "nonfile"}, {"bc0719", "bc0715", "bc0716", "nonfile"},
};
constexpr int kFarewellColumn = 1;

POINT Centre(int button) {
  const ControlRow& r = g_YesNoButtons[button];
  return POINT{r.x + r.w / 2, r.y + r.h / 2};
}

}  // namespace

int CMsgMode::Execute(const ModeContext& ctx, int kind, IMoviePause* movie) {
  if (m_bCloseRequested) return kModeNotRun;
  Attach(ctx);
  m_pOwner = movie;
  m_nKind = std::clamp(kind, 0, 3);
  plat::SeedRandom(AppFrame().Now());
  m_nSpeaker = plat::NextRandom() % 6;
  m_bOwnVoice = false;

  MakeView(m_ScreenDesc, &m_Shown);
  CWorkPictures copies(m_hMainWnd);
  CWorkPictures work(m_hMainWnd);
  if (!copies.Create(&m_Secondary, kVsWidth, kVsHeight, "m_SecondaryDIB")) return kModeNotRun;
  CopyWhole(m_Shown, &m_Secondary);
  if (!work.Create(&m_BackDib, kVsWidth, kVsHeight, "Back DIB") ||
      !copies.Create(&m_SecondaryTmp, kVsWidth, kVsHeight, "m_SecondaryDIB_tmp DIB") ||
      !work.Create(&m_BackSurface, kVsWidth, kVsHeight, "Back Surface") ||
      !work.Create(&m_YesNo, kPartsWidth, kPartsHeight, "YesNo Surface"))
    return kModeNotRun;

  CInStepPause inStep;
  m_Font.Select(m_ScreenDesc.hDC, RendererFontWith(u8"ＭＳ ゴシック", 18));
  Run();
  if (m_pOwner) m_pOwner->ResumeMovie();
  StopDialogVoice();
  m_Font.Restore();
  work.Release();
  // The movie draws itself on the window; the picture gets back what lay
  // under its frame, and the window the game picture around the movie.
  if (m_pOwner && m_pOwner->IsMoviePlaying()) {
    CopyWhole(m_SecondaryTmp, &m_Shown);
    m_pOwner->PaintAroundMovie();
  } else if (m_bOverAvi) {
    // The AVI covers the window again, on the frame the picture shows now;
    // the game picture goes back under it, where the mode puts it. When the
    // game ends (yes to quitting, or a quit confirmed over this question)
    // it stays held and silent to the end.
    AviHideOverlay(false);
    StandPictureWhereTheAviStood(false);
    CopyWhole(m_SecondaryTmp, &m_Shown);
    PaintWhole();
    const bool gameEnds = m_bCloseRequested || (m_nKind == MSGBOX_QUIT && m_nResult == 1);
    if (!gameEnds) AviHold(false);
  }
  m_bOverAvi = false;
  return m_nResult;
}

void CMsgMode::Init() {
  m_nHover = m_nPrevHover = kNoButton;
  m_bRunning = 1;
  m_nResult = 0;
  if (m_pOwner && m_pOwner->IsMoviePlaying()) {
    m_pOwner->PauseMovie();
    m_pOwner->CopyMovieFrame(&m_BackDib);
    CopyWhole(m_Shown, &m_SecondaryTmp);
    CopyWhole(m_BackDib, &m_Secondary);
  } else if (AviCovers()) {
    // Asked over an AVI: its frame is the backdrop, and the picture with the
    // question stands where the AVI stood, over the whole client area. A
    // question over this one finds the AVI hidden and asks over this.
    m_bOverAvi = true;
    AviHold(true);
    AviCopyFrame(m_BackDib.Pixel(0, 0), static_cast<int>(m_BackDib.m_nStride));
    CopyWhole(m_Shown, &m_SecondaryTmp);
    CopyWhole(m_BackDib, &m_Secondary);
    CopyWhole(m_BackDib, &m_Shown);
    StandPictureWhereTheAviStood(true);
    PaintWhole();
    AviHideOverlay(true);
  } else {
    BltTintCopy(&m_BackDib, 0, 0, kVsWidth, kVsHeight, &m_Secondary, 0, 0, 0, 128);
    CopyWhole(m_Secondary, &m_SecondaryTmp);
  }
  CopyWhole(m_BackDib, &m_BackSurface);
  if (!LoadAbmToBuffer(kPartsPictures[m_nKind], &m_YesNo)) {
    m_nResult = kModeNotRun;
    m_bRunning = 0;
    return;
  }
  if (m_nKind != MSGBOX_QUIT) PlayVoice(kDialogVoices[m_nSpeaker][m_nKind]);
  FadeIn();
  MoveCursorSmooth(Centre(kYes));
}

void CMsgMode::PlayVoice(const char* name) {
  if (IsDown(KEY_CTRL) || !m_bRunning || std::strcmp(name, "nonfile") == 0) return;
  PlayScreenVoice(name);
  m_bOwnVoice = IsSeSlotPlaying() != 0;
  m_nVoiceGen = SeSlotGeneration();
}

bool CMsgMode::OwnVoicePlaying() const {
  return m_bOwnVoice && IsSeSlotPlaying() && SeSlotGeneration() == m_nVoiceGen;
}

void CMsgMode::DrawDialog() {
  CopyWhole(m_BackSurface, &m_BackDib);
  for (const ControlRow& row : g_YesNoButtons) BlendControlLook(row, ControlLook::kNormal, m_YesNo, &m_BackDib);
}

void CMsgMode::FadeIn() {
  DrawDialog();
  const bool going = RunFadeSteps(this, kDialogFade, 0, [this](int a) {
    CrossBlend(m_BackDib, m_Secondary, BlendOf(m_pBlendTable, a), &m_Shown);
  });
  if (!going) return;
  CopyWhole(m_BackDib, &m_Shown);
  PaintWhole();
}

void CMsgMode::FadeOut() {
  CopyWhole(m_Shown, &m_BackDib);
  const bool going = RunFadeSteps(this, kDialogFade, 0, [this](int a) {
    CrossBlend(m_Secondary, m_BackDib, BlendOf(m_pBlendTable, a), &m_Shown);
  });
  if (!going) return;
  CopyWhole(m_Secondary, &m_Shown);
  PaintWhole();
}

void CMsgMode::DrawButton(int button, bool pressed) {
  if (button != kYes && button != kNo) return;
  const ControlRow& row = g_YesNoButtons[button];
  const ControlRow& frame = g_YesNoButtons[kFrame];
  RestoreControl(row, m_BackSurface, &m_Shown);
  AlphaBlit(&m_Shown, row.x, row.y, row.w, row.h, &m_YesNo, row.x - frame.x, row.y - frame.y);
  const ControlLook look =
      button != m_nHover ? ControlLook::kNormal : pressed ? ControlLook::kPressed : ControlLook::kHover;
  BlendControlLook(row, look, m_YesNo, &m_Shown);
}

void CMsgMode::Update() {
  const int hit = HitControls(g_YesNoButtons, kYes, 2, m_ptMouse.x, m_ptMouse.y);
  m_nHover = hit < 0 ? kNoButton : hit;
  if (m_nHover == m_nPrevHover) return;
  DrawButton(m_nPrevHover, false);
  DrawButton(m_nHover, false);
  m_nPrevHover = m_nHover;
  PaintWhole();
}

void CMsgMode::OnDecide() {
  DrawButton(m_nHover, true);
  PaintWhole();
  WaitDecideRelease(KEY_DECIDE);
  if (m_nHover == kYes) {
    m_nResult = 1;
    if (m_nKind == MSGBOX_QUIT)
      PlayVoice(kDialogVoices[m_nSpeaker][kFarewellColumn]);
    else
      StopDialogVoice();
  } else if (m_nHover == kNo) {
    m_nResult = 2;
    if (m_nKind != MSGBOX_QUIT) StopDialogVoice();
  } else {
    WaitDecideRelease(KEY_DECIDE);
    return;
  }
  FadeOut();
  WaitForVoice();
}

void CMsgMode::WaitForVoice() {
  CAppFrame& app = AppFrame();
  uint32_t quietSince = app.Now();
  bool waitDecide = true;  // a quiet clip or Ctrl: decide is waited for
  for (;;) {
    if (IsDown(KEY_CTRL)) break;
    if (IsDown(KEY_CANCEL) || (m_nKind == MSGBOX_QUIT && IsDown(KEY_DECIDE))) {
      waitDecide = false;
      break;
    }
    // Only the box's own clip holds it: a sound the game left looping on
    // the same slot would hold it for ever. A rest that began with the clip
    // playing counts as playing to its end.
    const bool playing = OwnVoicePlaying();
    if (playing) quietSince = app.Now();
    const uint32_t quiet = app.Now() - quietSince;
    if (quiet >= kVoiceQuietMs) break;
    if (!PumpMessage(playing ? kClipRestMs : kVoiceQuietMs - quiet)) return;
    if (playing) quietSince = app.Now();
  }
  m_bRunning = 0;
  if (waitDecide) WaitDecideRelease(KEY_DECIDE);
}

void CMsgMode::OnCancel() {
  WaitDecideRelease(KEY_CANCEL);
  m_nResult = 2;
  FadeOut();
  m_bRunning = 0;
  WaitDecideRelease(KEY_CANCEL);
}

void CMsgMode::MoveToButton(int button) { SetCursorGamePos(Centre(button)); }

void CMsgMode::OnArrow(uint32_t code, int fromNone, int fromYes, int fromNo) {
  WaitDecideRelease(code);
  MoveToButton(m_nHover == kYes ? fromYes : m_nHover == kNo ? fromNo : fromNone);
  WaitDecideRelease(code);
}

void CMsgMode::OnUp() { OnArrow(KEY_UP, kNo, kYes, kNo); }
void CMsgMode::OnDown() { OnArrow(KEY_DOWN, kNo, kYes, kNo); }
void CMsgMode::OnLeft() { OnArrow(KEY_LEFT, kNo, kYes, kYes); }
void CMsgMode::OnRight() { OnArrow(KEY_RIGHT, kNo, kNo, kNo); }
