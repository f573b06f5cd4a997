/*
 * Applies a prepared save-slot record to the running game. ApplySlotLoad stops the running script
 * and every sound channel and copies the slot's texts and modes into the globals. It then puts in
 * the stack, variable and constant lists built beforehand and rebuilds windows, sprites, overlays,
 * wait buttons and gauges. The table helpers remake a global table only when its size differs from
 * the record's, then fill it. Afterwards the script image and read mark are taken up and the scene
 * screen is drawn from the restored records. The backlog restarts, the typewriter is placed in the
 * saved line, the load fade starts and the sounds play again.
 */
#include "scenario/saved/save_slot_apply.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "frame/app_frame.h"
#include "frame/arc.h"
#include "frame/sjis_text.h"
#include "graphics/scene/button_caption.h"
#include "graphics/picture/colour_filters.h"
#include "graphics/effects/effect_queue.h"
#include "graphics/image/image_load.h"
#include "graphics/scene/scene_compose.h"
#include "graphics/scene/scene_state.h"
#include "graphics/scene/sprite_draw.h"
#include "graphics/screen/virtual_screen.h"
#include "scenario/backlog/backlog.h"
#include "scenario/backlog/backlog_list.h"
#include "scenario/backlog/backlog_page.h"
#include "scenario/message/choice.h"
#include "scenario/core_state.h"
#include "scenario/scene/gauge.h"
#include "scenario/script/macro_call.h"
#include "scenario/window/message_window.h"
#include "scenario/message/msg_system.h"
#include "scenario/window/msg_window_table.h"
#include "scenario/script/named_constants.h"
#include "scenario/saved/read_marks.h"
#include "scenario/saved/save_slots.h"
#include "scenario/script/script_context.h"
#include "scenario/script/script_error.h"
#include "scenario/script/script_position.h"
#include "scenario/saved/settings.h"
#include "scenario/script/sjis_chars.h"
#include "scenario/sound/play_by_kind.h"
#include "scenario/scene/sprite_table.h"
#include "scenario/text/text_buffer.h"
#include "scenario/text/text_expand.h"
#include "scenario/message/text_mode.h"
#include "scenario/message/wait_buttons.h"
#include "scenario/window/window_pictures.h"
#include "scenario/commands/window_title.h"
#include "sound/sound.h"

