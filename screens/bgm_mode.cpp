/*
 * Runs the music room screen. Init loads its three pictures, keeps the scene's music name, fades
 * the game picture and its music out together and fades the room in. Update follows the hover,
 * stops play when music is switched off and moves on or stops when a track ends; OnDecide
 * dispatches the pressed button. Leave fades the room out, restarts the kept scene music looping
 * or clears the game's remembered music, and fades the game back in. The current track, the play
 * mode and m_bTrackPlaying tie drawing to playback, and g_nBgmMode is kept in step with the mode.
 */
#include "screens/bgm_mode.h"

#include <cstdio>
#include <cstring>

#include "frame/key_manager.h"
#include "frame/sjis_text.h"
#include "graphics/picture/blit.h"
#include "graphics/screen/screen_coords.h"
#include "graphics/screen/virtual_screen.h"
#include "scenario/script/script_context.h"
#include "scenario/saved/settings.h"
#include "scenario/script/sjis_chars.h"
#include "scenario/sound/play_by_kind.h"
#include "screens/mode_fades.h"
#include "screens/mode_music.h"
#include "screens/mode_pictures.h"
#include "screens/mode_voice.h"
#include "sound/sound.h"
#include "sound/sound_levels.h"

// Rows 4 to 11 are the left column of tracks and 12 to 19 the right, the split OnArrow relies on.
// Each track takes one of three 256-high bands of the 480 by 768 track picture for each look.
const ControlRow g_BgmButtons[20] = {
    {300, 477, 128, 48, 128, 0, 128, 48, 128, 96, 128, 96, 0, 0},
    {451, 477, 128, 48, 256, 0, 256, 48, 256, 96, 256, 96, 0, 0},
    {603, 477, 128, 48, 0, 0, 0, 48, 0, 96, 0, 96, 0, 0},
    {420, 559, 184, 40, 384, 0, 384, 40, 384, 80, 384, 0, 0, 0},
    {188, 118, 240, 32, 0, 0, 0, 256, 0, 512, 0, 0, 0, 0},
    {188, 160, 240, 32, 0, 32, 0, 288, 0, 544, 0, 32, 0, 0},
    {188, 202, 240, 32, 0, 64, 0, 320, 0, 576, 0, 64, 0, 0},
    {188, 244, 240, 32, 0, 96, 0, 352, 0, 608, 0, 96, 0, 0},
    {188, 286, 240, 32, 0, 128, 0, 384, 0, 640, 0, 128, 0, 0},
    {188, 328, 240, 32, 0, 160, 0, 416, 0, 672, 0, 160, 0, 0},
    {188, 370, 240, 32, 0, 192, 0, 448, 0, 704, 0, 192, 0, 0},
    {188, 412, 240, 32, 0, 224, 0, 480, 0, 736, 0, 224, 0, 0},
    {597, 118, 240, 32, 240, 0, 240, 256, 240, 512, 240, 0, 0, 0},
    {597, 160, 240, 32, 240, 32, 240, 288, 240, 544, 240, 32, 0, 0},
    {597, 202, 240, 32, 240, 64, 240, 320, 240, 576, 240, 64, 0, 0},
    {597, 244, 240, 32, 240, 96, 240, 352, 240, 608, 240, 96, 0, 0},
    {597, 286, 240, 32, 240, 128, 240, 384, 240, 640, 240, 128, 0, 0},
    {597, 328, 240, 32, 240, 160, 240, 416, 240, 672, 240, 160, 0, 0},
    {597, 370, 240, 32, 240, 192, 240, 448, 240, 704, 240, 192, 0, 0},
    {597, 412, 240, 32, 240, 224, 240, 480, 240, 736, 240, 224, 0, 0},
};

// Indexed by track number, which is the button less kFirstTrack.
const char* const g_BgmTrackNames[16] = {"bgm01", "bgm02", "bgm03", "bgm04", "bgm05", "bgm06", "bgm07", "bgm08",
                                         "bgm09", "bgm10", "bgm11", "bgm12", "bgm13", "bgm14", "bgm15", "bgm16"};

namespace {

constexpr FadeSteps kFadeFrom{224, -32, 7};
constexpr FadeSteps kFadeTo{32, 32, 7};
// Continuous play wraps from the last track (15) back to 0.
constexpr int kTracks = 16;

// The "bgm" variable outlives the music it names (the return to the title
// stops the music and keeps the variable), so it names the scene's music only
// while music plays: a sound on the channel, or a loop asked for while music
// is switched off.
bool SceneMusicPlays() { return IsMusicPlaying() || g_nBgmMode == 2; }

// The name is copied into a 264-byte buffer, the size of m_szSceneMusic. The third argument is 0
// for a loop and 1 for a single play; PlayTrack treats a zero return as a failure.
int PlayMusic(const char* name, bool loop) {
  char text[264];
  SjisCopy(text, sizeof text, name);
  return PlayNamedSound("bgm", text, loop ? 0 : 1, 0);
}

}  // namespace

