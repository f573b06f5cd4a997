// The backlog record of each message: its rectangle on a backlog page, page
// ends, voices and text modes; the layout walk it rests on; and the message
// text made again from a script line after a load.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/sjis.h"
#include "scenario/backlog/backlog.h"
#include "scenario/backlog/backlog_list.h"
#include "scenario/backlog/backlog_page.h"
#include "scenario/window/message_window.h"
#include "scenario/script/script_context.h"
#include "scenario/saved/settings.h"
#include "scenario/text/text_buffer.h"
#include "scenario/text/text_expand.h"
#include "scenario/text/text_layout.h"
#include "scenario/message/text_mode.h"
#include "tests/support/script_harness.h"

namespace {

// With the backlog record's start-up values and a 20-pixel font: entries
// are 480 pixels wide from x 30, lines 23 pixels apart from y 24, 20 lines
// to a page.
constexpr int kLeft = 30, kRight = 30 + 20 * 24, kTop = 24, kStep = 23;

// UTF-8 bytes of a literal.
std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

std::string Repeat(const char8_t* glyph, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += Utf8(glyph);
  return out;
}

class BacklogTest : public ScriptHarness {
 protected:
  void SetUp() override {
    ScriptHarness::SetUp();
    m_nOldFontSize = g_nFontSize;
    m_nOldFontWidth = g_nFontWidth;
    g_nFontSize = g_nFontWidth = 20;
    MakeBacklogWindow();
    ASSERT_NE(g_pBacklogWnd, nullptr);
    ClearBacklog();
    std::memset(g_szVoiceName, 0, sizeof g_szVoiceName);
  }
  void TearDown() override {
    ClearBacklog();
    FreeBacklogWindow();
    g_nFontSize = m_nOldFontSize;
    g_nFontWidth = m_nOldFontWidth;
    ScriptHarness::TearDown();
  }

  static void Add(const std::string& utf8) { AddBacklogEntry(plat::Utf8ToSjis(utf8).c_str()); }
  static void Add(const char8_t* utf8) { Add(Utf8(utf8)); }

  static std::vector<CVarNode*> Entries() {
    std::vector<CVarNode*> out;
    for (CVarNode* n = g_pBacklogList; n; n = n->m_pNext) out.push_back(n);
    return out;
  }
  static std::string Text(CVarNode* entry) { return plat::SjisToUtf8(VarText(entry)); }
  // "x0,y0-x1,y1"
  static std::string Rect(CVarNode* entry) {
    const CBacklogEntry* h = BacklogHeader(entry);
    return std::to_string(h->x0) + "," + std::to_string(h->y0) + "-" + std::to_string(h->x1) + "," +
           std::to_string(h->y1);
  }
  static std::string Rect(int y0, int y1) {
    return std::to_string(kLeft) + "," + std::to_string(y0) + "-" + std::to_string(kRight) + "," + std::to_string(y1);
  }

 private:
  int m_nOldFontSize = 0;
  int m_nOldFontWidth = 0;
};

TEST_F(BacklogTest, StartUpRecordAndButtons) {
  const CMsgWindow& w = *g_pBacklogWnd;
  EXPECT_EQ(w.m_nX, 0);
  EXPECT_EQ(w.m_nY, 0);
  EXPECT_EQ(w.m_nW, 1024);
  EXPECT_EQ(w.m_nH, 600);
  EXPECT_EQ(w.m_nDarkenPercent, 32);
  EXPECT_EQ(w.m_abDarken[0] | w.m_abDarken[1] | w.m_abDarken[2], 0);
  EXPECT_EQ(w.m_nOriginX, 30);
  EXPECT_EQ(w.m_nOriginY, 24);
  EXPECT_EQ(w.m_nCharGap, 0);
  EXPECT_EQ(w.m_nLineGap, 3);
  EXPECT_EQ(w.m_nCharsPerLine, 24);
  EXPECT_EQ(w.m_nLinesPerPage, 20);
  for (CButton* b : g_apBacklogBtn) {
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->m_szName[0], '\0');
  }
}

