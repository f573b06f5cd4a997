// The comment box over the main window on the headless platform: the input
// method's compositions and the composing flag, the change notices and the
// cut a screen makes in them, the keys the box hands to the main window and
// those it leaves to the key state, and the box hidden and shown again.
#include <string>
#include <vector>

#include "frame/child_edit_window.h"
#include "frame/key_manager.h"
#include "platform/text/sjis.h"
#include "tests/support/client_window.h"

namespace {

enum : uint8_t { kDikReturn = 0x1C, kDikSpace = 0x39, kDikAlt = 0x38, kDikTab = 0x0F };

// The main window's side: what reached it, and the screen's rule for its
// notices when a limit is set.
class MainHook : public IWinHook {
 public:
  LRESULT OnMessage(HWND, uint32_t msg, WPARAM w, LPARAM) override {
    if (msg == WM_COMMAND && LOWORD(w) == 100) {
      log.push_back((HIWORD(w) == EN_UPDATE ? "update " : "change ") +
                    std::to_string(IsEditComposing(edit)) + " " + plat::SjisToUtf8(GetEditText(edit)));
      if (HIWORD(w) == EN_UPDATE && limit != 0) KeepEditTextWithin(edit, limit);
    }
    if (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) keys.emplace_back(msg, static_cast<uint32_t>(w));
    return 0;
  }
  CChildEditWnd* edit = nullptr;
  size_t limit = 0;
  std::vector<std::string> log;
  std::vector<std::pair<uint32_t, uint32_t>> keys;
};

class CommentBoxTest : public ClientWindowTest {
 protected:
  void SetUp() override {
    ClientWindowTest::SetUp();
    m_pWindow->Hooks().Add(&m_Hook);
    m_Hook.edit = &m_Edit;
    ASSERT_EQ(m_Edit.Create(Hwnd(), 394, 288, 236, 20, 100), 1);
    EXPECT_FALSE(m_Edit.IsVisible());
    ASSERT_EQ(m_Keys.Init(Hwnd()), 1);
    m_Keys.SetLogicalArea(1024, 600);
  }
  // Everything that speaks to the platform goes before it.
  void TearDown() override {
    m_Keys.ReleaseDevices();
    m_Edit.Destroy();
    ClientWindowTest::TearDown();
  }

  void Pump() {
    plat::Message m;
    while (Platform().PeekMessage(&m)) Platform().DispatchMessage(m);
  }
  // Shown with the focus, as a screen opens it, and the notices so far forgotten.
  void Open() {
    m_Edit.Show(SW_SHOW);
    Pump();
    m_Hook.log.clear();
  }
  std::string Text() { return plat::SjisToUtf8(GetEditText(&m_Edit)); }

