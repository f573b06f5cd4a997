// A fixture with a shown, active 1024 x 600 window away from the screen's
// corner, so client and screen coordinates differ, and the cursor placed in
// client coordinates.
#pragma once
#include <memory>

#include "frame/window.h"
#include "tests/support/headless_fixture.h"

class ClientWindowTest : public HeadlessTest {
 protected:
  static constexpr int kLeft = 200;
  static constexpr int kTop = 100;

  void SetUp() override {
    HeadlessTest::SetUp();
    WindowCreateParams cs;
    cs.className = "QEL";
    cs.style = WS_POPUP;
    cs.x = kLeft;
    cs.y = kTop;
    cs.cx = 1024;
    cs.cy = 600;
    m_pWindow = std::make_unique<CWindow>();
    ASSERT_EQ(m_pWindow->Create(&cs), 0);
    m_pWindow->Show(SW_SHOW);
    ASSERT_NE(Platform().GetActiveWindow(), nullptr);
  }
  void TearDown() override {
    Platform().DestroyWindow(m_pWindow->Handle());
    m_pWindow.reset();  // it detaches itself through the platform
    HeadlessTest::TearDown();
  }
  HWND Hwnd() const { return m_pWindow->Handle(); }
  void CursorAt(int x, int y) {
    POINT p{x, y};
    Platform().ClientToScreen(Hwnd(), &p);
    Platform().SetCursor(p.x, p.y);
  }
  POINT Cursor() {
    POINT p;
    Platform().GetCursorPos(&p);
    Platform().ScreenToClient(Hwnd(), &p);
    return p;
  }

  std::unique_ptr<CWindow> m_pWindow;
};