TEST_F(BacklogTest, MessagesOfTextModeZeroTakeTheirLinesAndAnEmptyOne) {
  Add(u8"一行だけ。");
  Add(Repeat(u8"あ", 30));  // wraps once
  Add(u8"一\\n二\\n三");
  const auto e = Entries();
  ASSERT_EQ(e.size(), 3u);
  EXPECT_STREQ(e[0]->m_szName, "1");
  EXPECT_STREQ(e[2]->m_szName, "3");
  EXPECT_EQ(Rect(e[0]), Rect(kTop, kTop + kStep));
  EXPECT_EQ(Rect(e[1]), Rect(kTop + 2 * kStep, kTop + 4 * kStep));
  EXPECT_EQ(Rect(e[2]), Rect(kTop + 5 * kStep, kTop + 8 * kStep));
  EXPECT_EQ(g_nBacklogLines, 2 + 3 + 4);
  EXPECT_EQ(g_nBacklogSeq, 3);
  for (CVarNode* n : e) EXPECT_EQ(BacklogHeader(n)->nTextMode, 0);
}

TEST_F(BacklogTest, OnlyTheLastEntryOfAPageEndsIt) {
  // Messages end with "\f" at their page end; on the backlog's page the
  // mark moves on to the newest entry that still fits.
  for (int i = 0; i < 10; ++i) Add(u8"あ\\f");
  auto e = Entries();
  for (int i = 0; i < 9; ++i) EXPECT_EQ(Text(e[i]), Utf8(u8"あ")) << i;
  EXPECT_EQ(Text(e[9]), Utf8(u8"あ\\f"));
  EXPECT_EQ(g_nBacklogLines, 20);
  Add(u8"い");  // no longer fits: a new page
  e = Entries();
  EXPECT_EQ(Text(e[9]), Utf8(u8"あ\\f"));
  EXPECT_EQ(Text(e[10]), Utf8(u8"い"));
  EXPECT_EQ(Rect(e[10]), Rect(kTop, kTop + kStep));
  EXPECT_EQ(g_nBacklogLines, 2);
  // An entry without the mark gets it when the next one starts a page.
  for (int i = 0; i < 9; ++i) Add(u8"う");
  Add(u8"え");
  e = Entries();
  EXPECT_EQ(Text(e[19]), Utf8(u8"う\\f"));
  EXPECT_EQ(Rect(e[20]), Rect(kTop, kTop + kStep));
}

TEST_F(BacklogTest, TheVoiceIsTakenAndCleared) {
  struct Case {
    const char8_t* text;
    const char* voice;
    const char8_t* stored;
  };
  const Case cases[] = {
      {u8"\\cv0012あいう", "v0012", u8"\\cv0012あいう"},
      {u8"@Cabcdefghijklmnopqrs", "abcdefghijklmnop", u8"@Cabcdefghijklmnopqrs"},  // 16 bytes at most
      {u8"\\cvo[名前]", "vo", u8"\\cvo[名前]"},
      {u8"声なし", "", u8"声なし"},
  };
  for (const Case& c : cases) {
    Add(c.text);
    CVarNode* entry = Entries().back();
    EXPECT_STREQ(BacklogHeader(entry)->szVoice, c.voice) << c.voice;
    EXPECT_EQ(Text(entry), Utf8(c.stored));
    for (char byte : g_szVoiceName) EXPECT_EQ(byte, '\0') << c.voice;
  }
}

TEST_F(BacklogTest, ATextModeChangeStartsANewPage) {
  Add(u8"零");
  g_nTextMode = 2;
  Add(u8"二の一");
  Add(u8"二の二");
  Add(u8"\\n");
  Add(u8"二の三\\f");
  Add(u8"二の四");
  const auto e = Entries();
  EXPECT_EQ(Text(e[0]), Utf8(u8"零\\f"));
  EXPECT_EQ(BacklogHeader(e[1])->nTextMode, 2);
  // Mode 2 accumulates: one line each, no empty line between them.
  EXPECT_EQ(Rect(e[1]), Rect(kTop, kTop + kStep));
  EXPECT_EQ(Rect(e[2]), Rect(kTop + kStep, kTop + 2 * kStep));
  EXPECT_EQ(Rect(e[3]), Rect(kTop + 2 * kStep, kTop + 3 * kStep));
  EXPECT_EQ(Rect(e[4]), Rect(kTop + 3 * kStep, kTop + 4 * kStep));
  // After a page end the count starts again.
  EXPECT_EQ(Rect(e[5]), Rect(kTop, kTop + kStep));
  EXPECT_EQ(g_nBacklogLines, 1);
  g_nTextMode = 0;
  Add(u8"戻る");
  EXPECT_EQ(Text(Entries()[5]), Utf8(u8"二の四\\f"));
  EXPECT_EQ(Rect(Entries()[6]), Rect(kTop, kTop + kStep));
}

