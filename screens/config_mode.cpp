/*
 * Runs the settings screen: two pages of controls kept in m_Items, a copy of g_ConfigItems whose
 * state fields hold radio selections, switch positions and slider knob offsets. DrawPage fills
 * those states from m_Work, which LoadCurrentSettings copies from the live globals. DrawControl
 * draws each control by kind and, when pressed, applies the change at once to both the globals and
 * m_Work. Execute sets up the surfaces and font and runs the loop. It then restores the kept
 * screen, applies a changed face and saves system data when its image differs from before. Reset
 * copies in g_DefaultConfig, which the constructor fills.
 */
#include "screens/config_mode.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "frame/key_manager.h"
#include "frame/sjis_text.h"
#include "graphics/text/anti_font.h"
#include "graphics/picture/blit.h"
#include "graphics/text/font_list.h"
#include "graphics/screen/screen_coords.h"
#include "graphics/screen/screen_mode.h"
#include "graphics/screen/virtual_screen.h"
#include "platform/platform.h"
#include "scenario/core_calls.h"
#include "scenario/saved/font_cell_width.h"
#include "scenario/saved/system_data.h"
#include "scenario/window/message_draw.h"
#include "scenario/window/message_window.h"
#include "scenario/message/pending.h"
#include "scenario/script/sjis_chars.h"
#include "screens/live_settings.h"
#include "screens/mode_pictures.h"
#include "screens/mode_voice.h"

namespace {

// Control indices into m_Items: 0 to kBack show on both pages, kBack + 1 to kLastPage0 on page 0
// and the rest on page 1.
constexpr int kReset = 0, kTab0 = 1, kTab1 = 2, kBack = 3;
constexpr int kScreenModes = 4, kAutoSpeed = 15, kFaceName = 16, kPrevFace = 17, kNextFace = 18;
constexpr int kMusicLevel = 23, kMusicSwitch = 24, kVoiceLevel = 25, kVoiceSwitch = 26, kEffectLevel = 27,
              kEffectSwitch = 28, kFirstSpeaker = 35, kSharedSlider = 49, kSharedSwitch = 50;
constexpr int kLastPage0 = 22;
constexpr int kChipWidth = 256, kChipHeight = 376;
constexpr int kAutoMsMax = kAutoMsPerCharMax, kAutoBaseMax = kAutoBaseSecMax;

struct RadioGroup {
  int first, last;
};
// Inclusive item ranges, each one choice; the first item of a group is the one DrawRadioGroup
// treats as k = 0.
constexpr RadioGroup kRadioGroups[] = {{4, 6},   {7, 8},   {9, 10},  {11, 14}, {19, 20},
                                       {21, 22}, {29, 30}, {31, 32}, {33, 34}};

// The group holding item, or null for an item outside every range.
const RadioGroup* GroupOf(int item) {
  for (const RadioGroup& g : kRadioGroups)
    if (item >= g.first && item <= g.last) return &g;
  return nullptr;
}

// The three sound switches plus every even item from 36 to kSharedSwitch: 36, 38, up to 50.
bool IsSwitch(int item) {
  return item == kMusicSwitch || item == kVoiceSwitch || item == kEffectSwitch ||
         (item > kFirstSpeaker && item <= kSharedSwitch && item % 2 == 0);
}

// Reads the kind from g_ConfigItems, not from m_Items.
bool IsSlider(int item) { return item >= 0 && item < kConfigItemCount && g_ConfigItems[item].kind == 1; }

// Levels and slider values are 0 to 100 whatever a damaged settings file held.
int Level(int v) { return std::clamp(v, 0, 100); }

// A reversed slider: 0 at the right end.
int KnobFor(const ControlRow& row, int v) { return row.sx - row.sx * Level(v) / 100; }
// Inverse of KnobFor, rounded down. With sx 200 a value of 25 gives knob 150 and back 25, but with
// sx 150 a value of 33 gives knob 101 and back 32. A zero-width track reads 0.
int ValueOf(const ControlRow& row) { return row.sx > 0 ? (row.sx - row.state) * 100 / row.sx : 0; }

int SetBit(int value, int bit, bool on) { return on ? value | bit : value & ~bit; }

}  // namespace

