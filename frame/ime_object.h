// The input method of a window: opened with its composition font when it is
// attached to the window, and whether a composition runs now.
#pragma once
#include <cstdint>
#include <memory>

#include "frame/critical_section.h"
#include "frame/win_hook.h"
#include "platform/text/font.h"
#include "platform/wintypes.h"

class CIMEObj : public IWinHook {
 public:
  CIMEObj() = default;
  // The window no longer draws with the composition font that goes with it.
  ~CIMEObj() override;
  CIMEObj(const CIMEObj&) = delete;
  CIMEObj& operator=(const CIMEObj&) = delete;

  // Tracks compositions; 0 unless an object that is not attached took an
  // input-method notification.
  LRESULT OnMessage(HWND hwnd, uint32_t msg, WPARAM wParam, LPARAM lParam) override;
  // Opens the window's input method and sets its composition font: 1, or 0
  // when the window has no input method to open (the object stays unattached).
  int Attach(HWND window);
  // 1 when the notification was taken. An object that is not attached keeps
  // the input method closed; an attached one leaves every notification to the window.
  int OnImeNotify(HWND window, WPARAM command);
  int IsComposing() const { return m_bComposing; }

 private:
  HWND m_hWnd = nullptr;
  int m_bAttached = 0;
  int m_bComposing = 0;  // between the start and the end of a composition
  CCriticalSection m_Lock;
  std::unique_ptr<plat::Font> m_pCompositionFont;
};