TEST_F(BacklogTest, AFullLastLineCountsNoEmptyLine) {
  struct Case {
    std::string text;
    int lines;  // taken on the page, the empty line after it included
  };
  const Case cases[] = {
      {Repeat(u8"あ", 24), 2},
      {Repeat(u8"あ", 24) + "\\f", 2},  // the wrap before "\f" starts no line of its own
      {Repeat(u8"あ", 24) + "\\n", 2},
      {Repeat(u8"あ", 25), 3},
      {Repeat(u8"あ", 48) + "\\f", 3},
      {Repeat(u8"あ", 24) + Utf8(u8"。"), 2},  // hangs past the end
  };
  for (const Case& c : cases) {
    ClearBacklog();
    Add(c.text);
    EXPECT_EQ(g_nBacklogLines, c.lines) << c.text;
  }
}

TEST_F(BacklogTest, ASpeakerNameTakesTheFirstLine) {
  Add(u8"[名前]「こんにちは」");
  EXPECT_EQ(g_nBacklogLines, 3);
  ClearBacklog();
  Add(u8"[]");  // a name alone leaves no line of text
  EXPECT_EQ(g_nBacklogLines, 2);
}

TEST_F(BacklogTest, LayoutTextMovesTheCursorAndTellsWhatItHeld) {
  struct Case {
    const char8_t* text;
    int result;
    int hasText;
    int line;
    int cursorY;
  };
  const Case cases[] = {
      {u8"", 1, 0, 0, kTop},
      {u8"あいう", 1, 1, 0, kTop},
      {u8"あ\\nい", 1, 1, 1, kTop + kStep},
      {u8"\\n", 1, 1, 0, kTop + kStep},  // the empty last line is not counted
      {u8"あ\\fい", 0, 1, 0, kTop},
      {u8"\\i\\p\\P\\I", 1, 0, 0, kTop},
      {u8"\\x", 1, 1, 0, kTop},  // an unknown escape's letter is text
      {u8"@5", 1, 1, 0, kTop},   // an escaped digit is a glyph
      {u8"[名前]", 1, 0, 0, kTop + kStep},
      {u8"[名前", 1, 0, 0, kTop + kStep},  // the end of the text ends the name
  };
  for (const Case& c : cases) {
    CMsgWindow w = *g_pBacklogWnd;
    int hasText = 0;
    const std::string text = Sjis(c.text);
    EXPECT_EQ(LayoutText(&w, text.c_str(), &hasText), c.result) << text;
    EXPECT_EQ(hasText, c.hasText) << text;
    EXPECT_EQ(w.m_nLine, c.line) << text;
    EXPECT_EQ(w.m_nCursorY, c.cursorY) << text;
    EXPECT_EQ(w.m_nColumn, 0) << text;
    EXPECT_EQ(w.m_nCursorX, kLeft) << text;
  }
}

TEST_F(BacklogTest, LayoutTextStopsAtTheTerminatorAfterAnOddByte) {
  // One-byte characters are walked two at a time; the terminator still ends
  // the walk, and what lies behind it in the buffer is never read.
  char text[] = {'a', 'b', 'c', '\0', '\\', 'n', '\0'};
  CMsgWindow w = *g_pBacklogWnd;
  w.m_nCharsPerLine = 1;
  int hasText = 0;
  EXPECT_EQ(LayoutText(&w, text, &hasText), 1);
  EXPECT_EQ(w.m_nLine, 1);  // "ab" wrapped before "c"
}

TEST_F(BacklogTest, LayoutTextStartsAgainAtThePageTop) {
  CMsgWindow w = *g_pBacklogWnd;
  w.m_nLinesPerPage = 2;
  int hasText = 0;
  const std::string text = Sjis(u8"一\\n二\\n三");
  LayoutText(&w, text.c_str(), &hasText);
  EXPECT_EQ(w.m_nLine, 0);
  EXPECT_EQ(w.m_nCursorY, kTop);
  // A break that wrapped to the top still leaves no last line of its own.
  w = *g_pBacklogWnd;
  w.m_nCharsPerLine = 2;
  w.m_nLinesPerPage = 2;
  const std::string full = Sjis(u8"ああああ\\n");
  LayoutText(&w, full.c_str(), &hasText);
  EXPECT_EQ(w.m_nLine, -1);
  EXPECT_EQ(w.m_nCursorY, kTop);
}

