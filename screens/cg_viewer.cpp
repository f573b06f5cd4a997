// The gallery's viewer: the seen pictures of one group at full size, one
// after the other, each cross-faded in, scrolled once from its group's start
// to its end position and, when animated, played there in its first
// sequence until the player goes on.
#include <algorithm>
#include <string>

#include "frame/app_frame.h"
#include "frame/key_manager.h"
#include "graphics/picture/blit.h"
#include "graphics/image/grp_file.h"
#include "graphics/image/image_lookup.h"
#include "graphics/screen/virtual_screen.h"
#include "scenario/saved/settings.h"
#include "screens/album_list.h"
#include "screens/cg_mode.h"
#include "screens/mode_fades.h"

namespace {

// {group number, scroll mode}: the groups whose pictures rise; others go down.
constexpr int32_t kScrollGroups[82][2] = {
    {1, 1},  {2, 1},  {3, 1},  {4, 1},  {5, 1},  {6, 1},  {7, 1},  {8, 1},  {10, 1}, {12, 1}, {13, 1}, {14, 1},
    {15, 1}, {16, 1}, {17, 1}, {18, 1}, {19, 1}, {20, 1}, {21, 1}, {22, 1}, {23, 1}, {25, 1}, {26, 1}, {27, 1},
    {28, 1}, {29, 1}, {30, 1}, {31, 1}, {32, 1}, {34, 1}, {35, 1}, {36, 1}, {87, 1}, {37, 1}, {38, 1}, {39, 1},
    {40, 1}, {41, 1}, {42, 1}, {43, 1}, {44, 1}, {45, 1}, {46, 1}, {47, 1}, {48, 1}, {49, 1}, {50, 1}, {51, 1},
    {52, 1}, {53, 1}, {54, 1}, {55, 1}, {56, 1}, {57, 1}, {58, 1}, {59, 1}, {60, 1}, {61, 1}, {62, 1}, {63, 1},
    {64, 1}, {65, 1}, {67, 1}, {68, 1}, {69, 1}, {70, 1}, {71, 1}, {72, 1}, {73, 1}, {74, 1}, {75, 1}, {76, 1},
    {78, 1}, {79, 1}, {80, 1}, {81, 1}, {82, 1}, {24, 1}, {83, 1}, {84, 1}, {85, 1}, {86, 1},
};

constexpr int kScrollPx = 4;
// m_nViewEnd's value once the viewer is done; ViewGroup returns it.
constexpr int kEnded = 2;

// The first matching pair's mode, or 0 when the group is not listed, so only modes 0 and 1 come
// from here.
int ScrollModeOf(int32_t group) {
  for (const auto& pair : kScrollGroups)
    if (pair[0] == group) return pair[1];
  return 0;
}

uint32_t Now() { return AppFrame().Now(); }

}  // namespace

// One past the last record of the run starting at m_nGroupStart; with group words 5,5,7 and a
// start of 0 it returns 2.
int32_t CCGMode::GroupEnd() const {
  const int32_t group = ListWord(m_List.data() + size_t(m_nGroupStart) * kListRecordSize + kListGroupAt);
  int32_t i = m_nGroupStart;
  while (i < m_nRecords && ListWord(m_List.data() + size_t(i) * kListRecordSize + kListGroupAt) == group) ++i;
  return i;
}

bool CCGMode::FindAndLoad() {
  const int32_t end = GroupEnd();
  // Skips pictures not yet seen, from the current index on.
  while (m_nGroupStart + m_nViewIndex < end && !ListSeen(ListRecord(m_List, m_nGroupStart + m_nViewIndex)))
    ++m_nViewIndex;
  if (m_nGroupStart + m_nViewIndex >= end) {
    m_nViewEnd = kEnded;
    return false;
  }
  const std::string name = std::string(ListName(ListRecord(m_List, m_nGroupStart + m_nViewIndex))) + ".bmp";
  // Said as the gallery's own pictures say it: missing, or unreadable.
  std::vector<uint8_t> file = LoadGrpFile(name.c_str());
  // An empty file is reported as not openable and a failed decode as unreadable; either ends the
  // viewer through Fail below.
  bool shown = !file.empty();
  if (!shown) ShowImageOpenError(name);
  if (shown && !DecodeFrameImage(&m_Image, std::move(file))) {
    ShowImageReadError(name);
    shown = false;
  }
  if (shown) {
    // The frames stacked in the picture, with or without a sequence table;
    // a plain bitmap (24) and the formats without a frame count (-8, 32) are
    // one frame. The window must lie inside every frame.
    const CBuffer& b = m_Image.m_Buffer;
    const int kind = m_Image.m_nKind;
    m_nFrames = kind == 24 || kind == -8 || kind == 32 ? 1 : std::max<int>(1, m_Image.m_nFrames);
    // A picture 1800 pixels high with 3 frames gives frames 600 high.
    m_nFrameH = b.IsEmpty() ? 0 : b.Height() / m_nFrames;
    // The window is kVsWidth by kVsHeight, so this keeps the right and bottom limits used by
    // StartPosition, EndPosition and Scroll's std::clamp from going negative.
    if (b.IsEmpty() || b.Width() < kVsWidth || m_nFrameH < kVsHeight) {
      ShowImageReadError(name);
      shown = false;
    }
  }
  if (!shown) {
    Fail();
    m_nViewEnd = kEnded;
    return false;
  }
  m_nAnimStep = 0;
  return true;
}

