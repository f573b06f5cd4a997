// The button that answers a box: Enter's, and the one a box nobody can
// answer gives by itself, with QEL_AUTO_ANSWER deciding for automated runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/message_box_answer.h"

namespace {

class MessageBoxAnswerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("QEL_AUTO_ANSWER");
    m_bHad = old != nullptr;
    if (m_bHad) m_Old = old;
  }
  void TearDown() override {
    if (m_bHad) {
      setenv("QEL_AUTO_ANSWER", m_Old.c_str(), 1);
    } else {
      unsetenv("QEL_AUTO_ANSWER");
    }
  }

 private:
  bool m_bHad = false;
  std::string m_Old;
};

TEST_F(MessageBoxAnswerTest, EachKindOfBox) {
  struct Case {
    uint32_t type;
    int enterButton;  // index of the button Enter takes
    int unattended;   // no QEL_AUTO_ANSWER
    int autoOk;       // QEL_AUTO_ANSWER=ok
    int autoCancel;   // QEL_AUTO_ANSWER=cancel
  };
  const Case cases[] = {
      {MB_OK | MB_ICONEXCLAMATION, 0, IDOK, IDOK, IDOK},
      {MB_OK | MB_DEFBUTTON2, 0, IDOK, IDOK, IDOK},  // no second button: the first
      // Without a stated default Enter takes the first button, but nobody
      // answering changes nothing.
      {MB_OKCANCEL, 0, IDCANCEL, IDOK, IDCANCEL},
      {MB_OKCANCEL | MB_DEFBUTTON1, 0, IDCANCEL, IDOK, IDCANCEL},
      {MB_OKCANCEL | MB_DEFBUTTON2 | MB_ICONQUESTION, 1, IDCANCEL, IDOK, IDCANCEL},
      {MB_YESNO, 0, IDNO, IDYES, IDNO},
      {MB_YESNO | MB_DEFBUTTON2, 1, IDNO, IDYES, IDNO},
      {MB_YESNO | MB_DEFBUTTON3, 0, IDNO, IDYES, IDNO},  // past the last button
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type 0x" << std::hex << c.type);
    EXPECT_EQ(plat::DefaultButton(c.type), c.enterButton);
    unsetenv("QEL_AUTO_ANSWER");
    EXPECT_EQ(plat::DefaultAnswer(c.type), c.unattended);
    EXPECT_EQ(plat::UnattendedAnswer(c.type), c.unattended);
    setenv("QEL_AUTO_ANSWER", "ok", 1);
    EXPECT_EQ(plat::UnattendedAnswer(c.type), c.autoOk);
    EXPECT_EQ(plat::DefaultAnswer(c.type), c.unattended);  // the environment is not its business
    setenv("QEL_AUTO_ANSWER", "cancel", 1);
    EXPECT_EQ(plat::UnattendedAnswer(c.type), c.autoCancel);
  }
}

}  // namespace
