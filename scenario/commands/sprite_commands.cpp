// The sprite and layer commands: the sprite table, the planes, places, layer
// classes, blends and anchors of its records, showing and hiding sprites and
// the background, the fill colour, the colour filter, the animation sequence
// and the picture export.
#include <algorithm>
#include <cstdlib>

#include "frame/arc.h"
#include "frame/sjis_text.h"
#include "graphics/image/abm_sequence.h"
#include "graphics/picture/colour_filters.h"
#include "graphics/image/image_buffer.h"
#include "graphics/image/image_load.h"
#include "graphics/scene/scene_compose.h"
#include "scenario/script/arg_values.h"
#include "scenario/script/args.h"
#include "scenario/commands/bad_index.h"
#include "scenario/core_calls.h"
#include "scenario/core_state.h"
#include "scenario/saved/global_vars.h"
#include "scenario/message/pending.h"
#include "scenario/commands/picture_commands.h"
#include "scenario/script/script_error.h"
#include "scenario/script/sjis_chars.h"
#include "scenario/scene/sprite_show.h"
#include "scenario/scene/sprite_table.h"
#include "scenario/message/tick_wait.h"
#include "scenario/script/var_value.h"
#include "scenario/saved/saved_picture_name.h"

namespace {

bool IsText(int n) { return g_anArgType[n] == '$'; }

// Fresh zeroed planes of w x h pixels in place of the record's blocks; its
// description stays, so the picture draws black (or not at all) until one is
// loaded into them. The alpha plane is made as long as the pixels, so an
// 8-bit description never reads past it; the background keeps its own.
// Sizes beyond what a picture can hold allocate nothing.
void PreallocatePlanes(CSprite* sprite, int32_t w, int32_t h, bool alpha) {
  const int64_t pixels = int64_t{w} * h;
  if (w <= 0 || h <= 0 || pixels * 4 > static_cast<int64_t>(kImageBufSize)) return;
  const size_t bytes = static_cast<size_t>(pixels) * 4;
  std::free(sprite->m_pPalette);
  sprite->m_pPalette = static_cast<RGBQUAD*>(std::calloc(1, kSpritePaletteBytes));
  std::free(sprite->m_pPixels);
  sprite->m_pPixels = static_cast<uint8_t*>(std::calloc(bytes, 1));
  sprite->m_nPixelBytes = sprite->m_pPixels ? bytes : 0;
  if (alpha) {
    std::free(sprite->m_pAlpha);
    sprite->m_pAlpha = static_cast<uint8_t*>(std::calloc(bytes, 1));
  }
}

// A value of 1 to `last`, else 0.
uint8_t OneOf(int32_t value, int32_t last) { return value >= 1 && value <= last ? static_cast<uint8_t>(value) : 0; }

void ApplyCh(CSprite* sprite, int32_t function, int32_t a, int32_t b) {
  switch (function) {
    case 1: PreallocatePlanes(sprite, a, b, true); break;
    case 2:
      sprite->m_nX = static_cast<int16_t>(a);
      sprite->m_nY = static_cast<int16_t>(b);
      break;
    case 4: sprite->m_nClass = static_cast<int8_t>(OneOf(a, 3)); break;
    case 5: sprite->m_nBlend = OneOf(a, 3); break;
    case 6: sprite->m_nAnchor = OneOf(a, 2); break;
    default: break;
  }
}

// bgon and cgon: false when the name is not a text (after the message).
bool ShowBackground(const char8_t* badArgument) {
  if (HasAnimatedSprite(0)) CopySceneToClean();
  if (!IsText(0)) {
    ShowScriptError(SjisText(badArgument), kCaptionDebug);
    return false;
  }
  if (CSprite* background = SpriteAt(0)) {
    WarnPictureNameCut(ArgText(0));
    LoadGraphic(background, ArgText(0), 0, g_pGrpArc, 1, 1);
    background->m_nX = static_cast<int16_t>(ArgAsInt(1));
    background->m_nY = static_cast<int16_t>(ArgAsInt(2));
  }
  g_dwFillColor = 0;
  return true;
}

// The picture gallery counts a picture as seen once a global variable of its
// name exists.
void RecordSeenPicture(const char* name) {
  char key[kVarNameSize];
  SjisCopy(key, sizeof key, name);
  const int32_t seen = 1;
  if (CVarNode* global = VarListFind(&g_pGlobalVarList, key))
    SetVarValue(global, VT_INT, &seen);
  else
    VarListAppend(key, &g_pGlobalVarList, VT_INT, &seen);
  SaveGlobalVars();
}

// Frame `pos` of sequence `seq`, or -1.
int SequenceFrame(const CSprite& sprite, int seq, int pos) {
  AbmSequence q;
  if (!FindSequence(sprite, seq, &q) || pos < 0 || pos >= q.length) return -1;
  return SequenceEntry(q, pos);
}

}  // namespace