namespace {

constexpr int32_t kLoadFadeEffect = 80;
constexpr int32_t kLoadFadeMs = 500;
// The last cel given to every wait button and to window buttons left without a picture.
constexpr int8_t kButtonLastCel = 2;
// Valid gauge directions run from 0 to 3; the restored scene draws only left-to-right bars and
// reports any direction outside that range.
constexpr int16_t kGaugeLeftToRight = 0;
constexpr int16_t kGaugeLastDirection = 3;

// As the slot holds it when it fits, a lone lead byte at its end too, so
// that the game saves it back byte for byte; cut between characters when not.
void Copy(char* field, size_t size, const std::string& text) {
  // A size below the field's means the text and its terminator fit: a 31-byte text goes raw into a
  // 32-byte field, while a 32-byte one is cut by SjisCopy.
  if (text.size() < size)
    std::memcpy(field, text.c_str(), text.size() + 1);
  else
    SjisCopy(field, size, text.c_str());
}
// Takes the size from the array type, so a fixed field cannot be given a wrong size.
template <size_t N>
void Copy(char (&field)[N], const std::string& text) {
  Copy(field, N, text);
}

// Puts a built list in place; the old one goes after the new one is in, so
// an index kept beside the list sees another head.
void Replace(CVarNode** list, CVarNode** built) {
  CVarNode* old = *list;
  *list = *built;
  *built = nullptr;
  VarListFree(&old);
}

// A picture by name into a scene record, or the record's name emptied.
void LoadOrEmpty(CSprite* record, const std::string& name, int filter, int trueColour) {
  // Sprites call LoadGraphic with filter and true colour both 1; icons and frames pass 0.
  if (name.empty())
    record->m_szName[0] = '\0';
  else
    LoadGraphic(record, name.c_str(), 0, g_pGrpArc, filter, trueColour);
}

void ApplyIcon(CSprite* icon, const SlotIcon& saved) {
  LoadOrEmpty(icon, saved.name, 0, 0);
  icon->m_nX = static_cast<int16_t>(saved.x);
  icon->m_nY = static_cast<int16_t>(saved.y);
  icon->m_nLastCel = static_cast<int8_t>(saved.lastCel);
  // The cel starts again at 0, whatever cel was shown before.
  icon->m_nCel = 0;
}

// Every record makes a button, so that the next save writes the same list:
// one without a picture, or whose picture does not load, is a blank button
// that is neither seen nor hit.
void ApplyWindowButtons(CMsgWindow* w, const std::vector<SlotWindowButton>& buttons) {
  // The old chain goes first, so the saved list replaces it rather than adding to it.
  FreeWindowButtons(w);
  CButton* last = nullptr;
  for (const SlotWindowButton& saved : buttons) {
    // calloc zeroes the button, so its next link and tooltip start null and the chain ends at the
    // last button built.
    auto* b = static_cast<CButton*>(std::calloc(1, sizeof(CButton)));
    // Running out of memory stops here, and the chain keeps the buttons built so far.
    if (!b) return;
    // Without a picture, the position and last cel are set here, so the blank button keeps its
    // saved place.
    if (saved.image.empty() || !LoadButtonPicture(b, saved.image.c_str(), saved.x, saved.y)) {
      b->m_nX = static_cast<int16_t>(saved.x);
      b->m_nY = static_cast<int16_t>(saved.y);
      b->m_nLastCel = kButtonLastCel;
    }
    Copy(b->m_szCommand, saved.command);
    if (!saved.tooltip.empty()) b->m_pTooltip = NewTooltip(saved.tooltip.c_str(), saved.tipX, saved.tipY);
    // Each button is appended at the tail, so the chain keeps the record's order.
    if (last)
      last->m_pNext = b;
    else
      w->m_pButtons = b;
    last = b;
  }
}

void ApplyWindow(CMsgWindow* w, const SlotWindow& s) {
  std::copy(std::begin(s.darken), std::end(s.darken), w->m_abDarken);
  w->m_nX = s.x;
  w->m_nY = s.y;
  w->m_nW = s.w;
  w->m_nH = s.h;
  w->m_nDarkenPercent = s.darkenPercent;
  w->m_nInnerX = s.innerX;
  w->m_nInnerY = s.innerY;
  w->m_nInnerW = s.innerW;
  w->m_nInnerH = s.innerH;
  std::copy(std::begin(s.fill), std::end(s.fill), w->m_abFill);
  // The player's setting, not the one of the saved game.
  w->m_nOpacity = static_cast<uint8_t>(g_nWindowOpacity);
  w->m_nOriginX = s.originX;
  w->m_nOriginY = s.originY;
  w->m_nLineGap = s.lineGap;
  w->m_nCharGap = s.charGap;
  w->m_nLinesPerPage = s.linesPerPage;
  w->m_nCharsPerLine = s.charsPerLine;
  // A window saved without a frame has its frame pictures freed and its frame record emptied.
  if (s.hasFrame) {
    LoadOrEmpty(&w->m_Frame, s.frame, 0, 0);
    w->m_Frame.m_nX = static_cast<int16_t>(s.frameX);
    w->m_Frame.m_nY = static_cast<int16_t>(s.frameY);
    w->m_Frame.m_nLastCel = 0;
    w->m_Frame.m_nCel = 0;
  } else {
    FreeSpritePictures(&w->m_Frame);
    w->m_Frame = CSprite{};
  }
  // An icon or button list absent from the slot leaves the window's current one in place.
  if (s.fp.present) {
    ApplyIcon(&w->m_FpIcon, s.fp);
    w->m_nFpMode = s.fp.mode;
  }
  if (s.pp.present) ApplyIcon(&w->m_PpIcon, s.pp);
  if (s.hasButtons) ApplyWindowButtons(w, s.buttons);
}

void ApplyWindows(const SaveSlotRecord& r) {
  const int count = static_cast<int>(r.windows.size());
  // The table is remade only when the count differs; a record with no windows frees them all.
  if (count != g_nMsgWndCount) {
    if (count > 0) MakeMsgWindows(count);
    else FreeMsgWindows();
  }
  // The minimum keeps the loop inside the table even if fewer windows were made than asked.
  for (int i = 0; i < std::min(count, g_nMsgWndCount); ++i)
    if (CMsgWindow* w = g_ppMsgWnd[i]) ApplyWindow(w, r.windows[i]);
  // An index beyond the table becomes -1: with 2 windows, a saved 2 or 5 means no current window.
  g_nCurMsgWnd = r.curMsgWnd < g_nMsgWndCount ? r.curMsgWnd : -1;
}

void ApplySprites(const std::vector<SlotSprite>& sprites) {
  const int count = static_cast<int>(sprites.size());
  // The table is remade only when its size differs, so matching sprites are reused and reloaded in
  // place.
  if (count != g_nSpriteCount) MakeSpriteTable(count);
  for (int i = 0; i < std::min(count, g_nSpriteCount); ++i) {
    CSprite* s = g_ppSprite[i];
    if (!s) continue;
    const SlotSprite& saved = sprites[i];
    LoadOrEmpty(s, saved.name, 1, 1);
    s->m_nX = saved.x;
    s->m_nY = saved.y;
    s->m_nLastCel = saved.lastCel;
    s->m_nCel = saved.cel;
    s->m_nClass = saved.layerClass;
    s->m_nBlend = saved.blend;
    s->m_nAnchor = saved.anchor;
    s->m_nSeq = saved.seq;
  }
}

void ApplyFall(CFall* fall, int32_t state, int32_t kind) {
  // An unknown state leaves the fall as it is, and fading out changes only a fall that is running
  // now.
  switch (state) {
    case CFall::kOff:
      fall->m_nState = CFall::kOff;
      fall->m_nOpacity = 0;
      fall->m_nQueuedType = CFall::kNoType;
      break;
    case CFall::kRunning: fall->Start(kind); break;
    case CFall::kFadingOut:
      if (fall->m_nState == CFall::kRunning) fall->m_nState = CFall::kFadingOut;
      break;
    default: break;
  }
}

// A filter shown when the game was saved is shown again at once, as it was.
void ApplyFilter(CFilter* filter, const SlotOverlays& o) {
  switch (o.filterState) {
    case CFilter::kOff:
      filter->m_nState = CFilter::kOff;
      filter->m_nOpacity = 0;
      break;
    case CFilter::kShown:
      // A filter that fails to reload keeps its previous state and name.
      if (filter->Reload(o.filterName.c_str())) {
        Copy(filter->m_szName, o.filterName);
        filter->m_nState = CFilter::kShown;
        filter->m_nOffsetX = filter->m_pcPixFr->Width();
        filter->m_nOffsetY = filter->m_pcPixFr->Height();
        filter->m_nOpacity = 255;
      }
      break;
    case CFilter::kFadingOut:
      if (filter->m_nState == CFilter::kShown) filter->m_nState = CFilter::kFadingOut;
      break;
    default: break;
  }
  // Scroll speeds are taken whatever the state, even when the reload failed.
  filter->m_nSpeedX = o.scrollX;
  filter->m_nSpeedY = o.scrollY;
}

void ApplyOverlays(const SlotOverlays& o) {
  CSceneState& scene = *SceneState();
  scene.m_nRasterPhase = o.rasterPhase;
  scene.m_nRasterKind = o.rasterKind;
  // DrawRestoredScene clears the scene screen with this colour, so the overlays must be applied
  // before the scene is drawn.
  g_dwFillColor = o.fillColour;
  if (CCoreState* core = CoreState()) core->m_bReadColour = o.readColour;
  g_nCancelButton = o.cancelValue;
  ApplyFall(&scene.m_Fall, o.fallState, o.fallKind);
  ApplyFilter(&scene.m_Filter, o);
}

void ApplyWaitButtons(const std::vector<SlotWaitButton>& buttons) {
  const int count = static_cast<int>(buttons.size());
  if (count != g_nButtonCount) MakeWaitButtonTable(count);
  for (int i = 0; i < std::min(count, g_nButtonCount); ++i) {
    CButton* b = g_ppButton[i];
    if (!b) continue;
    const SlotWaitButton& saved = buttons[i];
    if (saved.name.empty())
      b->m_szName[0] = '\0';
    else
      LoadGraphic(b, saved.name.c_str(), g_pGrpArc);
    b->m_nX = static_cast<int16_t>(saved.x);
    b->m_nY = static_cast<int16_t>(saved.y);
    b->m_nLastCel = kButtonLastCel;
    b->m_nCel = 0;
    Copy(b->m_szCaption, saved.caption);
    b->m_nCaptionDx = static_cast<int16_t>(saved.captionDx);
    b->m_nCaptionDy = static_cast<int16_t>(saved.captionDy);
  }
}

void ApplyGauges(const std::vector<SlotGauge>& gauges) {
  const int count = static_cast<int>(gauges.size());
  if (count != g_nGaugeCount) MakeGauges(count);
  for (int i = 0; i < std::min(count, g_nGaugeCount); ++i) {
    CGauge* g = g_ppGauge[i];
    if (!g) continue;
    const SlotGauge& saved = gauges[i];
    g->m_nRed = saved.red;
    g->m_nGreen = saved.green;
    g->m_nBlue = saved.blue;
    g->m_nX = saved.x;
    g->m_nY = saved.y;
    g->m_nW = saved.w;
    g->m_nH = saved.h;
    g->m_nTint = saved.tint;
    g->m_bShown = static_cast<uint8_t>(saved.shown);
    g->m_nDirection = saved.direction;
    g->m_nMax = saved.max;
    g->m_nValue = saved.value;
  }
}

void DrawOnScene(CSprite* s) { DrawSprite(s, s->m_nX, s->m_nY, g_pVsScene, s->m_nCel, s->m_nLastCel, 255, 0, 0); }

// The scene screen drawn from the restored records before the composition:
// the background, the wait buttons in use, the shown gauges, the other
// sprites.
void DrawRestoredScene() {
  VsClear(g_pVsScene, g_dwFillColor);
  // Sprite 0 is the background and is drawn first, under the buttons, gauges and other sprites.
  if (CSprite* background = SpriteAt(0); background && background->m_szName[0]) DrawOnScene(background);
  for (int i = 0; g_ppButton && i < g_nButtonCount; ++i) {
    CButton* b = g_ppButton[i];
    if (!b) continue;
    // Every button is first hidden; only one with a picture name is shown again, at cel 0.
    b->m_nCel = kButtonHidden;
    if (!b->m_szName[0]) continue;
    b->m_nCel = 0;
    DrawSprite(b, b->m_nX, b->m_nY, g_pVsScene, 0, kButtonLastCel, 255, 0, 0);
    if (g_pVsScene) DrawButtonCaption(b, g_pVsScene->m_pBits);
  }
  for (int i = 0; g_ppGauge && i < g_nGaugeCount; ++i) {
    const CGauge* g = g_ppGauge[i];
    if (!g || !g->m_bShown) continue;
    // Directions 1 to 3 are accepted but not drawn here; only a direction outside 0 to 3 raises a
    // script error.
    if (g->m_nDirection == kGaugeLeftToRight)
      DrawGaugeBar(*g);
    else if (g->m_nDirection < kGaugeLeftToRight || g->m_nDirection > kGaugeLastDirection)
      ShowScriptError(SjisText(u8"ゲージに設定された方向が不正です。"), kCaptionDebug);
  }
  // The loop starts at 1 because sprite 0 was already drawn as the background.
  for (int i = 1; i < g_nSpriteCount; ++i)
    if (CSprite* s = SpriteAt(i); s && s->m_szName[0]) DrawOnScene(s);
}

void RestartBacklog(const SaveSlotRecord& r) {
  // The backlog starts over with one entry: the saved current text in text mode 2, and the
  // restored log line otherwise.
  VarListFree(&g_pBacklogList);
  g_nBacklogLines = 0;
  g_pBacklogPage = nullptr;
  Copy(g_szVoiceName, r.voice);
  AddBacklogEntry(g_nTextMode == 2 ? r.currentText.c_str() : g_pLogLine);
}

// The saved line's text again, the typewriter where it stood in it. When
// the log line stands in for the text, all of it has been shown: the
// typewriter stands at its end, so that the line break a text ended with is
// neither typed nor drawn again.
void PlaceAtSavedLine(const SaveSlotRecord& r) {
  CScriptContext& root = g_ScriptRoot;
  root.m_nLine = r.line;
  // FileLine can give null, and then no text is expanded for this line.
  root.m_pLineNode = FileLine(r.line);
  root.m_pTextStart = root.m_pRead = g_pTextBuf;
  if (root.m_pLineNode) ExpandTextLine(VarText(root.m_pLineNode));
  // Copies are taken because the page returned is one of these two strings, told apart by address
  // below.
  const std::string expanded = g_pTextBuf, log = g_pLogLine;
  const std::string& page = PageTextAfterLoad(expanded, log);
  size_t offset = static_cast<size_t>(r.readOffset);
  if (&page != &expanded) {
    // The log text replaces the buffer, and the typewriter goes to its end.
    SjisCopy(g_pTextBuf, kTextBufSize, page.c_str());
    offset = page.size();
  }
  // The offset is capped at the buffer's length: a saved offset of 500 in a 120-byte text lands at
  // 120.
  root.m_pRead = g_pTextBuf + std::min(offset, std::strlen(g_pTextBuf));
}

void RestartSounds(int32_t savedBgmMode) {
  char name[kSoundNameSize];
  if (g_szBgmName[0]) {
    std::memcpy(name, g_szBgmName, sizeof name);
    // A saved BGM mode of 2 passes 0 as the third argument; any other mode passes 1.
    PlayNamedSound("bgm", name, savedBgmMode == 2 ? 0 : 1, 0);
  }
  // The environment sound restarts only in mode 2.
  if (g_szEnvName[0] && g_nEnvMode == 2) {
    std::memcpy(name, g_szEnvName, sizeof name);
    PlayNamedSound("env", name, 0, 0);
  }
}

}  // namespace

