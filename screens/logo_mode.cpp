/*
 * Runs the start-up logo. Execute wraps the two pictures, makes the logo picture and a bold
 * 24-pixel font, and runs the screen. Init loads the logo, fades it in, says a random clip and
 * holds. Once the clip is over, Update calls OnDecide, which fades to black and ends. Cancel
 * during the hold or the run ends the screen without a fade out; Ctrl fades out at once.
 */
#include "screens/logo_mode.h"

#include "frame/app_frame.h"
#include "frame/key_manager.h"
#include "frame/sjis_text.h"
#include "graphics/picture/blit.h"
#include "graphics/text/face_name.h"
#include "graphics/screen/virtual_screen.h"
#include "platform/system/random.h"
#include "screens/mode_fades.h"
#include "screens/mode_pictures.h"
#include "screens/mode_voice.h"

namespace {

constexpr const char* kLogoVoices[6] = {"aa3423", "ab3494", "ac3017", "ba1805", "bb0997", "bc0712"};
// The fade in weighs 8, 16, ..., 248 over 31 steps; the fade out weighs 240, 224, ..., 16 over 15
// steps.
constexpr FadeSteps kFadeIn{8, 8, 31};
constexpr FadeSteps kFadeOut{240, -16, 15};
constexpr uint32_t kHoldMs = 1000;

LOGFONTA LogoFont() {
  LOGFONTA font;
  font.lfHeight = 24;
  font.lfWeight = FW_BOLD;
  font.lfCharSet = SHIFTJIS_CHARSET;
  CopyFaceName(font.lfFaceName, sizeof font.lfFaceName, SjisText(u8"ＭＳ ゴシック").c_str());
  return font;
}

}  // namespace

int CBlandLogo::Execute(const ModeContext& ctx) {
  // The kept picture is copied only in Init, after the logo has loaded.
  if (ctx.nPictures < 2) return kModeNotRun;
  MakeView(ctx.pPictures[0], &m_Shown);
  MakeView(ctx.pPictures[1], &m_Kept);
  CWorkPictures work(m_hMainWnd);
  if (!work.Create(&m_Logo, kVsWidth, kVsHeight, "Back Surface")) return kModeNotRun;
  m_Font.Select(m_ScreenDesc.hDC, LogoFont());
  Run();
  StopDialogVoice();
  m_Font.Restore();
  return m_nResult;
}

void CBlandLogo::Init() {
  m_bRunning = 1;
  m_nResult = 0;
  if (!LoadBmpToBuffer("ld_logo.bmp", &m_Logo)) {
    m_bRunning = 0;
    m_nResult = kModeNotRun;
    return;
  }
  // Kept only for a logo that is shown: without one the back picture is never
  // written (its pages stay untouched).
  CopyWhole(m_Shown, &m_Kept);
  FadeIn();
  plat::SeedRandom(AppFrame().Now());
  // One of six clips is picked by a time-seeded random number modulo 6. Ctrl held skips the voice,
  // and so does a fade that cancel ended.
  const int row = plat::NextRandom() % 6;
  if (!IsDown(KEY_CTRL) && m_bRunning) PlayScreenVoice(kLogoVoices[row]);
  Hold();
}

void CBlandLogo::FadeIn() {
  const bool going = RunFadeSteps(this, kFadeIn, kFadeEvenWithEffectsOff | kFadeCancelEnds,
                                  [this](int a) { ScaleBytes(m_Logo, MulRow(m_pBlendTable, a), &m_Shown); });
  if (!going) return;
  CopyWhole(m_Logo, &m_Shown);
  PaintWhole();
}

void CBlandLogo::Hold() {
  CAppFrame& app = AppFrame();
  uint32_t quietSince = app.Now();
  // The player is asked before each rest: a key held from the start ends the
  // hold at once.
  while (!IsDown(KEY_CTRL)) {
    if (IsDown(KEY_CANCEL)) {
      m_bRunning = 0;
      return;
    }
    // A rest that began with the clip playing counts as playing to its end.
    const bool playing = IsSeSlotPlaying() != 0;
    // While the clip plays, the quiet time keeps restarting, so the second counts only from the
    // clip's end.
    if (playing) quietSince = app.Now();
    const uint32_t quiet = app.Now() - quietSince;
    if (quiet >= kHoldMs) return;
    // While the clip plays, each rest lasts kClipRestMs; after it, a rest lasts for what is left
    // of the second. After 400 ms of quiet the rest is 600 ms. A failed pump ends the hold.
    if (!PumpMessage(playing ? kClipRestMs : kHoldMs - quiet)) return;
    if (playing) quietSince = app.Now();
  }
}

void CBlandLogo::FadeOut() {
  CopyWhole(m_Shown, &m_Logo);
  const bool going = RunFadeSteps(this, kFadeOut, kFadeEvenWithEffectsOff | kFadeCancelEnds,
                                  [this](int a) { ScaleBytes(m_Logo, MulRow(m_pBlendTable, a), &m_Shown); });
  if (!going) return;
  FillRectBuf(&m_Shown, 0, 0, kVsWidth, kVsHeight, 0);
  PaintWhole();
}

void CBlandLogo::Update() {
  // A finished clip fades the logo out at once.
  if (!IsSeSlotPlaying()) OnDecide();
  if (IsDown(KEY_CANCEL)) {
    StopDialogVoice();
    m_bRunning = 0;
  }
}

void CBlandLogo::OnDecide() {
  WaitDecideRelease(KEY_DECIDE);
  StopDialogVoice();
  FadeOut();
  m_bRunning = 0;
  WaitDecideRelease(KEY_DECIDE);
}

void CBlandLogo::OnCtrl() {
  StopDialogVoice();
  FadeOut();
  m_bRunning = 0;
}