class ExpandTextLineTest : public ScriptHarness {};

TEST_F(ExpandTextLineTest, MakesTheMessageAgain) {
  struct Case {
    const char8_t* line;
    const char8_t* text;
    const char8_t* speaker;
  };
  const Case cases[] = {
      {u8"こんにちは", u8"こんにちは", u8""},
      {u8"[太郎]「やあ」", u8"「やあ」", u8"太郎"},
      {u8"[\\sname]「やあ」", u8"「やあ」", u8"花子"},
      {u8"[様\\sname]あ", u8"あ", u8"様花子"},
      {u8"\\cv001あい\\nう", u8"\\cv001あい\\nう", u8""},
      {u8"@cv001[太郎]あ", u8"@cv001あ", u8"太郎"},
      {u8"あ\\f残り", u8"あ\\f", u8""},
      {u8"あ\\Fい", u8"あ\\F", u8""},
      {u8"あ\\i残り", u8"あ\\i", u8""},
      {u8"あ\\Iい", u8"あ\\I", u8""},
      {u8"あ@3い\\Nう", u8"あ@3い\\Nう", u8""},
      {u8"名は\\sname\\nだ", u8"名は花子\\nだ", u8""},
      {u8"名は\\sname。値", u8"名は花子。値", u8""},  // the name ends at a double-byte character
      {u8"名は\\sname@n", u8"名は花子@n", u8""},
      {u8"名は\\sname!", u8"名は花子!", u8""},  // and at a sign
      {u8"[\\sname]\\snameです", u8"花子です", u8"花子"},
      {u8"名は\\Snone\\n", u8"名は\\n", u8""},
      {u8"名は\\snum\\n", u8"名は\\n", u8""},  // nor does a variable that is not a text
      {u8"あ\\pい\\Pう", u8"あ\\pい\\Pう", u8""},  // line prompts
      {u8"あ\\zい", u8"あ", u8""},           // any other escape ends the text
      {u8"あ\\", u8"あ", u8""},
      {u8"abc", u8"", u8""},                // not a message line
      {u8"%x=1", u8"", u8""},
      {u8"\\nあ", u8"\\nあ", u8""},
      {u8"[名前", u8"", u8"名前"},  // the end of the line ends the name
      {u8"あaいb", u8"あaいb", u8""},  // bytes of one-byte characters are copied as they are
  };
  DefText("name", "花子");
  DefInt("num", 7);
  for (const Case& c : cases) {
    std::memset(g_pTextBuf, 'z', 64);
    g_szSpeaker[0] = '\0';
    g_ScriptRoot.m_pRead = nullptr;
    ExpandTextLine(Sjis(c.line).c_str());
    const std::string line = Utf8(c.line);
    EXPECT_EQ(plat::SjisToUtf8(g_pTextBuf), Utf8(c.text)) << line;
    EXPECT_EQ(plat::SjisToUtf8(g_szSpeaker), Utf8(c.speaker)) << line;
    EXPECT_EQ(g_ScriptRoot.m_pRead, g_pTextBuf) << line;
  }
}

TEST_F(ExpandTextLineTest, ALongSpeakerNameIsCutBetweenCharacters) {
  ExpandTextLine(plat::Utf8ToSjis("[" + Repeat(u8"長", 40) + Utf8(u8"]あ")).c_str());
  EXPECT_EQ(std::strlen(g_szSpeaker), sizeof g_szSpeaker - 2);  // 31 characters and no half one
  EXPECT_EQ(plat::SjisToUtf8(g_pTextBuf), Utf8(u8"あ"));
}

TEST_F(ExpandTextLineTest, AnOverlongMessageIsCutToTheBuffer) {
  std::string big(40000, 'x');
  DefText("big", big.c_str());
  ExpandTextLine(Sjis(u8"あ\\sbig\\sbig\\nい").c_str());
  EXPECT_EQ(std::strlen(g_pTextBuf), kTextBufSize - 3);
}

}  // namespace
