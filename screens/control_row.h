// The record behind every button, tab, slider and picture area of the
// screens, its hit test and its drawing: the screen's background restored
// under it, then one of its looks from the screen's parts picture.
#pragma once
#include <cstdint>

class CBuffer;

struct ControlRow {
  int32_t x, y, w, h;      // on the 1024 x 600 picture
  int32_t nx, ny;          // normal look in the parts picture
  int32_t hx, hy;          // hover look
  int32_t px, py;          // pressed look
  int32_t sx, sy;          // selected look; a slider's track length in sx
  int32_t state;           // kept by the screen (switch, radio member, knob)
  int32_t kind;            // 1 a reversed slider
};

enum class ControlLook { kNormal, kHover, kPressed, kSelected };

// The right and the bottom edge belong to the control.
bool HitControl(const ControlRow& row, int x, int y);
// The first of rows[first .. first + count) under the point, or -1.
int HitControls(const ControlRow* rows, int first, int count, int x, int y);
// The row's rectangle copied from the same place of the background.
void RestoreControl(const ControlRow& row, const CBuffer& background, CBuffer* target);
// The look blended over the target by the parts picture's alpha.
void BlendControlLook(const ControlRow& row, ControlLook look, const CBuffer& parts, CBuffer* target);