// The buffer is emptied first, so every early return leaves empty text. An integer 0 or 1 gives
// nothing, 3 gives "3".
void GetBgmVarText(char* buffer, size_t size) {
  buffer[0] = '\0';
  CVarNode* node = FindRootVar("bgm");
  if (!node || !node->m_pValue) return;
  if (node->m_nType == VT_STRING && VarText(node)[0]) SjisCopy(buffer, size, VarText(node));
  if (node->m_nType == VT_INT && VarInt(node) > 1) std::snprintf(buffer, size, "%d", VarInt(node));
}

// After the run the clean picture is copied back and painted, when there is one, so the game
// picture is what remains shown.
int CBGMMode::Execute(const ModeContext& ctx) {
  if (m_bCloseRequested) return kModeNotRun;
  Attach(ctx);
  MakeView(m_ScreenDesc, &m_Shown);
  MakeView(ctx.nPictures > 1 ? ctx.pPictures[1] : ScreenDesc{}, &m_BackBuffer);
  MakeView(ctx.nPictures > 2 ? ctx.pPictures[2] : ScreenDesc{}, &m_Clean);
  if (m_Shown.IsEmpty()) return kModeNotRun;
  if (!m_BackBuffer.IsEmpty()) CopyWhole(m_Shown, &m_BackBuffer);
  CWorkPictures work(m_hMainWnd);
  if (!work.Create(&m_Back, kVsWidth, kVsHeight, "Back Surface") ||
      !work.Create(&m_Chip, 568, 144, "Chip Surface") ||
      !work.Create(&m_Tracks, 480, 768, SjisText(u8"BGMボタン Surface").c_str()) ||
      !work.Create(&m_Backup, kVsWidth, kVsHeight, "Backup Surface"))
    return kModeNotRun;
  RunOverClean(m_Clean, &m_Shown, &m_Font, &work);
  if (!m_Clean.IsEmpty()) CopyWhole(m_Clean, &m_Shown);
  PaintWhole();
  return m_nResult;
}

// A picture that fails to load ends the screen with -1 before anything is faded. The scene music
// is read before FadeOutGame, since that fade stops the music channel and SceneMusicPlays asks
// whether music is playing.
void CBGMMode::Init() {
  m_nHover = m_nPrevHover = m_nTrack = kNone;
  m_bRunning = 1;
  m_nResult = 0;
  m_nPlayMode = kSingle;
  m_bTrackPlaying = 0;
  if (!LoadBmpToBuffer("bgmm_bk.bmp", &m_Back) || !LoadAbmToBuffer("bgmm_cp.abm", &m_Chip) ||
      !LoadAbmToBuffer("bgmm000.abm", &m_Tracks)) {
    m_nResult = kModeNotRun;
    m_bRunning = 0;
    return;
  }
  m_szSceneMusic[0] = '\0';
  if (SceneMusicPlays()) GetBgmVarText(m_szSceneMusic, sizeof m_szSceneMusic);
  FadeOutGame();
  DrawRoom();
}

// HitControls' negative result for no button becomes kNone.
int CBGMMode::HitTest() const {
  const int button = HitControls(g_BgmButtons, 0, kButtons, m_ptMouse.x, m_ptMouse.y);
  return button < 0 ? kNone : button;
}

// Buttons out of range, kNone among them, are ignored. A mode button in its active mode shows the
// selected look whatever the hover. Drawing the current track sets m_bTrackPlaying, the flag
// Update checks to notice a track has ended.
void CBGMMode::DrawButton(int button, bool pressed) {
  if (button < 0 || button >= kButtons) return;
  const ControlRow& row = g_BgmButtons[button];
  RestoreControl(row, m_Back, &m_Shown);
  const bool hovered = button == m_nHover;
  if (button < kFirstTrack) {
    const bool selected = (button == kContinuous && m_nPlayMode == kContinuousPlay) ||
                          (button == kRepeat && m_nPlayMode == kRepeatPlay);
    const ControlLook look = selected  ? ControlLook::kSelected
                             : !hovered ? ControlLook::kNormal
                             : pressed  ? ControlLook::kPressed
                                        : ControlLook::kHover;
    BlendControlLook(row, look, m_Chip, &m_Shown);
    return;
  }
  const bool current = button - kFirstTrack == m_nTrack;
  int sx = row.nx, sy = row.ny;
  if (current || (hovered && pressed))
    sx = row.px, sy = row.py;
  else if (hovered)
    sx = row.hx, sy = row.hy;
  BltTintRGBA(&m_Tracks, &m_Shown, sx, sy, row.x, row.y, row.w, row.h, 0, 1);
  if (current) m_bTrackPlaying = 1;
}