// Builds the defaults into g_DefaultConfig; fields not set here keep their zero values, and the
// face name goes through SjisText.
CConfigMode::CConfigMode() {
  ConfigRecord& c = g_DefaultConfig;
  c = ConfigRecord{};
  SjisCopy(c.szFontFace, sizeof c.szFontFace, SjisText(u8"ＭＳ ゴシック").c_str());
  c.bMusicOn = c.bVoiceOn = c.bSoundOn = 1;
  c.bSkipReadOnly = 1;
  c.nBgmLevel = 55;
  c.nSeLevel = 35;
  for (int32_t& on : c.abSpeakerVoice) on = 1;
  c.nTextSpeed = 3;
  c.nAutoMsPerChar = 50;
  c.nAutoBaseSec = 1;
  c.bFadeOn = 1;
  c.bVoiceDucking = 1;
  c.nVoiceKinds = 3;
  m_Work.nAutoMsPerChar = 50;
  m_Work.nAutoBaseSec = 1;
  // m_Items starts as the shared control table; Init copies it again on each visit.
  std::copy(std::begin(g_ConfigItems), std::end(g_ConfigItems), m_Items);
}

int CConfigMode::Execute(const ModeContext& ctx) {
  // Needs the shown, kept and clean pictures; with fewer, or with a close pending, the screen does
  // not run.
  if (m_bCloseRequested || ctx.nPictures < 3) return kModeNotRun;
  Attach(ctx);
  MakeView(ctx.pPictures[0], &m_Shown);
  MakeView(ctx.pPictures[1], &m_Kept);
  MakeView(ctx.pPictures[2], &m_Clean);
  // The shown picture is kept so it can be put back when the screen ends.
  CopyWhole(m_Shown, &m_Kept);
  CWorkPictures work(m_hMainWnd);
  if (!work.Create(&m_Back, kVsWidth, kVsHeight, "Back Surface") ||
      !work.Create(&m_Chip, kChipWidth, kChipHeight, "Chip Surface"))
    return kModeNotRun;
  CInStepPause inStep;
  // Snapshot of the saved system data, to tell afterwards whether anything changed.
  const std::vector<uint8_t> before = SystemDataImage();
  m_Font.Select(m_ScreenDesc.hDC, RendererFontWith(u8"ＭＳ ゴシック", 24));
  CopyWhole(m_Clean, &m_Shown);
  PaintWhole();
  Run();
  // After Run the voice channel is stopped, the font and surfaces released and the kept picture
  // restored, all before the face is applied.
  StopVoiceChannel();
  m_Font.Restore();
  work.Release();
  CopyWhole(m_Kept, &m_Shown);
  ApplyFace();
  // Written now, not only at shutdown, so that a crash or a power cut keeps
  // what the player set.
  if (SystemDataImage() != before) SaveSystemData();
  PaintWhole();
  return m_nResult;
}

void CConfigMode::Init() {
  m_nHover = m_nPrevHover = kNone;
  m_bRunning = 1;
  m_nResult = 0;
  // Control states left from an earlier visit are dropped.
  std::copy(std::begin(g_ConfigItems), std::end(g_ConfigItems), m_Items);
  m_bFaceReset = false;
  LoadCurrentSettings();
  m_nPage = 0;
  // DrawPage loads the page background; on failure it has already stopped the screen.
  if (!DrawPage()) return;
  if (!LoadAbmToBuffer("cfm_cp.abm", &m_Chip)) {
    m_nResult = kModeNotRun;
    m_bRunning = 0;
    return;
  }
  RedrawAll();
}

// Copies the live settings into m_Work, pulling levels into 0 to 100 and the auto speed into 0 to
// kAutoMsMax.
void CConfigMode::LoadCurrentSettings() {
  ConfigRecord& w = m_Work;
  SjisCopy(w.szFontFace, sizeof w.szFontFace, g_szFontFace);
  w.nScreenMode = g_nScreenMode;
  w.bMusicOn = g_bMusicOn;
  w.bVoiceOn = g_bVoiceOn;
  w.bSoundOn = g_bSoundOn;
  w.bEffectsOff = g_bEffectsOff;
  w.bSkipReadOnly = g_bSkipReadOnly;
  w.nBgmLevel = Level(g_nBgmLevel);
  w.nVoiceLevel = Level(g_nVoiceLevel);
  w.nSeLevel = Level(g_nSeLevel);
  for (int i = 0; i < kSpeakerCount; ++i) {
    w.anSpeakerLevel[i] = Level(g_anSpeakerLevel[i]);
    w.abSpeakerVoice[i] = g_abSpeakerVoice[i];
  }
  w.nTextSpeed = g_nTextSpeed;
  w.nAutoMsPerChar = std::clamp(g_nAutoMsPerChar, 0, kAutoMsMax);
  w.nAutoBaseSec = g_nAutoBaseSec;
  w.nAutoMinSec = g_nAutoMinSec;
  w.nReserved = static_cast<int32_t>(g_dwAutoDeadline);
  w.bSmoothCursor = g_bSmoothCursor;
  w.bFadeOn = g_bFadeOn;
  w.bVoiceDucking = g_bVoiceDucking;
  w.bStopVoiceOnClick = g_bStopVoiceOnClick;
  w.nVoiceKinds = g_nVoiceKinds;
}