// A table larger than a saved game brings back is refused, so that every
// save loads.
void CmdSpr() {
  const int32_t count = ArgAsInt(0);
  if (count > kMaxSprites)
    return ShowScriptErrorF(kCaptionDebug, u8"spr 数指定が大きすぎます。スプライトは %d 個までです。", kMaxSprites);
  if (count > 0) MakeSpriteTable(count);
}

void CmdCh() {
  const int32_t index = ArgAsInt(0);
  const int32_t function = ArgAsInt(1), a = ArgAsInt(2), b = ArgAsInt(3);
  if (index == -1) {
    for (int i = 1; i < g_nSpriteCount; ++i)
      if (CSprite* s = SpriteAt(i)) ApplyCh(s, function, a, b);
    return;
  }
  CSprite* sprite = SpriteAt(index);
  if (!sprite) {
    ShowBadIndex("ch", IndexKind::kSprite);
    return;
  }
  ApplyCh(sprite, function, a, b);
}

void CmdBg() {
  CSprite* background = SpriteAt(0);
  if (!background) return;
  const int32_t function = ArgAsInt(1), a = ArgAsInt(2), b = ArgAsInt(3);
  if (function == 1) {
    PreallocatePlanes(background, a, b, false);
  } else if (function == 2) {
    background->m_nX = static_cast<int16_t>(a);
    background->m_nY = static_cast<int16_t>(b);
  }
}

void CmdChOn() {
  if (!IsText(1)) {
    ShowScriptError(SjisText(u8"chonコマンドに不正な引数が渡されました。"), kCaptionDebug);
    return;
  }
  const int32_t index = ArgAsInt(0);
  if (!SpriteAt(index)) {
    ShowBadIndex("chon", IndexKind::kSprite);
    return;
  }
  ShowSprite(index, ArgText(1), ArgAsInt(2), ArgAsInt(3), ArgAsInt(4), ArgAsInt(5));
}

void CmdChOff() {
  const int32_t index = ArgAsInt(0);
  if (index != -1 && !SpriteAt(index)) {
    ShowBadIndex("choff", IndexKind::kSprite);
    return;
  }
  HideSprite(index);
}

void CmdBgOn() { ShowBackground(u8"bgonコマンドに不正な引数が渡されました。"); }

void CmdCgOn() {
  if (ShowBackground(u8"cgonコマンドに不正な引数が渡されました。")) RecordSeenPicture(ArgText(0));
}

void CmdBgOff() { HideSprite(0); }

// Drawn as a COLORREF: a is the blue, c the red.
void CmdFill() {
  CmdBgOff();
  g_dwFillColor = static_cast<COLORREF>((ArgAsInt(0) & 0xFF) << 16 | (ArgAsInt(1) & 0xFF) << 8 | (ArgAsInt(2) & 0xFF));
}

// Filtering works in place: switching it off leaves filtered pictures as they are.
void CmdMono() {
  g_nMonoMode = static_cast<int>(int64_t{ArgAsInt(0)} + 1);
  if (g_nMonoMode != 0) ApplyFilterToAllSprites();
}

// The new sequence starts where the running one shows its first frame, so
// that the change does not jump; skipping or a held scene switch at once.
void CmdAnmNum() {
  const int32_t index = ArgAsInt(0);
  CSprite* sprite = SpriteAt(index);
  if (!sprite) {
    ShowBadIndex("anmnum", IndexKind::kSprite);
    return;
  }
  if (sprite->m_nSeqCount == 0) return;
  const int target = std::clamp<int32_t>(ArgAsInt(1), 0, sprite->m_nSeqCount - 1);
  if (target == sprite->m_nSeq) return;
  CCoreState* core = CoreState();
  if (!IsSkipping() && !(core && core->m_bSceneHeld)) {
    const int first = SequenceFrame(*sprite, target, 0);
    // The table is looked up again on every tick: the pump may run anything.
    const auto reached = [index, first] {
      const CSprite* s = SpriteAt(index);
      return !s || (first >= 0 && first == SequenceFrame(*s, s->m_nSeq, s->m_nSeqPos));
    };
    if (!WaitTicks(reached, TICKWAIT_ABORT_STOPS | TICKWAIT_CTRL_ENDS)) return;
    sprite = SpriteAt(index);
    if (!sprite || target >= sprite->m_nSeqCount) return;
  }
  sprite->m_nSeq = static_cast<uint16_t>(target);
  sprite->m_nSeqPos = 0;
}

void CmdBmp() {
  if (!IsText(0)) {
    ShowScriptError(SjisText(u8"bmpコマンドに不正な引数が渡されました。"), kCaptionDebug);
    return;
  }
  ExportGraphicAsBmp(ArgText(0), g_pGrpArc, CoreWriteExportFile);
}
