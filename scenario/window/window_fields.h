// Command arguments stored in the fields of a window record, each in its
// field's width, as `wnd` and `wbl` store them.
#pragma once
#include <cstdint>

#include "scenario/script/arg_values.h"
#include "scenario/window/message_window.h"

inline int16_t ArgI16(int n) { return static_cast<int16_t>(ArgAsInt(n)); }
inline int8_t ArgI8(int n) { return static_cast<int8_t>(ArgAsInt(n)); }

// The inner rectangle from arguments n to n + 3 and the fill colour's bytes
// from bits 16-23, 8-15 and 0-7 of argument n + 4.
inline void SetInnerRect(CMsgWindow* w, int n) {
  w->m_nInnerX = ArgI16(n);
  w->m_nInnerY = ArgI16(n + 1);
  w->m_nInnerW = ArgI16(n + 2);
  w->m_nInnerH = ArgI16(n + 3);
  const int32_t colour = ArgAsInt(n + 4);
  w->m_abFill[0] = static_cast<uint8_t>(colour >> 16);
  w->m_abFill[1] = static_cast<uint8_t>(colour >> 8);
  w->m_abFill[2] = static_cast<uint8_t>(colour);
}