bool CConfigMode::DrawPage() {
  char name[16];
  // cfm_bk0.bmp or cfm_bk1.bmp, by page.
  std::snprintf(name, sizeof name, "cfm_bk%01d.bmp", m_nPage);
  if (!LoadBmpToBuffer(name, &m_Back)) {
    m_nResult = kModeNotRun;
    m_bRunning = 0;
    return false;
  }
  // Selects one item of an inclusive range and clears the rest.
  const auto radio = [this](int first, int last, int selected) {
    for (int i = first; i <= last; ++i) m_Items[i].state = i == selected ? 1 : 0;
  };
  const ConfigRecord& w = m_Work;
  if (m_nPage == 0) {
    // Values map onto items by offset, so text speed 2 selects item 13; yes/no settings select the
    // group's first item when the setting is 1.
    radio(4, 6, 4 + w.nScreenMode);
    radio(7, 8, 7 + w.bEffectsOff);
    radio(9, 10, w.bSmoothCursor == 1 ? 9 : 10);
    radio(11, 14, 11 + w.nTextSpeed);
    // The auto speed's share of kAutoMsMax, as 0 to 100, places its knob.
    m_Items[kAutoSpeed].state = KnobFor(m_Items[kAutoSpeed], w.nAutoMsPerChar * 100 / kAutoMsMax);
    // The reset's face waits for the screen's end as the arrows' does, but a
    // page drawn again keeps it: the reset put every other setting back too.
    if (!m_bFaceReset) SjisCopy(m_Work.szFontFace, sizeof m_Work.szFontFace, g_szFontFace);
    char drawn[LF_FACESIZE];
    GetDrawnFaceName(m_Work.szFontFace, drawn);
    m_nFaceIndex = FindFontIndex(drawn);
    radio(19, 20, w.bSkipReadOnly == 1 ? 19 : 20);
    radio(21, 22, w.bStopVoiceOnClick == 1 ? 21 : 22);
    return true;
  }
  m_Items[kMusicLevel].state = KnobFor(m_Items[kMusicLevel], w.nBgmLevel);
  // A switch's state 1 shows off, so music on is 0.
  m_Items[kMusicSwitch].state = w.bMusicOn ? 0 : 1;
  m_Items[kVoiceLevel].state = KnobFor(m_Items[kVoiceLevel], w.nVoiceLevel);
  m_Items[kVoiceSwitch].state = w.bVoiceOn ? 0 : 1;
  m_Items[kEffectLevel].state = KnobFor(m_Items[kEffectLevel], w.nSeLevel);
  m_Items[kEffectSwitch].state = w.bSoundOn ? 0 : 1;
  radio(29, 30, w.bVoiceDucking == 1 ? 29 : 30);
  // Bit 1 and bit 2 of nVoiceKinds each have a pair; a set bit selects the pair's first item.
  radio(31, 32, (w.nVoiceKinds & 1) ? 31 : 32);
  radio(33, 34, (w.nVoiceKinds & 2) ? 33 : 34);
  SyncSpeakerControls();
  return true;
}

// The shared row of every other speaker shows the first speaker bound to it.
void CConfigMode::SyncSpeakerControls() {
  // Sliders take their knob from the speaker's live level, and switches show 0 when its voice is
  // on; items with no speaker are skipped.
  for (int item = kFirstSpeaker; item <= kSharedSwitch; ++item) {
    const int speaker = FirstSpeakerOf(item);
    if (speaker < 0) continue;
    ControlRow& row = m_Items[item];
    row.state = IsSlider(item) ? KnobFor(row, g_anSpeakerLevel[speaker]) : g_abSpeakerVoice[speaker] ? 0 : 1;
  }
}

