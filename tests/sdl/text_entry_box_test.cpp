// The comment box on the real platform, SDL's offscreen driver: text input
// only while the box has the focus, SDL's text-editing and text-input events
// reaching it as compositions and text, keys the input method takes, and the
// box drawn over the client area.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "frame/child_edit_window.h"
#include "frame/window.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/text/font.h"
#include "platform/text/sjis.h"

namespace {

constexpr int kBoxX = 394;
constexpr int kBoxY = 288;

std::string Sjis(const char8_t* utf8) { return plat::Utf8ToSjis(reinterpret_cast<const char*>(utf8)); }

class Recorder : public IWinHook {
 public:
  LRESULT OnMessage(HWND, uint32_t msg, WPARAM w, LPARAM) override {
    if (msg == WM_COMMAND || msg == WM_KEYDOWN) heard.emplace_back(msg, msg == WM_COMMAND ? HIWORD(w) : w);
    return 0;
  }
  std::vector<std::pair<uint32_t, WPARAM>> heard;
};

class TextEntryBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    m_pPlatform = std::make_unique<plat::SdlPlatform>();
    plat::Set(m_pPlatform.get());
    ASSERT_TRUE(m_pPlatform->VideoReady());
    WindowCreateParams cs;
    cs.className = "QEL";
    cs.style = WS_POPUP;
    cs.cx = 1024;
    cs.cy = 600;
    m_pWindow = std::make_unique<CWindow>();
    ASSERT_EQ(m_pWindow->Create(&cs), 0);
    m_pWindow->Hooks().Add(&m_Recorder);
    m_pWindow->Show(SW_SHOW);
    m_pEdit = std::make_unique<CChildEditWnd>();
    ASSERT_EQ(m_pEdit->Create(m_pWindow->Handle(), kBoxX, kBoxY, 236, 20, 100), 1);
    DispatchAll();
    m_Recorder.heard.clear();  // the notices of making the box empty
  }
  void TearDown() override {
    m_pEdit.reset();
    if (m_pWindow != nullptr) m_pPlatform->DestroyWindow(m_pWindow->Handle());
    m_pWindow.reset();
    m_pPlatform.reset();
    plat::Set(nullptr);
  }

  void DispatchAll() {
    plat::Message m;
    while (m_pPlatform->PeekMessage(&m)) m_pPlatform->DispatchMessage(m);
  }
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  static void PushEditing(const char* utf8, int start) {
    SDL_Event e{};
    e.type = SDL_TEXTEDITING;
    SDL_strlcpy(e.edit.text, utf8, sizeof e.edit.text);
    e.edit.start = start;
    Push(e);
  }
  static void PushText(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    Push(e);
  }
  static void PushReturn(bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = SDL_SCANCODE_RETURN;
    Push(e);
  }
  bool ReturnHeld() {
    uint8_t keys[256];
    m_pPlatform->GetKeyboardState(keys);
    return keys[0x1C] != 0;
  }

  std::unique_ptr<plat::SdlPlatform> m_pPlatform;
  std::unique_ptr<CWindow> m_pWindow;
  std::unique_ptr<CChildEditWnd> m_pEdit;
  Recorder m_Recorder;
};

TEST_F(TextEntryBoxTest, SdlTextEventsReachTheFocusedBoxAsCompositionAndText) {
  EXPECT_FALSE(SDL_IsTextInputActive());  // off from the start for the main window
  m_pEdit->Show(SW_SHOW);
  EXPECT_TRUE(SDL_IsTextInputActive());

  PushEditing(reinterpret_cast<const char*>(u8"にほ"), 2);
  DispatchAll();
  EXPECT_EQ(IsEditComposing(m_pEdit.get()), 1);
  // A long composition comes whole, in SDL's extended event.
  SDL_Event ext{};
  ext.type = SDL_TEXTEDITING_EXT;
  ext.editExt.text = SDL_strdup(reinterpret_cast<const char*>(u8"にほんごのこめんとをかいています"));
  ext.editExt.start = 3;
  Push(ext);
  PushReturn(true);  // taken by the input method
  DispatchAll();
  EXPECT_EQ(IsEditComposing(m_pEdit.get()), 1);
  EXPECT_FALSE(ReturnHeld());
  PushReturn(false);
  PushText(reinterpret_cast<const char*>(u8"日本語"));
  PushEditing("", 0);
  DispatchAll();
  EXPECT_EQ(IsEditComposing(m_pEdit.get()), 0);
  EXPECT_EQ(GetEditText(m_pEdit.get()), Sjis(u8"日本語"));

  PushText("!");  // typed without a composition
  PushReturn(true);
  DispatchAll();
  EXPECT_EQ(GetEditText(m_pEdit.get()), Sjis(u8"日本語!"));
  EXPECT_TRUE(ReturnHeld());
  using Heard = std::vector<std::pair<uint32_t, WPARAM>>;
  EXPECT_EQ(m_Recorder.heard, (Heard{{WM_COMMAND, EN_UPDATE}, {WM_COMMAND, EN_CHANGE},
                                     {WM_COMMAND, EN_UPDATE}, {WM_COMMAND, EN_CHANGE},
                                     {WM_KEYDOWN, VK_RETURN}}));

  m_pEdit->Show(SW_HIDE);
  EXPECT_FALSE(SDL_IsTextInputActive());
  PushText("x");
  DispatchAll();
  EXPECT_EQ(GetEditText(m_pEdit.get()), "");
}

TEST_F(TextEntryBoxTest, TheBoxIsDrawnOverTheClientAreaAndAClickGivesItTheFocus) {
  m_pEdit->Show(SW_SHOW);
  SetEditText(m_pEdit.get(), Sjis(u8"日本"));
  m_pPlatform->SetFocus(m_pWindow->Handle());
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_LEFT;
  click.button.state = SDL_PRESSED;
  click.button.x = kBoxX + 200;  // past the text: the caret goes to its end
  click.button.y = kBoxY + 10;
  Push(click);
  DispatchAll();
  EXPECT_EQ(m_pEdit->HasFocus(), 1);

  std::vector<uint32_t> px;
  int w = 0;
  int h = 0;
  ASSERT_TRUE(m_pPlatform->CaptureWindow(m_pWindow->Handle(), &px, &w, &h));
  auto at = [&](int x, int y) { return px[static_cast<size_t>(y) * w + x] & 0xFFFFFF; };
  EXPECT_EQ(at(kBoxX, kBoxY), 0xFFFFFFu);
  EXPECT_EQ(at(kBoxX + 235, kBoxY + 19), 0xFFFFFFu);
  EXPECT_EQ(at(kBoxX - 1, kBoxY - 1), 0u);  // the client area around it
  EXPECT_EQ(at(kBoxX + 236, kBoxY + 20), 0u);
  // The caret after the text, as wide as the face makes the two characters.
  auto face = plat::Font::Open(Sjis(u8"ＭＳ ゴシック"), 16, 700);
  int caretX = 2 + 2 * 16;
  if (face != nullptr) {
    plat::Glyph g;
    face->GetGlyph(0x93FA, &g);  // the first character's code
    caretX = 2;
    for (uint32_t code : {0x93FAu, 0x967Bu}) {
      face->GetGlyph(code, &g);
      caretX += g.cellIncX;
    }
    int ink = 0;
    for (int x = kBoxX + 2; x < kBoxX + caretX; ++x)
      for (int y = kBoxY; y < kBoxY + 20; ++y) ink += at(x, y) < 0x808080u;
    EXPECT_GT(ink, 20);  // the glyphs
  }
  EXPECT_EQ(at(kBoxX + caretX, kBoxY + 10), 0u);
}

}  // namespace