void CBGMMode::DrawAllButtons() {
  for (int button = 0; button < kButtons; ++button) DrawButton(button, false);
}

// m_nTrack changes before the redraws, so the old button returns to normal and the new one is
// drawn as current, setting m_bTrackPlaying even when the play failed; the caller gets the result.
int CBGMMode::PlayTrack(int track) {
  const int previous = m_nTrack;
  m_nTrack = track;
  const int played = PlayMusic(g_BgmTrackNames[track], m_nPlayMode == kRepeatPlay);
  if (previous != kNone) DrawButton(kFirstTrack + previous, false);
  DrawButton(kFirstTrack + track, false);
  return played;
}

// Every button is redrawn so no track keeps the current look.
void CBGMMode::StopTrack() {
  g_Sound.Stop(kChannelBgm);
  m_nTrack = kNone;
  m_bTrackPlaying = 0;
  DrawAllButtons();
}

// Choosing the active mode returns to single play; choosing the other replaces it, so both buttons
// are redrawn.
void CBGMMode::ToggleMode(int mode) {
  m_nPlayMode = m_nPlayMode == mode ? kSingle : mode;
  DrawButton(kContinuous, false);
  DrawButton(kRepeat, false);
}

void CBGMMode::Update() {
  m_nHover = HitTest();
  if (m_nHover != m_nPrevHover) {
    const int previous = m_nPrevHover;
    m_nPrevHover = m_nHover;
    DrawButton(previous, false);
    DrawButton(m_nHover, false);
    PaintWhole();
  }
  // Music switched off while a track is chosen returns the room to single play and stops it.
  if (g_bMusicOn == 0 && m_nTrack != kNone) {
    m_nPlayMode = kSingle;
    StopTrack();
    PaintWhole();
  }
  // g_nBgmMode follows the mode: 2 becomes 1 outside repeat, 1 becomes 2 in repeat. A flagged
  // track whose music has ended is stopped in single play and followed by the next in continuous
  // play; from kNone or track 15 the next is 0.
  switch (m_nPlayMode) {
    case kSingle:
    case kContinuousPlay:
      if (g_nBgmMode == 2) g_nBgmMode = 1;
      if (!m_bTrackPlaying || IsMusicPlaying()) break;
      if (m_nPlayMode == kSingle) {
        StopTrack();
      } else {
        const int next = m_nTrack == kNone || m_nTrack >= kTracks - 1 ? 0 : m_nTrack + 1;
        // A track that does not play ends the sequence: it would fail again
        // at every pass.
        if (!PlayTrack(next) || !IsMusicPlaying()) StopTrack();
      }
      PaintWhole();
      break;
    case kRepeatPlay:
      if (g_nBgmMode == 1) g_nBgmMode = 2;
      break;
    default: break;
  }
}

// The pressed look is painted and held until the key is released, then the button acts; tracks
// play button - 4.
void CBGMMode::OnDecide() {
  const int button = m_nHover;
  if (button != kNone) {
    DrawButton(button, true);
    PaintWhole();
    WaitDecideRelease(KEY_DECIDE);
  }
  switch (button) {
    case kContinuous: ToggleMode(kContinuousPlay); break;
    case kRepeat: ToggleMode(kRepeatPlay); break;
    case kStop: StopTrack(); break;
    case kBack: Leave(); break;
    case kNone: break;
    default: PlayTrack(button - kFirstTrack); break;
  }
  PaintWhole();
  WaitDecideRelease(KEY_DECIDE);
}

void CBGMMode::OnCancel() {
  WaitDecideRelease(KEY_CANCEL);
  Leave();
  WaitDecideRelease(KEY_CANCEL);
}

// If the result has become -1 by the end of the room's fade, the method returns without restarting
// music, fading in or ending the run.
void CBGMMode::Leave() {
  FadeOutRoom();
  if (m_nResult == kModeNotRun) return;
  if (m_szSceneMusic[0]) {
    PlayMusic(m_szSceneMusic, true);
  } else {
    // No scene music: none is remembered for the game either.
    g_nBgmMode = 0;
    g_szBgmName[0] = '\0';
  }
  FadeInGame();
  m_bRunning = 0;
  m_nResult = 0;
}

