/*
 * Draws whichever overlay layers are on over a screen's pixels through one buffer view, passing
 * the advance flag on.
 */
#include "graphics/scene/scene_state.h"
#include "graphics/scene/sprite_draw.h"
#include "graphics/scene/sprite_views.h"
#include "graphics/screen/virtual_screen.h"

void DrawOverlays(VirtualScreen* screen, int advance) {
  CSceneState* state = SceneState();
  if (!screen || !screen->m_pBits || (state->m_Fall.m_nState == 0 && state->m_Filter.m_nState == 0)) return;
  CBuffer view;
  MakeScreenView(screen->m_pBits, &view);
  // Particles first, so the filter lies over them.
  if (state->m_Fall.m_nState != 0) state->m_Fall.UpdateDraw(&view, advance);
  if (state->m_Filter.m_nState != 0) state->m_Filter.UpdateDraw(&view, advance);
}
