/*
 * Shows the ending list over the game picture. Execute wraps the shown and kept pictures, makes
 * two work pictures and an 18-pixel font, and runs the screen. Init loads the background, fades
 * the game picture to black and fades the list in. Decide or cancel fades the list out and the
 * game picture back in. DrawList reads each ending's global variable while it draws, so the list
 * shows the flags as they are when the screen opens.
 */
#include "screens/ending_mode.h"

#include <string>

#include "frame/key_manager.h"
#include "frame/sjis_text.h"
#include "graphics/text/anti_font.h"
#include "graphics/picture/blit.h"
#include "graphics/screen/virtual_screen.h"
#include "scenario/saved/global_vars.h"
#include "screens/mode_fades.h"
#include "screens/mode_pictures.h"
#include "screens/mode_voice.h"

const ControlRow g_EndingRows[6] = {
    {64, 98, 370, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  {64, 126, 370, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {64, 154, 370, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {64, 196, 370, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {64, 224, 370, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {40, 52, 320, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

namespace {

// Indexed like kTitles: flag i decides whether title i or kUnknown is drawn.
constexpr const char* kFlagNames[5] = {"end01", "end02", "end03", "end04", "end05"};
// The endings' titles, then the heading. Each title: one ASCII space, a
// character's name and "エンド".
constexpr const char8_t* kTitles[6] = {u8" 灯台守エンド", u8" 旅人エンド",     u8" 船乗りエンド",
                                       u8" 灯りエンド",   u8" ノーマルエンド", u8"エンディング情報画面"};
constexpr char8_t kUnknown[] = u8"　Unknown";
constexpr int kHeading = 5;

// kFadeFrom weighs 224, 192, ..., 32 over seven steps; kFadeTo weighs 32, 64, ..., 224. Neither
// reaches its target, so each caller puts the exact picture or black on afterwards.
constexpr FadeSteps kFadeFrom{224, -32, 7};
constexpr FadeSteps kFadeTo{32, 32, 7};

void DrawRow(const ControlRow& row, const char8_t* text, CBuffer* target) {
  // A 1-pixel line of value 0 runs down the left edge and another along the bottom; the text
  // starts 4 pixels in from the top left.
  FillRectBuf(target, row.x, row.y, 1, row.h, 0);
  FillRectBuf(target, row.x, row.y + row.h, row.w, 1, 0);
  // The renderer takes Shift-JIS bytes, so the length passed is the converted byte count.
  const std::string sjis = SjisText(text);
  g_AntiFont.DrawText(row.x + 4, sjis.c_str(), target->m_pBits, 0, row.y + 4, static_cast<int>(sjis.size()));
}

}  // namespace

int CEndMode::Execute(const ModeContext& ctx) {
  // A close already asked for, or fewer than two pictures, returns -1 before anything is touched.
  if (m_bCloseRequested || ctx.nPictures < 2) return kModeNotRun;
  Attach(ctx);
  MakeView(ctx.pPictures[0], &m_Shown);
  MakeView(ctx.pPictures[1], &m_Kept);
  // The kept picture starts as a copy of what is shown; it is the source of both game fades and is
  // restored after the run.
  CopyWhole(m_Shown, &m_Kept);
  CWorkPictures work(m_hMainWnd);
  if (!work.Create(&m_BackDib, kVsWidth, kVsHeight, "Back DIB") ||
      !work.Create(&m_BackSurface, kVsWidth, kVsHeight, "Back Surface"))
    return kModeNotRun;
  CInStepPause inStep;
  m_Font.Select(m_ScreenDesc.hDC, RendererFontWith(u8"ＭＳ ゴシック", 18));
  Run();
  StopVoiceChannel();
  m_Font.Restore();
  work.Release();
  // The game picture as it was, message windows included.
  CopyWhole(m_Kept, &m_Shown);
  PaintWhole();
  return m_nResult;
}

void CEndMode::Init() {
  m_bRunning = 1;
  m_nResult = 0;
  // Without its background the screen ends with -1 before any fade.
  if (!LoadBmpToBuffer("endm_bk.bmp", &m_BackSurface)) {
    m_nResult = kModeNotRun;
    m_bRunning = 0;
    return;
  }
  FadeOutGame();
  ShowList();
}

void CEndMode::DrawList(CBuffer* target) {
  CopyWhole(m_BackSurface, target);
  for (int i = 0; i < kHeading; ++i) {
    int value = 0;
    GetGlobalVar(kFlagNames[i], &value);
    DrawRow(g_EndingRows[i], value == 1 ? kTitles[i] : kUnknown, target);
  }
  DrawRow(g_EndingRows[kHeading], kTitles[kHeading], target);
}

void CEndMode::FadeOutGame() {
  // False means the window closed during a step; the black fill is then skipped.
  if (!RunFadeSteps(this, kFadeFrom, 0, [this](int a) { ScaleBytes(m_Kept, MulRow(m_pBlendTable, a), &m_Shown); }))
    return;
  FillRectBuf(&m_Shown, 0, 0, kVsWidth, kVsHeight, 0);
  PaintWhole();
}

void CEndMode::ShowList() {
  DrawList(&m_BackDib);
  if (!RunFadeSteps(this, kFadeTo, 0, [this](int a) { ScaleBytes(m_BackDib, MulRow(m_pBlendTable, a), &m_Shown); }))
    return;
  CopyWhole(m_BackDib, &m_Shown);
  PaintWhole();
}

void CEndMode::FadeOutList() {
  // The list as now shown is the source of its own fade out.
  CopyWhole(m_Shown, &m_BackDib);
  if (!RunFadeSteps(this, kFadeFrom, 0,
                    [this](int a) { ScaleBytes(m_BackDib, MulRow(m_pBlendTable, a), &m_Shown); }))
    return;
  FillRectBuf(&m_Shown, 0, 0, kVsWidth, kVsHeight, 0);
  PaintWhole();
}

void CEndMode::FadeInGame() {
  // No exact copy follows here: Execute copies the kept picture back after Run returns.
  RunFadeSteps(this, kFadeTo, 0, [this](int a) { ScaleBytes(m_Kept, MulRow(m_pBlendTable, a), &m_Shown); });
}

void CEndMode::Leave(uint32_t code) {
  // The key is waited out before the fades and again after them.
  WaitDecideRelease(code);
  FadeOutList();
  FadeInGame();
  m_bRunning = 0;
  m_nResult = 0;
  WaitDecideRelease(code);
}

void CEndMode::OnDecide() { Leave(KEY_DECIDE); }
void CEndMode::OnCancel() { Leave(KEY_CANCEL); }
