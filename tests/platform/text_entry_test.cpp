// The platform's text box on the headless platform, without a face (each byte
// half the text height wide): the right edge, the editing keys, what is
// refused, and where the focus and the input method go.
#include <string>
#include <vector>

#include "tests/support/headless_fixture.h"

namespace {

enum : uint8_t { kDikShift = 0x2A, kDikCtrl = 0x1D };

// What the main window heard of its box: (message, notice or key).
std::vector<std::pair<uint32_t, uint32_t>> g_Heard;

LRESULT MainProc(HWND hwnd, uint32_t msg, WPARAM w, LPARAM l) {
  if (msg == WM_COMMAND) g_Heard.emplace_back(msg, HIWORD(w));
  if (msg == WM_KEYDOWN || msg == WM_MOUSEWHEEL) g_Heard.emplace_back(msg, static_cast<uint32_t>(w));
  return plat::Get().DefWindowProc(hwnd, msg, w, l);
}

LRESULT BoxProc(HWND hwnd, uint32_t msg, WPARAM w, LPARAM l) {
  return plat::Get().DefWindowProc(hwnd, msg, w, l);
}

class TextEntryTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    g_Heard.clear();
    plat::WindowDesc main;
    main.className = "QEL";
    main.width = 1024;
    main.height = 600;
    main.proc = MainProc;
    m_hMain = Platform().CreateWindow(main);
    Platform().ShowWindow(m_hMain, SW_SHOW);
    plat::WindowDesc box;
    box.className = "EDIT";
    box.style = WS_CHILD | WS_VISIBLE;
    box.x = 394;
    box.y = 288;
    box.width = 236;  // 232 pixels of room: 14 full-width characters of 16
    box.height = 20;
    box.parent = m_hMain;
    box.id = 100;
    box.proc = BoxProc;
    m_hBox = Platform().CreateWindow(box);
    ASSERT_NE(m_hBox, nullptr);
    Platform().SendMessage(m_hBox, WM_IME_CONTROL, IMC_SETOPENSTATUS, 1);
    Platform().SetFocus(m_hBox);
    Platform().EnableIme(m_hBox, true);
    Pump();
    g_Heard.clear();
  }

  void Pump() {
    plat::Message m;
    while (Platform().PeekMessage(&m)) Platform().DispatchMessage(m);
  }
  std::string Text() { return Platform().TextEntryOf(m_hBox)->Text(); }
  void Set(const std::string& sjis) {
    Platform().SendMessage(m_hBox, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(sjis.c_str()));
  }
  void Type(std::u8string_view utf8) {
    Platform().Commit(utf8);
    Pump();
  }
  void Key(uint8_t vk, bool shift = false, bool ctrl = false) {
    Platform().SetKey(kDikShift, shift);
    Platform().SetKey(kDikCtrl, ctrl);
    Platform().KeyDown(vk);
    Pump();
    Platform().SetKey(kDikShift, false);
    Platform().SetKey(kDikCtrl, false);
  }

  HWND m_hMain = nullptr;
  HWND m_hBox = nullptr;
};

TEST_F(TextEntryTest, TextStopsAtTheRightEdgeWithWholeCharacters) {
  Type(u8"あいうえおかきくけこさしすせそ");  // 15 wide
  EXPECT_EQ(Text(), Sjis(u8"あいうえおかきくけこさしすせ"));
  Type(u8"a");  // the last 8 pixels
  Type(u8"b");
  Type(u8"ん");
  EXPECT_EQ(Text(), Sjis(u8"あいうえおかきくけこさしすせa"));
  // One notice pair for each insertion that took something.
  EXPECT_EQ(g_Heard, (std::vector<std::pair<uint32_t, uint32_t>>{
                         {WM_COMMAND, EN_UPDATE}, {WM_COMMAND, EN_CHANGE},
                         {WM_COMMAND, EN_UPDATE}, {WM_COMMAND, EN_CHANGE}}));
}

