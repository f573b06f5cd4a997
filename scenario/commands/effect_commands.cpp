// `ef` and `efex`: the sprite effects and the queued motions of the scene's
// sprites, put into the effect queue for the 30 Hz tick to run.
#include "scenario/commands/effect_commands.h"

#include <cstdint>
#include <string>

#include "frame/app_frame.h"
#include "graphics/effects/effect_queue.h"
#include "graphics/scene/scene_state.h"
#include "graphics/scene/sprite.h"
#include "scenario/script/args.h"
#include "scenario/commands/bad_index.h"
#include "scenario/script/arg_values.h"
#include "scenario/commands/effect_wait.h"
#include "scenario/window/message_window.h"
#include "scenario/scene/sprite_show.h"
#include "scenario/scene/sprite_table.h"
#include "scenario/window/window_states.h"

namespace {

constexpr int32_t kDefaultDuration = 1000;
constexpr int32_t kTickMs = 33;  // the step effects count 30 Hz ticks

int32_t Now() { return static_cast<int32_t>(AppFrame().Now()); }

// Argument n as a duration: 0 (or none) takes the default.
int32_t DurationOrDefault(int n) {
  const int32_t time = ArgAsInt(n);
  return time == 0 ? kDefaultDuration : time;
}

// Argument n as a duration given on purpose: only a missing one takes the
// default, so that 0 ends the effect at once.
int32_t GivenDuration(int n) { return g_anArgType[n] == 0 ? kDefaultDuration : ArgAsInt(n); }

// a + b wrapped to 32 bits, as the effect words hold it: script numbers
// near the limits give a defined word.
int32_t Wrapped(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// x moved by the sprite's anchor, and the same adjustment turned round (the
// centre adds half the width, the right the whole width).
int32_t Anchored(const CSprite& sprite, int32_t x) { return Wrapped(x, AnchorAdjustedX(sprite, 0)); }
int32_t AnchoredOpposite(const CSprite& sprite, int32_t x) { return Wrapped(x, -AnchorAdjustedX(sprite, 0)); }

// The kinds with an effect; the others would wait for an end that never comes.
bool HasEffect(int32_t kind) { return kind >= 1 && kind <= 30 && kind != 10 && (kind < 13 || kind > 15); }

// The kinds that read or change the sprite's record; the others also take
// -1 for every sprite.
bool NeedsSprite(int32_t kind) { return (kind >= 1 && kind <= 9) || kind == 30; }

bool NamesItsSprite(int32_t kind, int32_t index) {
  return SpriteAt(index) || (index == -1 && !NeedsSprite(kind));
}

// The effect code of a kind that has one.
int32_t CodeOf(int32_t kind) {
  if (kind <= 9) return kind + 38;
  if (kind <= 12) return kind + 37;
  return kind + 34;
}

// The shakes and quakes leave the message window on the screen.
bool KeepsWindow(int32_t kind) { return (kind >= 11 && kind <= 19) || kind == 29; }

// Slot 0 for `ef` of a kind with an effect, on a sprite it may name.
void StartSpriteEffect(int32_t kind) {
  const int32_t index = ArgAsInt(0);
  const int32_t x = ArgAsInt(2), y = ArgAsInt(3), d = ArgAsInt(4);
  CSprite* sprite = SpriteAt(index);
  const int32_t code = CodeOf(kind);
  const int32_t time = DurationOrDefault(5);
  switch (kind) {
    case 1: case 2: case 3: case 4:
      SetEffect(code, index, Anchored(*sprite, x), y, d, time, Now());
      return;
    case 6:
      ShowSprite(index, ArgAsText(4).c_str(), ArgAsInt(6), ArgAsInt(7), 0, 0);
      [[fallthrough]];
    case 5: case 7:
      SetEffect(code, index, sprite->m_nX, sprite->m_nY, Wrapped(Anchored(*sprite, x), -sprite->m_nX),
                Wrapped(y, -sprite->m_nY), time, Now());
      return;
    case 8:
      ShowSprite(index, ArgAsText(4).c_str(), x, y, 0, 0);
      [[fallthrough]];
    case 9:
      SetEffect(code, index, sprite->m_nX, sprite->m_nY, ArgAsInt(6), 0, time, Now());
      return;
    case 11: case 12: case 16: case 17:
    case 20: case 21: case 22: case 23: case 24: case 25: case 26: case 27: case 28:
      SetEffect(code, index);
      return;
    case 18: case 19:
      SetEffect(code, index, x, y, d / kTickMs, d, Now());
      return;
    case 29:
      // No default: a missing time reads 0 and the quake ends at once.
      SetEffect(code, index, x, y, d / kTickMs, ArgAsInt(5), Now());
      return;
    case 30:
      SetEffect(code, index, AnchoredOpposite(*sprite, x), y, GivenDuration(5), Now(), d);
      return;
  }
}

// The scene under the effect is drawn afresh: the windows wait for the next
// text and the system sprites for the next full composition.
void HideWindowsForEffect() {
  MarkWindowsNotShown();
  SceneState()->m_bRedrawPending = 1;
}

}  // namespace

void CmdEf() {
  const int32_t kind = ArgAsInt(1);
  if (!HasEffect(kind)) return;
  if (!NamesItsSprite(kind, ArgAsInt(0))) return ShowBadIndex("ef", IndexKind::kSprite);
  StartSpriteEffect(kind);
  if (!KeepsWindow(kind)) {
    HideWindowsForEffect();
  } else if (CMsgWindow* window = CurrentMsgWindow()) {
    window->m_nShown = 1;
  }
  WaitForEffect();
}

void CmdEfex() {
  const int32_t kind = ArgAsInt(1);
  if (kind >= 1 && kind <= 3) {
    // The queued motions stay behind slot 0: this code runs them.
    QueueEffect(kind + 64, ArgAsInt(2), Now());
    HideWindowsForEffect();
    WaitForEffect();
    return;
  }
  if (kind < 11 || kind > 13) return;
  const int32_t index = ArgAsInt(0);
  CSprite* sprite = SpriteAt(index);
  if (!sprite) return ShowBadIndex("efex", IndexKind::kSprite);
  if (kind == 12) ShowSprite(index, ArgAsText(4).c_str(), ArgAsInt(5), ArgAsInt(6), 0, 0);
  QueueEffect(kind + 57, index, sprite->m_nX, sprite->m_nY, Anchored(*sprite, ArgAsInt(2)), ArgAsInt(3));
}