bool CConfigMode::OnPage(int item) const {
  return item <= kBack || (m_nPage == 0 ? item <= kLastPage0 : item > kLastPage0);
}

void CConfigMode::RedrawAll() {
  CopyWhole(m_Back, &m_Shown);
  for (int i = 0; i < kConfigItemCount; ++i)
    if (OnPage(i)) DrawControl(i, false);
  PaintWhole();
}

void CConfigMode::DrawControl(int item, bool pressed) {
  // Update passes the old and new hover unchecked; anything outside the table draws nothing.
  if (item < 0 || item >= kConfigItemCount) return;
  // The checks run in this order, so a radio item is never drawn as a slider or switch; what is
  // left are plain buttons.
  if (GroupOf(item)) return DrawRadioGroup(item, pressed);
  if (IsSlider(item)) return DrawSlider(item, pressed);
  if (IsSwitch(item)) return DrawSwitch(item, pressed);
  if (item == kFaceName) return DrawFaceName();
  const ControlRow& row = m_Items[item];
  RestoreControl(row, m_Back, &m_Shown);
  // The open page's tab always looks pressed.
  const bool current = item == kTab0 + m_nPage;
  const ControlLook look = current || (pressed && item == m_nHover) ? ControlLook::kPressed
                           : item == m_nHover                       ? ControlLook::kHover
                                                                    : ControlLook::kNormal;
  BlendControlLook(row, look, m_Chip, &m_Shown);
  // The face arrows act when drawn pressed, after their look is drawn.
  if (pressed && (item == kPrevFace || item == kNextFace)) StepFace(item == kNextFace ? 1 : -1);
}

void CConfigMode::DrawRadioGroup(int item, bool pressed) {
  const RadioGroup& g = *GroupOf(item);
  // Pressing moves the selection to this item before the group is redrawn.
  if (pressed)
    for (int i = g.first; i <= g.last; ++i) m_Items[i].state = i == item ? 1 : 0;
  for (int i = g.first; i <= g.last; ++i) {
    const ControlRow& row = m_Items[i];
    RestoreControl(row, m_Back, &m_Shown);
    const ControlLook look = row.state   ? ControlLook::kPressed
                             : i == m_nHover ? ControlLook::kHover
                                             : ControlLook::kNormal;
    BlendControlLook(row, look, m_Chip, &m_Shown);
  }
  if (!pressed) return;
  // k is the position in the group: pressing item 13 gives text speed 2, and yes/no groups turn
  // position 0 into 1.
  const int k = item - g.first;
  ConfigRecord& w = m_Work;
  switch (g.first) {
    case 4:
      w.nScreenMode = k;
      SetScreenMode(m_hMainWnd, k);
      break;
    case 7: w.bEffectsOff = g_bEffectsOff = k; break;
    case 9:
      w.bSmoothCursor = g_bSmoothCursor = 1 - k;
      if (m_pKeyMgr) m_pKeyMgr->m_Mouse.m_bSmoothCursor = g_bSmoothCursor;
      break;
    case 11: w.nTextSpeed = g_nTextSpeed = k; break;
    case 19: w.bSkipReadOnly = g_bSkipReadOnly = 1 - k; break;
    case 21: w.bStopVoiceOnClick = g_bStopVoiceOnClick = 1 - k; break;
    case 29: w.bVoiceDucking = g_bVoiceDucking = 1 - k; break;
    // The voice-kind pairs set or clear one bit of the live value and copy it into m_Work.
    case 31: w.nVoiceKinds = g_nVoiceKinds = SetBit(g_nVoiceKinds, 1, k == 0); break;
    case 33: w.nVoiceKinds = g_nVoiceKinds = SetBit(g_nVoiceKinds, 2, k == 0); break;
    default: break;
  }
}

void CConfigMode::DrawSlider(int item, bool pressed) {
  const ControlRow& row = m_Items[item];
  // The whole track, sx + w wide, is restored so the old knob disappears.
  CopyBufferRect(&m_Shown, row.x, row.y, row.sx + row.w, row.h, &m_Back, row.x, row.y);
  // The knob is drawn state pixels to the right of the track's start.
  ControlRow knob = row;
  knob.x += row.state;
  const ControlLook look = pressed ? ControlLook::kPressed : item == m_nHover ? ControlLook::kHover : ControlLook::kNormal;
  BlendControlLook(knob, look, m_Chip, &m_Shown);
  if (pressed) ApplySlider(item, ValueOf(row));
}