// Mode 3 starts at the right edge and mode 1 at the bottom; the others start at the left and top.
// EndPosition mirrors it: mode 2 ends at the right, mode 0 at bottom = m_nFrameH - kVsHeight.
void CCGMode::StartPosition(int* x, int* y) const {
  const int right = m_Image.m_Buffer.Width() - kVsWidth, bottom = m_nFrameH - kVsHeight;
  *x = m_nScrollMode == 3 ? right : 0;
  *y = m_nScrollMode == 1 ? bottom : 0;
}

void CCGMode::EndPosition(int* x, int* y) const {
  const int right = m_Image.m_Buffer.Width() - kVsWidth, bottom = m_nFrameH - kVsHeight;
  *x = m_nScrollMode == 2 ? right : 0;
  *y = m_nScrollMode == 0 ? bottom : 0;
}

void CCGMode::CrossFade(const CBuffer& picture, int x, int y) {
  if (!RunFadeSteps(this, FadeSteps{32, 32, 7, m_dwScrollFrameMs}, 0, [&](int a) {
        const int bytes = 4 * kVsWidth;
        // Each step blends into m_Shown in place, so it mixes with the previous step's result.
        // Rows are 4 bytes a pixel, and each stride minus the row's bytes skips to the next row.
        BlendByTable(picture.Pixel(x, y), m_Shown.m_pBits, m_Shown.m_pBits, BlendOf(m_pBlendTable, a), bytes,
                     kVsHeight, int(picture.m_nStride) - bytes, int(m_Shown.m_nStride) - bytes,
                     int(m_Shown.m_nStride) - bytes);
      }))
    return;
  // The final copy makes the window exactly the picture; it is skipped when RunFadeSteps reports
  // false.
  CopyBufferRect(&m_Shown, 0, 0, kVsWidth, kVsHeight, &picture, x, y);
  PaintWhole();
}

void CCGMode::DrawAnimFrame(int x, int y) {
  const CBuffer& b = m_Image.m_Buffer;
  int frame = 0, length = 0;
  const std::vector<uint8_t>& table = m_Image.m_SeqTable;
  // The first sequence: a word not read, its count c, c frame numbers.
  if (table.size() >= 4) {
    // The count is capped by the entries present: table bytes x,x,3,0, 0,0, 2,0, 1,0 give length 3
    // and frames 0, 2, 1.
    length = std::min<int>(table[2] | table[3] << 8, int(table.size() - 4) / 2);
    if (m_nAnimStep < length) frame = table[4 + 2 * m_nAnimStep] | table[5 + 2 * m_nAnimStep] << 8;
  }
  // A frame number past the picture's frames falls back to frame 0.
  if (frame >= m_nFrames) frame = 0;
  // Frame 0 is copied; any other frame's window, frame * m_nFrameH rows down, is mixed with frame
  // 0's window at the same place.
  if (frame == 0)
    CopyBufferRect(&m_Shown, 0, 0, kVsWidth, kVsHeight, &b, x, y);
  else
    BltAlphaMix(&m_Shown, 0, 0, kVsWidth, kVsHeight, &b, x, frame * m_nFrameH + y, &b, x, y);
  // With length 3 the step goes 0, 1, 2, 0; with no sequence it stays 0.
  m_nAnimStep = uint16_t(m_nAnimStep + 1 < length ? m_nAnimStep + 1 : 0);
}

void CCGMode::DrawWindow(int x, int y) {
  // A plain bitmap (kind 24) is copied; other kinds go through DrawAnimFrame, which draws frame 0
  // when there is no sequence.
  if (m_Image.m_nKind == 24)
    CopyBufferRect(&m_Shown, 0, 0, kVsWidth, kVsHeight, &m_Image.m_Buffer, x, y);
  else
    DrawAnimFrame(x, y);
}