// Fades the clean picture, or the back buffer when there is none, and sets the music level to 31,
// 63, 95 and so on, one per step. If the fade ends early, the black fill and the music stop are
// skipped.
void CBGMMode::FadeOutGame() {
  int step = 0;
  if (!RunFadeSteps(this, kFadeFrom, 0, [&](int a) {
        ScaleBytes(m_Clean.IsEmpty() ? m_BackBuffer : m_Clean, MulRow(m_pBlendTable, a), &m_Shown);
        SetMusicFadeLevel(31 + 32 * step++);
      }))
    return;
  FillRectBuf(&m_Shown, 0, 0, kVsWidth, kVsHeight, 0);
  PaintWhole();
  g_Sound.Stop(kChannelBgm);
}

// The whole room is built in m_Backup with every track and mode button in its normal look, then
// faded in from it.
void CBGMMode::DrawRoom() {
  CopyWhole(m_Back, &m_Backup);
  for (int button = kFirstTrack; button < kButtons; ++button) {
    const ControlRow& row = g_BgmButtons[button];
    BltTintRGBA(&m_Tracks, &m_Backup, row.nx, row.ny, row.x, row.y, row.w, row.h, 0, 1);
  }
  for (int button = 0; button < kFirstTrack; ++button)
    BlendControlLook(g_BgmButtons[button], ControlLook::kNormal, m_Chip, &m_Backup);
  if (!RunFadeSteps(this, kFadeTo, 0, [this](int a) { ScaleBytes(m_Backup, MulRow(m_pBlendTable, a), &m_Shown); }))
    return;
  CopyWhole(m_Backup, &m_Shown);
  PaintWhole();
}

// The shown picture is copied first because each fade step overwrites m_Shown from m_Backup.
void CBGMMode::FadeOutRoom() {
  CopyWhole(m_Shown, &m_Backup);
  int step = 0;
  if (!RunFadeSteps(this, kFadeFrom, 0, [&](int a) {
        ScaleBytes(m_Backup, MulRow(m_pBlendTable, a), &m_Shown);
        SetMusicFadeLevel(31 + 32 * step++);
      }))
    return;
  FillRectBuf(&m_Shown, 0, 0, kVsWidth, kVsHeight, 0);
  PaintWhole();
  g_Sound.Stop(kChannelBgm);
}

// No closing copy here; Execute copies the clean picture after the run.
void CBGMMode::FadeInGame() {
  if (m_Clean.IsEmpty()) return;
  RunFadeSteps(this, kFadeTo, 0, [this](int a) { ScaleBytes(m_Clean, MulRow(m_pBlendTable, a), &m_Shown); });
}

// With no hover the first track is the target. From the three bottom buttons up goes to button 11,
// the left column's last track. A column's last track goes down to continuous, and left and right
// swap columns eight rows apart: h = 13 goes up to 12, left to 5. Every target is a shown button,
// so no state is checked.
void CBGMMode::OnArrow(uint32_t code) {
  WaitDecideRelease(code);
  const int h = m_nHover;
  const bool up = code == KEY_UP, down = code == KEY_DOWN, left = code == KEY_LEFT;
  int target = kNone;
  if (h == kNone) {
    target = kFirstTrack;
  } else if (h < kBack) {
    target = up ? kFirstTrack + 7 : down ? kBack : left ? (h > kContinuous ? h - 1 : kNone) : (h < kStop ? h + 1 : kNone);
  } else if (h == kBack) {
    target = up ? kContinuous : kNone;
  } else {
    const bool leftColumn = h < kFirstTrack + 8;
    const int top = leftColumn ? kFirstTrack : kFirstTrack + 8;
    if (up) target = h > top ? h - 1 : kNone;
    else if (down) target = h < top + 7 ? h + 1 : kContinuous;
    else if (left) target = leftColumn ? kNone : h - 8;
    else target = leftColumn ? h + 8 : kNone;
  }
  if (target == kNone) return;
  const ControlRow& row = g_BgmButtons[target];
  SetCursorGamePosXY(row.x + row.w / 2, row.y + row.h / 2);
}

void CBGMMode::OnUp() { OnArrow(KEY_UP); }
void CBGMMode::OnDown() { OnArrow(KEY_DOWN); }
void CBGMMode::OnLeft() { OnArrow(KEY_LEFT); }
void CBGMMode::OnRight() { OnArrow(KEY_RIGHT); }