void CConfigMode::ApplySlider(int item, int v) {
  ConfigRecord& w = m_Work;
  switch (item) {
    case kAutoSpeed:
      // One slider sets both auto values in proportion; v 50 gives half of each maximum, rounded
      // down.
      w.nAutoMsPerChar = g_nAutoMsPerChar = std::min(v * kAutoMsMax / 100, kAutoMsMax);
      w.nAutoBaseSec = g_nAutoBaseSec = std::min(v * kAutoBaseMax / 100, kAutoBaseMax);
      break;
    case kMusicLevel:
      ApplyMusicLevel(v, m_pMoviePlayer);
      w.nBgmLevel = v;
      break;
    case kVoiceLevel:
      ApplyVoiceLevel(v);
      w.nVoiceLevel = v;
      break;
    case kEffectLevel:
      ApplyEffectLevel(v);
      w.nSeLevel = v;
      break;
    default:
      // Any other slider is a speaker's; all speaker levels are then copied back into m_Work.
      SetVoiceVolume(item, v);
      std::copy(std::begin(g_anSpeakerLevel), std::end(g_anSpeakerLevel), w.anSpeakerLevel);
      break;
  }
}

void CConfigMode::DrawSwitch(int item, bool pressed) {
  ControlRow& row = m_Items[item];
  RestoreControl(row, m_Back, &m_Shown);
  // Pressing toggles. State 1 is off, drawn pressed, or selected when under the cursor.
  if (pressed) row.state = row.state ? 0 : 1;
  const bool hovered = item == m_nHover;
  const ControlLook look = row.state ? (hovered ? ControlLook::kSelected : ControlLook::kPressed)
                                     : (hovered ? ControlLook::kHover : ControlLook::kNormal);
  BlendControlLook(row, look, m_Chip, &m_Shown);
  if (pressed) ApplySwitch(item, row.state);
}

void CConfigMode::ApplySwitch(int item, int off) {
  // off is the switch state, 1 for off.
  const int on = off ? 0 : 1;
  ConfigRecord& w = m_Work;
  switch (item) {
    case kMusicSwitch:
      ApplyMusicSwitch(on, m_pMoviePlayer);
      w.bMusicOn = on;
      break;
    case kVoiceSwitch:
      ApplyVoiceSwitch(on);
      w.bVoiceOn = on;
      break;
    case kEffectSwitch:
      ApplyEffectsSwitch(on);
      w.bSoundOn = on;
      break;
    default:
      SetSpeakerVoice(item, on);
      std::copy(std::begin(g_abSpeakerVoice), std::end(g_abSpeakerVoice), w.abSpeakerVoice);
      break;
  }
}

// The face the text is drawn in: a face that is not installed shows its
// stand-in.
void CConfigMode::DrawFaceName() {
  const ControlRow& row = m_Items[kFaceName];
  RestoreControl(row, m_Back, &m_Shown);
  char drawn[LF_FACESIZE];
  GetDrawnFaceName(m_Work.szFontFace, drawn);
  // The drawn face is selected at size 24 before drawing, so the name shows in its own face.
  m_Font.Select(m_ScreenDesc.hDC, RendererFontWithSjis(drawn, 24));
  g_AntiFont.DrawText(row.x + 2, drawn, m_Shown.m_pBits, 0, row.y + 2, static_cast<int>(std::strlen(drawn)));
}

// A face that is not installed steps to the first or the last one.
void CConfigMode::StepFace(int step) {
  if (g_nFontCount <= 0) return;
  // Wraps both ways: with 10 faces, index 9 plus 1 is 0, and index 0 minus 1 is (0 - 1 + 10) % 10
  // = 9.
  if (m_nFaceIndex < 0 || m_nFaceIndex >= g_nFontCount)
    m_nFaceIndex = step > 0 ? 0 : g_nFontCount - 1;
  else
    m_nFaceIndex = (m_nFaceIndex + step + g_nFontCount) % g_nFontCount;
  GetFontName(m_nFaceIndex, m_Work.szFontFace);
  // A face chosen with the arrows is no longer the reset's.
  m_bFaceReset = false;
  DrawFaceName();
}

