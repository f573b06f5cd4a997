/*
 * Drives a window's input method through WM_IME_CONTROL requests. Attach opens it and hands it a
 * composition font, OnMessage follows compositions and activation, and OnImeNotify keeps an
 * unattached input method closed and in one conversion mode. OnMessage holds m_Lock for its whole
 * run, OnImeNotify included.
 */
#include "frame/ime_object.h"

#include "frame/sjis_text.h"
#include "platform/platform.h"

namespace {

LRESULT ImeControl(HWND window, uint32_t request, LPARAM value) {
  return plat::Get().SendMessage(window, WM_IME_CONTROL, request, value);
}

}  // namespace

CIMEObj::~CIMEObj() {
  // The font is unset here, before the member destructor frees it, so the window is never left
  // holding a pointer to a freed font.
  if (m_pCompositionFont != nullptr) ImeControl(m_hWnd, IMC_SETCOMPOSITIONFONT, 0);
}

int CIMEObj::Attach(HWND window) {
  m_hWnd = window;
  ImeControl(window, IMC_SETOPENSTATUS, 1);
  // The open status is read back rather than assumed; when it stays closed, the object keeps
  // m_hWnd but stays unattached.
  if (ImeControl(window, IMC_GETOPENSTATUS, 0) == 0) return 0;
  m_bAttached = 1;
  m_pCompositionFont = plat::Font::Open(SjisText(u8"ＭＳ ゴシック"), 16, 400);
  ImeControl(window, IMC_SETCOMPOSITIONFONT, reinterpret_cast<LPARAM>(m_pCompositionFont.get()));
  return 1;
}

LRESULT CIMEObj::OnMessage(HWND hwnd, uint32_t msg, WPARAM wParam, LPARAM) {
  CLockHolder hold(&m_Lock);
  switch (msg) {
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_ACTIVE || LOWORD(wParam) == WA_CLICKACTIVE) {
        // Posted rather than sent, so the notification comes back through the queue after this
        // call has returned.
        plat::Get().PostMessage(hwnd, WM_IME_NOTIFY,
                                m_bAttached ? IMN_OPENSTATUSWINDOW : IMN_CLOSESTATUSWINDOW, 0);
      }
      return 0;
    case WM_IME_STARTCOMPOSITION:
      m_bComposing = 1;
      return 0;
    case WM_IME_ENDCOMPOSITION:
      m_bComposing = 0;
      return 0;
    case WM_IME_NOTIFY:
      return OnImeNotify(hwnd, wParam);
    default:
      return 0;
  }
}

int CIMEObj::OnImeNotify(HWND window, WPARAM command) {
  if (m_bAttached) return 0;
  const bool open = ImeControl(window, IMC_GETOPENSTATUS, 0) != 0;
  int took = 0;
  // With the input method open, any notification other than a close queues a close of the status
  // window.
  if (command != IMN_CLOSESTATUSWINDOW && command != IMN_CLOSECANDIDATE && open) {
    plat::Get().PostMessage(window, WM_IME_NOTIFY, IMN_CLOSESTATUSWINDOW, 0);
    took = 1;
  }
  if (command == IMN_SETCONVERSIONMODE) {
    constexpr LPARAM kMode = IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE | IME_CMODE_ROMAN;
    if (ImeControl(window, IMC_GETCONVERSIONMODE, 0) != kMode ||
        ImeControl(window, IMC_GETSENTENCEMODE, 0) != IME_SMODE_PHRASEPREDICT) {
      ImeControl(window, IMC_SETCONVERSIONMODE, kMode);
      ImeControl(window, IMC_SETSENTENCEMODE, IME_SMODE_PHRASEPREDICT);
    }
  }
  if (command == IMN_SETOPENSTATUS && open) ImeControl(window, IMC_SETOPENSTATUS, 0);
  return took;
}
