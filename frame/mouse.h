// The cursor thread: eases the system cursor into a target, one step every
// 33 ms, when the smooth-cursor option is on.
#pragma once
#include <cstdint>

#include "frame/worker_thread.h"
#include "platform/wintypes.h"

class CAppFrame;

class CMouse : public CThread {
 public:
  static constexpr uint32_t kPeriodMs = 33;
  // Each step covers this share of what is left; the single-precision value
  // is the one the glide's figures come from.
  static constexpr float kGlideFactor = 0.466f;

  CMouse();
  ~CMouse() override;

  int Run() override;

  void SetWindow(HWND hwnd);
  // A glide from where the cursor is now to a client point; nothing happens
  // unless the smooth-cursor option is on and the program has an active
  // window. Main thread.
  void StartGlide(POINT target);
  // One step of the glide; returns how long to wait before the next.
  uint32_t GlideStep();
  bool IsGliding();

  // The smooth-cursor option; read and written on the main thread only.
  int m_bSmoothCursor = 0;

 private:
  const CAppFrame* m_pApp;
  // Guarded by m_Lock.
  HWND m_hWnd = nullptr;
  int m_bGliding = 0;
  int m_nTargetX = 0;
  int m_nTargetY = 0;
  int m_nCurrentX = 0;
  int m_nCurrentY = 0;
};