  MainHook m_Hook;
  CChildEditWnd m_Edit;
  CKeyManager m_Keys;
};

TEST_F(CommentBoxTest, ACompositionRunsFromItsStartToItsCommitOrItsCancel) {
  Open();
  EXPECT_TRUE(Platform().Compose(u8"に"));
  Pump();
  EXPECT_EQ(IsEditComposing(&m_Edit), 1);
  Platform().Compose(u8"にほん", 2);
  Pump();
  EXPECT_EQ(IsEditComposing(&m_Edit), 1);
  EXPECT_EQ(Text(), "");  // the composition is not the text yet
  Platform().Commit(u8"日本");
  Pump();
  EXPECT_EQ(IsEditComposing(&m_Edit), 0);
  EXPECT_EQ(GetEditText(&m_Edit), Sjis(u8"日本"));
  // The text arrives before the composition's end.
  EXPECT_EQ(m_Hook.log, (std::vector<std::string>{U8(u8"update 1 日本"), U8(u8"change 1 日本")}));

  Platform().Compose(u8"か");
  Pump();
  EXPECT_EQ(IsEditComposing(&m_Edit), 1);
  Platform().Compose(u8"");  // cancelled
  Pump();
  EXPECT_EQ(IsEditComposing(&m_Edit), 0);
  EXPECT_EQ(Text(), U8(u8"日本"));
  EXPECT_EQ(m_Hook.log.size(), 2u);
}

TEST_F(CommentBoxTest, TheNoticeCutsALongCommentOnACharacterBoundary) {
  Open();
  m_Hook.limit = 31;
  struct Case {
    std::string put;
    std::string kept;
  };
  const std::string a30(30, 'a');
  const std::string a29(29, 'a');
  const Case cases[] = {
      {a30 + Sjis(u8"日"), a30},                   // 32 bytes: the cut falls inside the pair
      {a29 + Sjis(u8"日"), a29 + Sjis(u8"日")},    // 31 bytes stay whole
      {a30 + "bc", a30 + "b"},                     // 32 one-byte characters: 31
  };
  for (const Case& c : cases) {
    SetEditText(&m_Edit, c.put);
    EXPECT_EQ(GetEditText(&m_Edit), c.kept) << c.put;
    EXPECT_EQ(m_Edit.HasFocus(), 1);
  }
}

TEST_F(CommentBoxTest, TabReturnAndAltGoToTheMainWindowAndTheKeysStillCount) {
  Open();
  Platform().KeyDown(VK_TAB, kDikTab);
  Platform().KeyDown(VK_RETURN, kDikReturn);
  EXPECT_EQ(m_Keys.IsPressed(KEY_DECIDE, nullptr), 1);  // the screen reads Return itself
  Platform().KeyUp(VK_RETURN, kDikReturn);
  Platform().KeyDown(VK_MENU, kDikAlt);
  Platform().KeyDown('S');
  Platform().KeyUp('S');
  Platform().KeyUp(VK_MENU, kDikAlt);
  Platform().KeyDown(' ', kDikSpace);
  EXPECT_EQ(m_Keys.IsPressed(KEY_CANCEL, nullptr), 1);
  Platform().KeyUp(' ', kDikSpace);
  Pump();
  EXPECT_EQ(m_Hook.keys, (std::vector<std::pair<uint32_t, uint32_t>>{
                             {WM_KEYDOWN, VK_TAB}, {WM_KEYDOWN, VK_RETURN},
                             {WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYDOWN, 'S'}}));
  EXPECT_EQ(Text(), "");
  EXPECT_EQ(m_Edit.HasFocus(), 1);
}

TEST_F(CommentBoxTest, DecideAndCancelAreInertWhileComposing) {
  Open();
  Platform().Compose(u8"か");
  Pump();
  Platform().KeyDown(VK_RETURN, kDikReturn);
  Platform().KeyDown(' ', kDikSpace);
  Pump();
  EXPECT_EQ(IsEditComposing(&m_Edit), 1);
  EXPECT_EQ(m_Keys.IsPressed(KEY_DECIDE, nullptr), 0);
  EXPECT_EQ(m_Keys.IsPressed(KEY_CANCEL, nullptr), 0);
  EXPECT_TRUE(m_Hook.keys.empty());
  Platform().Commit(u8"課");
  Platform().KeyUp(VK_RETURN, kDikReturn);
  Pump();
  Platform().KeyDown(VK_RETURN, kDikReturn);
  Pump();
  EXPECT_EQ(m_Keys.IsPressed(KEY_DECIDE, nullptr), 1);
  EXPECT_EQ(m_Hook.keys, (std::vector<std::pair<uint32_t, uint32_t>>{{WM_KEYDOWN, VK_RETURN}}));
  EXPECT_EQ(Text(), U8(u8"課"));
}

TEST_F(CommentBoxTest, AHiddenBoxIsEmptyAndShowingItAgainGivesItTheFocus) {
  Open();
  EXPECT_TRUE(Platform().ImeEnabled(m_Edit.Handle()));
  SetEditText(&m_Edit, "abc");
  Platform().Commit(u8"日本");  // still on its way when the box goes
  m_Edit.Show(SW_HIDE);
  Pump();
  EXPECT_EQ(Text(), "");
  EXPECT_EQ(Platform().GetFocus(), Hwnd());
  EXPECT_FALSE(Platform().ImeEnabled(Hwnd()));
  EXPECT_FALSE(Platform().Commit(u8"x"));

  m_Edit.Show(SW_SHOW);
  EXPECT_EQ(m_Edit.HasFocus(), 1);
  EXPECT_TRUE(Platform().ImeEnabled(m_Edit.Handle()));
  EXPECT_EQ(Text(), "");
  // Placed in the main window's client area.
  RECT r;
  ASSERT_EQ(m_Edit.GetWindowRect(&r), 1);
  POINT origin{394, 288};
  Platform().ClientToScreen(Hwnd(), &origin);
  EXPECT_EQ(r.left, origin.x);
  EXPECT_EQ(r.top, origin.y);
  EXPECT_EQ(r.right - r.left, 236);
  ASSERT_EQ(m_Edit.SetPos(nullptr, 0, 0, 100, 20, SWP_NOMOVE), 1);  // it stays where it is
  ASSERT_EQ(m_Edit.GetWindowRect(&r), 1);
  EXPECT_EQ(r.left, origin.x);
  EXPECT_EQ(r.right - r.left, 100);
}

// The selection is read and put back in bytes of the Shift-JIS text; a new
// text puts the caret at its start, the selection put back puts it where it was.
TEST_F(CommentBoxTest, TheSelectionIsReadAndPutBackInBytes) {
  Open();
  const std::string text = Sjis(u8"あいう");
  for (const EditSelection sel : {EditSelection{2, 4}, EditSelection{4, 4}, EditSelection{0, 6}}) {
    SCOPED_TRACE(testing::Message() << sel.start << " " << sel.end);
    SetEditText(&m_Edit, text);
    EXPECT_EQ(GetEditSelection(&m_Edit).end, 0u);
    SetEditSelection(&m_Edit, sel);
    const EditSelection read = GetEditSelection(&m_Edit);
    EXPECT_EQ(read.start, sel.start);
    EXPECT_EQ(read.end, sel.end);
    Platform().Commit(u8"x");
    Pump();
    EXPECT_EQ(Text(), plat::SjisToUtf8(text.substr(0, sel.start) + "x" + text.substr(sel.end)));
  }
}

TEST_F(CommentBoxTest, WithoutAnInputMethodTheBoxSaysSoAndTakesPlainText) {
  Platform().SetInputMethod(false);
  Platform().ExpectBox(IDOK);
  CChildEditWnd edit;
  EXPECT_EQ(edit.Create(Hwnd(), 0, 0, 236, 20, 101), 0);
  ASSERT_EQ(Platform().Boxes().size(), 1u);
  EXPECT_EQ(Platform().Boxes()[0].text, Sjis(u8"IME Class の初期化に失敗しました。"));
  EXPECT_EQ(Platform().Boxes()[0].caption, "QEL");
  edit.Show(SW_SHOW);
  EXPECT_FALSE(Platform().Compose(u8"か"));
  EXPECT_TRUE(Platform().Commit(u8"abc"));
  Pump();
  EXPECT_EQ(GetEditText(&edit), "abc");
}

}  // namespace