TEST_F(TextEntryTest, EditingKeysMoveTheCaretAndTheSelection) {
  struct Case {
    const char8_t* start;
    std::vector<std::pair<uint8_t, int>> keys;  // key, 1 with Shift, 2 with Ctrl
    const char8_t* text;
    size_t selStart;
    size_t selEnd;
  };
  const Case cases[] = {
      {u8"日本a", {{VK_END, 0}, {VK_BACK, 0}}, u8"日本", 4, 4},
      {u8"日本a", {{VK_END, 0}, {VK_LEFT, 0}, {VK_BACK, 0}}, u8"日a", 2, 2},
      {u8"日本a", {{VK_DELETE, 0}}, u8"本a", 0, 0},
      {u8"日本a", {{VK_RIGHT, 1}, {VK_RIGHT, 1}}, u8"日本a", 0, 4},
      {u8"日本a", {{VK_END, 0}, {VK_HOME, 1}, {VK_DELETE, 0}}, u8"", 0, 0},
      {u8"日本a", {{VK_DOWN, 0}, {VK_UP, 0}, {VK_DOWN, 0}, {VK_DOWN, 1}}, u8"日本a", 2, 4},
      {u8"日本a", {{'A', 2}, {VK_LEFT, 0}}, u8"日本a", 0, 0},
      {u8"日本a", {{'A', 2}, {VK_RIGHT, 0}, {VK_BACK, 0}}, u8"日本", 4, 4},
      {u8"日本a", {{VK_BACK, 0}, {VK_HOME, 0}, {VK_LEFT, 0}}, u8"日本a", 0, 0},
  };
  for (const Case& c : cases) {
    Set(Sjis(c.start));
    for (auto [vk, mod] : c.keys) Key(vk, mod == 1, mod == 2);
    auto box = Platform().TextEntryOf(m_hBox);
    EXPECT_EQ(box->Text(), Sjis(c.text)) << reinterpret_cast<const char*>(c.start);
    EXPECT_EQ(box->SelectionStart(), c.selStart) << reinterpret_cast<const char*>(c.text);
    EXPECT_EQ(box->SelectionEnd(), c.selEnd) << reinterpret_cast<const char*>(c.text);
  }
}

TEST_F(TextEntryTest, InputWithoutAShiftJisFormAndControlCharactersAreRefusedWhole) {
  Set("xyz");
  Platform().SendMessage(m_hBox, EM_SETSEL, 0, -1);
  g_Heard.clear();
  Type(u8"a\U0001F600");  // no Shift-JIS form
  Platform().SetClipboard(u8"a\tb");
  Key('V', false, true);
  Platform().SetClipboard(u8"a\U0001F600");
  Key('V', false, true);
  EXPECT_EQ(Text(), "xyz");
  EXPECT_EQ(Platform().TextEntryOf(m_hBox)->SelectionEnd(), 3u);  // the selection stands
  EXPECT_TRUE(g_Heard.empty());

  Platform().SetClipboard(u8"日本");
  Key('V', false, true);
  EXPECT_EQ(Text(), Sjis(u8"日本"));
  Key('A', false, true);
  Key('X', false, true);
  EXPECT_EQ(Text(), "");
  EXPECT_EQ(Platform().Clipboard(), U8(u8"日本"));
}

TEST_F(TextEntryTest, TextIsReadOnCharacterBoundaries) {
  Set(Sjis(u8"ab日本"));
  char buf[8] = {};
  // Room for 3 bytes: "ab" and not half of the next character.
  EXPECT_EQ(Platform().SendMessage(m_hBox, WM_GETTEXT, 4, reinterpret_cast<LPARAM>(buf)), 2);
  EXPECT_STREQ(buf, "ab");
  EXPECT_EQ(Platform().SendMessage(m_hBox, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf)), 6);
  EXPECT_EQ(std::string(buf), Sjis(u8"ab日本"));
  EXPECT_EQ(Platform().SendMessage(m_hBox, WM_GETTEXTLENGTH, 0, 0), 6);
}

TEST_F(TextEntryTest, HidingTheFocusedBoxGivesTheFocusToItsParentAndEndsTheComposition) {
  EXPECT_TRUE(Platform().Compose(u8"か"));
  Pump();
  Platform().KeyDown(VK_RETURN);  // taken by the input method
  Platform().ShowWindow(m_hBox, SW_HIDE);
  EXPECT_EQ(Platform().GetFocus(), m_hMain);
  EXPECT_FALSE(Platform().TextEntryOf(m_hBox)->Composing());
  EXPECT_FALSE(Platform().Compose(u8"か"));  // the window has no text box
  Platform().KeyDown(VK_RETURN);
  Pump();
  EXPECT_EQ(g_Heard, (std::vector<std::pair<uint32_t, uint32_t>>{{WM_KEYDOWN, VK_RETURN}}));
  // Hidden, it cannot take the focus back; the wheel over a box is its parent's.
  EXPECT_EQ(Platform().SetFocus(m_hBox), nullptr);
  Platform().ShowWindow(m_hBox, SW_SHOW);
  Platform().SetFocus(m_hBox);
  g_Heard.clear();
  Platform().Wheel(-WHEEL_DELTA);
  Pump();
  ASSERT_EQ(g_Heard.size(), 1u);
  EXPECT_EQ(g_Heard[0].first, WM_MOUSEWHEEL);
}

}  // namespace