void CCGMode::Scroll() {
  int x, y, endX, endY;
  StartPosition(&x, &y);
  EndPosition(&endX, &endY);
  // With effects off the picture jumps straight to its end position.
  if (g_bEffectsOff != 1) {
    const bool vertical = m_nScrollMode < 2;
    const int dx = m_nScrollMode == 2 ? kScrollPx : m_nScrollMode == 3 ? -kScrollPx : 0;
    const int dy = m_nScrollMode == 0 ? kScrollPx : m_nScrollMode == 1 ? -kScrollPx : 0;
    const int right = m_Image.m_Buffer.Width() - kVsWidth, bottom = m_nFrameH - kVsHeight;
    bool going = true;
    // Each frame moves the window kScrollPx pixels, clamped to the picture. Vertical modes stop
    // when y reaches its end and horizontal ones when x does. At least one frame is drawn even
    // when start and end match, and holding CTRL jumps to the end.
    do {
      const uint32_t start = Now();
      if (IsDown(KEY_CTRL)) break;
      x = std::clamp(x + dx, 0, right);
      y = std::clamp(y + dy, 0, bottom);
      DrawWindow(x, y);
      PaintWhole();
      // Pumps messages for what is left of the frame interval; a false return stops the scroll and
      // skips the final draw.
      for (uint32_t held; going && (held = Now() - start) < m_dwScrollFrameMs;)
        going = PumpMessage(m_dwScrollFrameMs - held) != 0;
    } while (going && (vertical ? y != endY : x != endX));
    if (!going) return;
  }
  DrawWindow(endX, endY);
  PaintWhole();
  PumpMessage();
}

void CCGMode::AnimationStep() {
  // Throttled to one frame per interval, counted from the last frame drawn; it draws at the end
  // position, where Scroll leaves the window.
  if (Now() - m_dwAnimTime < m_dwScrollFrameMs) return;
  m_dwAnimTime = Now();
  int x, y;
  EndPosition(&x, &y);
  DrawAnimFrame(x, y);
  PaintWhole();
}

void CCGMode::NextPicture() {
  PaintWhole();
  // Waiting for the release keeps one press from skipping several pictures.
  WaitDecideRelease(KEY_DECIDE);
  ++m_nViewIndex;
  if (!FindAndLoad()) {
    // On a failure the viewer leaves without the fades; at the group's end it fades to black and
    // cross-fades the saved album screen back.
    if (m_nResult == kModeNotRun) return;
    FadeToBlack();
    CrossFade(m_Backup, 0, 0);
    m_nViewEnd = kEnded;
    return;
  }
  int x, y;
  StartPosition(&x, &y);
  CrossFade(m_Image.m_Buffer, x, y);
  Scroll();
  WaitDecideRelease(KEY_DECIDE);
}

// Cancel's way out: the same fade back to the saved album screen as reaching the group's end.
void CCGMode::LeaveViewer() {
  WaitDecideRelease(KEY_CANCEL);
  FadeToBlack();
  CrossFade(m_Backup, 0, 0);
  m_nViewEnd = kEnded;
  WaitDecideRelease(KEY_CANCEL);
}

int CCGMode::ViewGroup() {
  CopyWhole(m_Shown, &m_Backup);
  // Cell k of page p, counted from kCells, is group p * kPerPage + k.
  m_nGroupStart = FindGroupStart(m_nPage * kPerPage + m_nHover - kCells);
  m_nViewIndex = 0;
  m_nViewEnd = 0;
  if (FindAndLoad()) {
    FadeToBlack();
    m_nScrollMode = ScrollModeOf(ListWord(ListRecord(m_List, m_nGroupStart) + kListGroupAt));
    int x, y;
    StartPosition(&x, &y);
    CrossFade(m_Image.m_Buffer, x, y);
    Scroll();
    m_dwAnimTime = Now();
    // Runs until a picture change, cancel or a failure sets m_nViewEnd or stops the screen.
    while (m_bRunning && m_nViewEnd == 0) {
      const bool animated = m_Image.m_SeqTable.size() >= 4;
      if (animated) AnimationStep();
      if (IsDown(KEY_DECIDE))
        NextPicture();
      else if (IsDown(KEY_CANCEL))
        LeaveViewer();
      if (!m_bRunning || m_nViewEnd) break;
      const uint32_t since = Now() - m_dwAnimTime;
      // Animated pictures wait out the rest of their frame interval; still ones wait 100 between
      // polls.
      PumpMessage(animated ? (since < m_dwScrollFrameMs ? m_dwScrollFrameMs - since : 0) : 100);
    }
  }
  if (m_nResult == kModeNotRun) return m_nViewEnd;
  CopyWhole(m_Backup, &m_Shown);
  m_nScrollMode = 0;
  BuildPage();
  RedrawControls();
  return m_nViewEnd;
}
