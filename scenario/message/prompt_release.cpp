// Releasing a prompt: the line-prompt icon taken away, and the voice stopped
// when the player asked for that.
#include "scenario/message/message_input_parts.h"
#include "scenario/window/message_draw.h"
#include "scenario/window/message_window.h"
#include "scenario/scene/screen_selector.h"
#include "scenario/saved/settings.h"
#include "scenario/sound/play_by_kind.h"
#include "scenario/text/text_colours.h"
#include "sound/sound.h"

void ErasePromptIcon(CMsgWindow* window) {
  if (!window || window->m_nShown != 1) return;
  const CSprite& icon = window->m_PpIcon;
  if (!icon.m_szName[0]) return;
  // One shadow offset larger: the icon may have been drawn with its shadow.
  const int shadow = static_cast<int>(g_crShadow >> 24);
  const int x = window->m_nX + icon.m_nX, y = window->m_nY + icon.m_nY;
  const int w = icon.m_nWidth + shadow, h = CelHeight(icon) + shadow;
  CopyScreenArea(g_pVsScene, g_pVsFront, x, y, w, h);
  MsgRedrawWindowRect(kScreenFront, RECT{x, y, x + w, y + h});
  PresentArea(x, y, w, h);
}

void StopVoice() { StopSound(kChannelVoice); }

void MsgStopVoiceOnClick() {
  if (g_bStopVoiceOnClick == 1) StopVoice();
}