void ApplySlotLoad(PreparedLoad* load, int slot) {
  const SaveSlotRecord& r = load->record;
  CCoreState* core = CoreState();
  // Nothing of the replaced script may run on: a macro call, or a command's
  // own loop in this pass.
  EndAllMacroCalls();
  if (core) core->m_bAbortStep = 1;
  MsgResetActiveWindow();
  for (int channel = 0; channel < kSoundChannels; ++channel) StopSound(channel);
  g_nSkipState = 1;

  Copy(g_szCaption, r.caption);
  Copy(g_szSaveComment, r.comment);
  Copy(g_ScriptRoot.m_szFile, r.file);
  Copy(g_szSection, r.section);
  // The log line is reached through a pointer, so its size is given as kLogLineSize.
  Copy(g_pLogLine, kLogLineSize, r.logLine);
  g_nBgmMode = r.bgmMode;
  g_bBgmKeep = r.bgmKeep;
  Copy(g_szBgmName, r.bgmName);
  g_nSeMode = r.seMode;
  Copy(g_szSeName, r.seName);
  g_nEnvMode = r.envMode;
  Copy(g_szEnvName, r.envName);
  g_nMonoMode = r.monoMode;
  g_nTextMode = r.textMode;

  // The stack, variables and constants built during preparation go in whole, and the old lists are
  // freed after them.
  Replace(&g_ScriptRoot.m_pStack, &load->pStack);
  Replace(&g_ScriptRoot.m_pVars, &load->pVars);
  Replace(&g_pConstList, &load->pConsts);
  // The choice count comes straight from the record, and each saved choice fills the entry of the
  // same index.
  g_nChoiceCount = static_cast<int>(r.choices.size());
  for (size_t i = 0; i < r.choices.size(); ++i) {
    CChoice* c = g_apChoice[i];
    c->x = r.choices[i].x;
    c->y = r.choices[i].y;
    c->w = r.choices[i].w;
    c->h = r.choices[i].h;
    Copy(c->szText, r.choices[i].text);
  }
  // Order matters here: ApplyOverlays sets the fill colour, and the button and gauge tables must
  // be in place before DrawRestoredScene reads them.
  ApplyWindows(r);
  ApplySprites(r.sprites);
  ApplyOverlays(r.overlays);
  ApplyWaitButtons(r.buttons);
  ApplyGauges(r.gauges);

  // The slot's line numbers were taken in these numberings.
  for (const SlotFileNumbering& n : r.numbering) KeepFileNumbering(n.file.c_str(), n.joinLines);
  UseScriptImage(&load->script, r.section.c_str());
  SceneState()->m_bSceneHeld = 0;
  Copy(g_szSubLabel, r.subLabel);
  // This runs after the sub label is copied, so MarkRead keys the mark by the loaded file, section
  // and sub label; it also writes readal.dat.
  SaveReadFlags();

  DrawRestoredScene();
  RestartBacklog(r);
  PlaceAtSavedLine(r);
  // The deadline is half the log line's byte count: a 40-byte line gives 20.
  SetAutoDeadline(static_cast<int64_t>(std::strlen(g_pLogLine) / 2));
  ComposeScene(0);
  // Only the quick slot copies the composed front screen to the clean screen.
  if (slot == kQuickSlot) VsCopyRect(0, 0, kVsWidth - 1, kVsHeight - 1, 0, 0, g_pVsFront, g_pVsClean);
  // The load fade runs for kLoadFadeMs from now and carries the saved pending value and prompt
  // flag.
  SetEffect(kLoadFadeEffect, 0, 0, kVsWidth, kVsHeight, kLoadFadeMs, static_cast<int32_t>(AppFrame().Now()),
            static_cast<int32_t>(r.pending), r.noPromptEnd);
  g_nPending = PND_EFFECT;
  EnableSaveLoadInTextMode0();
  ShowWindowTitle();
  g_pfnFrameProc = MsgFrameTick;
  // Sounds restart last, after the modes and names have been copied from the slot.
  RestartSounds(r.bgmMode);
}