int CConfigMode::HitItem(int x, int y) const {
  // A slider is hit only on its knob; clicks elsewhere on the track are found by HitTrack.
  const auto hit = [this, x, y](int i) {
    ControlRow row = m_Items[i];
    if (IsSlider(i)) row.x += row.state;  // the knob
    return HitControl(row, x, y);
  };
  int found = kNone;
  // The shared buttons are tried first, but a page control under the same point wins.
  for (int i = 0; i <= kBack && found == kNone; ++i)
    if (hit(i)) found = i;
  for (int i = kBack + 1; i < kConfigItemCount; ++i)
    if (OnPage(i) && hit(i)) return i;
  return found;
}

int CConfigMode::HitTrack(int x, int y) const {
  for (int i = kBack + 1; i < kConfigItemCount; ++i) {
    const ControlRow& r = m_Items[i];
    if (OnPage(i) && IsSlider(i) && x >= r.x && x < r.x + r.sx + r.w && y >= r.y && y < r.y + r.h) return i;
  }
  return kNone;
}

void CConfigMode::Update() {
  m_nHover = HitItem(m_ptMouse.x, m_ptMouse.y);
  // Only a hover change redraws, and then only the old and the new control.
  if (m_nHover == m_nPrevHover) return;
  const int prev = m_nPrevHover;
  m_nPrevHover = m_nHover;
  DrawControl(prev, false);
  DrawControl(m_nHover, false);
  PaintWhole();
}

void CConfigMode::DragSlider() {
  if (!IsSlider(m_nHover)) return;
  POINT pt{};
  GetCursorGamePos(&pt);
  ControlRow& row = m_Items[m_nHover];
  // Centres the knob under the cursor. With x 100, w 20 and sx 200, a cursor at 160 gives raw 25,
  // value 75 on the reversed slider and knob offset 50, whose centre is at 160.
  const int raw = std::clamp((pt.x - row.w / 2 - row.x) * 100 / row.sx, 0, 100);
  const int v = row.kind == 1 ? 100 - raw : raw;
  const int knob = KnobFor(row, v);
  // Nothing is redrawn or applied when neither the knob nor the value changes.
  if (knob == row.state && v == ValueOf(row)) return;
  row.state = knob;
  DrawSlider(m_nHover, false);
  PaintWhole();
  ApplySlider(m_nHover, v);
}

void CConfigMode::HoldDecide() {
  // When the screen had already ended on entry, a false PumpMessage only breaks out if a close was
  // asked or the screen failed; otherwise any false PumpMessage breaks out.
  const bool ended = m_bRunning == 0;
  while (IsDown(KEY_DECIDE)) {
    DragSlider();
    if (!PumpMessage(kClipRestMs) && (!ended || m_bCloseRequested || m_nResult == kModeNotRun)) break;
  }
}

void CConfigMode::OnDecide() {
  const int item = m_nHover;
  const auto press = [this](int i) {
    DrawControl(i, true);
    PaintWhole();
    HoldDecide();
  };
  if (item == kReset) {
    press(item);
    // The engine's own box is tried first; kModeNotRun from it falls back to the system OK/Cancel
    // box, whose OK is 1.
    int answer = AskResetDialog();
    // A quit confirmed over the question ended it, and ends this screen.
    if (m_bCloseRequested) return;
    if (answer == kModeNotRun)
      answer = plat::Get().MessageBox(m_hMainWnd, SjisText(u8"初期化してもよろしいですか？"), SjisText(u8"確認"),
                                      MB_OKCANCEL);
    if (answer == 1) ResetToDefaults();
    // Either way the page is drawn again from m_Work.
    if (DrawPage()) RedrawAll();
  } else if (item == kTab0 || item == kTab1) {
    // The open page's tab does nothing.
    if (item - kTab0 != m_nPage) {
      press(item);
      m_nPage = item - kTab0;
      if (DrawPage()) RedrawAll();
    }
  } else if (item == kBack) {
    press(item);
    m_bRunning = 0;
    m_nResult = 0;
  } else if (item != kNone) {
    press(item);
  } else if (const int track = HitTrack(m_ptMouse.x, m_ptMouse.y); track != kNone) {
    // A click on a track away from its knob makes that slider the hover and jumps its knob there.
    m_nHover = track;
    DragSlider();
  }
  PaintWhole();
  // Drags keep following the cursor while decide stays held.
  HoldDecide();
}

