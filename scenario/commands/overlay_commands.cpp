#include "scenario/commands/overlay_commands.h"

#include <cstdint>
#include <string>

#include "graphics/scene/scene_state.h"
#include "scenario/script/arg_values.h"
#include "scenario/saved/saved_picture_name.h"

// 0 fades a running layer out; 1 to 3 start snow, rain or petals (queued
// while a fade-out runs).
void CmdFall() {
  CFall& fall = SceneState()->m_Fall;
  const int32_t kind = ArgAsInt(0);
  if (kind == 0) {
    if (fall.m_nState == CFall::kRunning) fall.m_nState = CFall::kFadingOut;
  } else if (kind >= 1 && kind <= 3) {
    fall.Start(kind - 1);
  }
}

// 0 fades a shown filter out; 1 loads and shows a picture; any other value
// only sets the scroll speeds, which 1 sets too.
void CmdFilter() {
  CFilter& filter = SceneState()->m_Filter;
  const int32_t kind = ArgAsInt(0);
  if (kind == 0) {
    if (filter.m_nState == CFilter::kShown) filter.m_nState = CFilter::kFadingOut;
    return;
  }
  filter.m_nSpeedX = ArgAsInt(2);
  filter.m_nSpeedY = ArgAsInt(3);
  if (kind != 1) return;
  const std::string name = ArgAsText(1);
  WarnPictureNameCut(name.c_str());
  filter.Load(name.c_str());
}