void CConfigMode::OnCancel() {
  // The result stays at the 0 set by Init.
  WaitDecideRelease(KEY_CANCEL);
  m_bRunning = 0;
}

// Arrow keys are only waited out.
void CConfigMode::OnUp() { WaitDecideRelease(KEY_UP); }
void CConfigMode::OnDown() { WaitDecideRelease(KEY_DOWN); }
void CConfigMode::OnLeft() { WaitDecideRelease(KEY_LEFT); }
void CConfigMode::OnRight() { WaitDecideRelease(KEY_RIGHT); }

// The engine's own box stays free: a close asked meanwhile puts the quit
// question over this one, as over any screen. A confirmed quit ends this
// question and then the screen, each posting the close on.
int CConfigMode::AskResetDialog() {
  // A second question while one is open answers 2, which OnDecide does not take as yes.
  if (m_bAsking) return 2;
  m_bAsking = true;
  const ModeContext ctx{m_pHookList, m_hMainWnd, m_pKeyMgr, &m_ScreenDesc, 1};
  m_MsgMode.m_pBlendTable = m_pBlendTable;
  const int answer = m_MsgMode.Execute(ctx, MSGBOX_RESET, nullptr);
  // The message mode is taken off the hook list once answered.
  if (m_pHookList) m_pHookList->Remove(&m_MsgMode);
  // A close asked inside the question is passed on to the main window.
  if (m_MsgMode.m_bCloseRequested) plat::Get().PostMessage(m_hMainWnd, WM_CLOSE, 0, 0);
  m_bAsking = false;
  return answer;
}

// The auto minimum, the fades and the face are not applied here; the face
// of the record is taken when the screen is left.
void CConfigMode::ResetToDefaults() {
  // Applies the defaults to the live settings and sound now, so they take effect while the screen
  // is still open.
  m_Work = g_DefaultConfig;
  m_bFaceReset = true;
  const ConfigRecord& d = m_Work;
  SetScreenMode(m_hMainWnd, d.nScreenMode);
  g_bEffectsOff = d.bEffectsOff;
  g_bSmoothCursor = d.bSmoothCursor;
  if (m_pKeyMgr) m_pKeyMgr->m_Mouse.m_bSmoothCursor = d.bSmoothCursor;
  g_nTextSpeed = d.nTextSpeed;
  g_nAutoMsPerChar = d.nAutoMsPerChar;
  g_nAutoBaseSec = d.nAutoBaseSec;
  g_bSkipReadOnly = d.bSkipReadOnly;
  g_bStopVoiceOnClick = d.bStopVoiceOnClick;
  ApplyMusicLevel(d.nBgmLevel, m_pMoviePlayer);
  ApplyMusicSwitch(d.bMusicOn, m_pMoviePlayer);
  ApplyVoiceLevel(d.nVoiceLevel);
  ApplyVoiceSwitch(d.bVoiceOn);
  ApplyEffectLevel(d.nSeLevel);
  ApplyEffectsSwitch(d.bSoundOn);
  g_bVoiceDucking = d.bVoiceDucking;
  std::copy(std::begin(d.anSpeakerLevel), std::end(d.anSpeakerLevel), g_anSpeakerLevel);
  std::copy(std::begin(d.abSpeakerVoice), std::end(d.abSpeakerVoice), g_abSpeakerVoice);
  g_nVoiceKinds = d.nVoiceKinds;
  // Speaker rows follow the just-copied globals.
  SyncSpeakerControls();
}

void CConfigMode::ApplyFace() {
  // Nothing to do when the face did not change. Otherwise the font is recreated, the cell width
  // recomputed and the open backlog or shown message page redrawn in the new face.
  if (std::strcmp(m_Work.szFontFace, g_szFontFace) == 0) return;
  SjisCopy(g_szFontFace, sizeof g_szFontFace, m_Work.szFontFace);
  VsCreateFont(g_pVsFront, g_szFontFace, g_nFontSize);
  g_nFontWidth = FontCellWidth();
  if (g_nPending == PND_BACKLOG) {
    DrawBacklogView();
  } else if (const CMsgWindow* window = CurrentMsgWindow(); window && window->m_nShown == 1) {
    DrawMessagePage(nullptr, 1);
  }
}
