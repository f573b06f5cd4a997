#include "scenario/text/typewriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "frame/arc.h"
#include "graphics/effects/effect_queue.h"
#include "graphics/screen/virtual_screen.h"
#include "platform/text/sjis.h"
#include "scenario/window/message_draw.h"
#include "scenario/window/message_window.h"
#include "scenario/message/msg_system.h"
#include "scenario/message/pending.h"
#include "scenario/saved/read_marks.h"
#include "scenario/script/script_context.h"
#include "scenario/saved/settings.h"
#include "scenario/script/sjis_chars.h"
#include "scenario/text/text_buffer.h"
#include "tests/support/aos_writer.h"
#include "tests/support/script_harness.h"

namespace {

constexpr int kAdvance = 22;  // font width 20 + char gap 2
constexpr int kStep = 24;     // font size 20 + line gap 4
constexpr int kLeft = 100 + 10, kTop = 400 + 8;  // window corner + text origin

struct Glyph {
  uint16_t code;
  int column, row;  // on the window's text grid
  bool operator==(const Glyph&) const = default;
};

void PrintTo(const Glyph& g, std::ostream* os) {
  *os << std::hex << g.code << std::dec << "@" << g.column << "," << g.row;
}

std::vector<Glyph>* s_pLog = nullptr;

void LogGlyph(uint16_t code, int x, int y, COLORREF) {
  if (s_pLog) s_pLog->push_back({code, (x - kLeft) / kAdvance, (y - kTop) / kStep});
}

std::string S(const char8_t* utf8) { return plat::Utf8ToSjis(reinterpret_cast<const char*>(utf8)); }

// The glyphs of a text on the window's grid from the origin: "|" starts the
// next row, "^" the top row again.
std::vector<Glyph> Grid(const char8_t* utf8) {
  const std::string text = S(utf8);
  std::vector<Glyph> out;
  int column = 0, row = 0;
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '|') {
      ++row;
      column = 0;
      ++i;
      continue;
    }
    if (text[i] == '^') {
      row = column = 0;
      ++i;
      continue;
    }
    const size_t n = i + 1 < text.size() ? 2 : 1;
    const uint16_t code = static_cast<uint16_t>(static_cast<uint8_t>(text[i]) << 8 |
                                                (n == 2 ? static_cast<uint8_t>(text[i + 1]) : 0));
    out.push_back({code, column++, row});
    i += n;
  }
  return out;
}

class TypewriterTest : public ScriptHarness {
 protected:
  void SetUp() override {
    ScriptHarness::SetUp();
    VsCreateAll(nullptr);
    m_nOldWidth = g_nFontWidth;
    m_nOldSize = g_nFontSize;
    m_nOldSpeed = g_nTextSpeed;
    g_nFontWidth = g_nFontSize = 20;
    g_nTextSpeed = 2;
    g_bSkipReadOnly = 0;
    g_bFrameDue = 1;
    g_nQuoteDepth = 0;
    g_dwLastGlyphTime = Platform().Now();
    g_pfnFrameProc = MsgFrameTick;
    s_pLog = &m_Log;
    g_pfnGlyphDrawn = LogGlyph;
    ShapeWindow();
  }
  void TearDown() override {
    g_pfnGlyphDrawn = nullptr;
    s_pLog = nullptr;
    g_nFontWidth = m_nOldWidth;
    g_nFontSize = m_nOldSize;
    g_nTextSpeed = m_nOldSpeed;
    g_bSkipReadOnly = 0;
    g_pfnFrameProc = MsgSystemReset;
    g_bFrameDue = 0;
    VsReleaseAll();
    ScriptHarness::TearDown();
  }
  // A window of five glyphs a line and three lines a page, already shown.
  void ShapeWindow() {
    m_Window.m_nX = 100;
    m_Window.m_nY = 400;
    m_Window.m_nW = 800;
    m_Window.m_nH = 180;
    m_Window.m_nOriginX = 10;
    m_Window.m_nOriginY = 8;
    m_Window.m_nCharGap = 2;
    m_Window.m_nLineGap = 4;
    m_Window.m_nCharsPerLine = 5;
    m_Window.m_nLinesPerPage = 3;
    m_Window.m_nShown = 1;
    ResetTextPosition(&m_Window);
  }
  // The typewriter started on a message of the text buffer, as a text line does.
  void StartText(const std::string& sjis) {
    std::memset(g_pTextBuf, 0, kTextBufSize);
    std::memcpy(g_pTextBuf, sjis.data(), sjis.size());
    g_ScriptRoot.m_pRead = g_ScriptRoot.m_pTextStart = g_pTextBuf;
    SetEffect(kEffectTypewriter, 0);
    g_nPending = PND_MSG;
    m_Log.clear();
  }
  void StartText(const char8_t* utf8) { StartText(S(utf8)); }
  // One step when the next glyph is due.
  void TypeDueStep() {
    Platform().Advance(100);
    TypeMessageText();
  }
  // Steps until the typewriter waits or is done, at most `limit` times, each
  // step when the next glyph is due.
  void TypeAll(int limit = 200) {
    for (int steps = 0; steps < limit && g_EffectQueue[0].nCode == kEffectTypewriter && g_nPending == PND_MSG;
         ++steps)
      TypeDueStep();
  }
  // One due pass of the frame step: the script while nothing waits, then the typewriter.
  void Pass() {
    do {
      m_Core.m_bStepAgain = 0;
      g_pfnFrameProc();
    } while (m_Core.m_bStepAgain);
    Platform().Advance(100);
    MsgContinueText();
  }
  std::string Log() const { return plat::SjisToUtf8(g_pLogLine); }

  std::vector<Glyph> m_Log;
  int m_nOldWidth = 0, m_nOldSize = 0, m_nOldSpeed = 0;
};

TEST_F(TypewriterTest, LaysOutGlyphsByTheLineBreakingRule) {
  struct Case {
    const char8_t* text;
    const char8_t* grid;
  } cases[] = {
      {u8"あいうえお。か", u8"あいうえお。|か"},       // a closing mark hangs at the line end
      {u8"あいうえおか", u8"あいうえお|か"},
      {u8"あいうえおー」", u8"あいうえお|ー」"},       // "ー" goes down with "」"
      {u8"あいうえおーか", u8"あいうえおー|か"},
      {u8"あいうえ「お」", u8"あいうえ|「お」"},       // an opening bracket does not end a line
      {u8"あいうえお。」", u8"あいうえお。|」"},       // only one glyph hangs
      {u8"あいうえおかきくけこさしすせそたち", u8"あいうえお|かきくけこ|さしすせそ^たち"},  // the fourth line overwrites the first
      {u8"あ\\nい\\Nう", u8"あ|い|う"},
      {u8"\\1あ@2", u8"\\1あ@2"},                     // a digit escape is one glyph of two bytes
      {u8"\\xyあ", u8"xyあ"},                          // another letter is read as text
      {u8"\\IJ", u8"IJ"},
      {u8"ABCDE", u8"ABCDE"},                          // one-byte characters pair up; the last is alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(reinterpret_cast<const char*>(c.text));
    ShapeWindow();
    g_nSkipState = 2;
    g_pLogLine[0] = '\0';
    StartText(c.text);
    TypeMessageText();
    EXPECT_EQ(m_Log, Grid(c.grid));
    EXPECT_EQ(g_nPending, PND_PROMPT);
    EXPECT_EQ(Log(), std::string(reinterpret_cast<const char*>(c.text)) + "\\n");
  }
}

TEST_F(TypewriterTest, TextEndShowsTheLinePromptAtTheCursorOrTheNextLine) {
  struct Case {
    const char8_t* text;
    int iconX, iconY;  // relative to the window
    int cursorY;       // the next line after the end
  } cases[] = {
      {u8"あい", 10 + 2 * kAdvance, 8, 8 + kStep},
      {u8"あいうえお", 10, 8 + kStep, 8 + kStep},       // a full line: the icon starts the next one
      {u8"あいうえおかき", 10 + 2 * kAdvance, 8 + kStep, 8 + 2 * kStep},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(reinterpret_cast<const char*>(c.text));
    ShapeWindow();
    g_nSkipState = 2;
    g_pLogLine[0] = '\0';
    g_dwPromptAnimStart = 77;
    g_bFrameDue = 1;
    StartText(c.text);
    TypeMessageText();
    EXPECT_EQ(g_nPending, PND_PROMPT);
    EXPECT_EQ(g_nSkipState, 1);
    EXPECT_EQ(m_Window.m_PpIcon.m_nX, c.iconX);
    EXPECT_EQ(m_Window.m_PpIcon.m_nY, c.iconY);
    EXPECT_EQ(m_Window.m_nCursorX, 10);
    EXPECT_EQ(m_Window.m_nCursorY, c.cursorY);
    EXPECT_EQ(m_Window.m_nColumn, 0);
    EXPECT_EQ(g_dwPromptAnimStart, 0u);
    EXPECT_EQ(g_bFrameDue, 0);
    EXPECT_EQ(g_ScriptRoot.m_pTextStart, g_pTextBuf);
    EXPECT_EQ(g_EffectQueue[0].nCode, kEffectTypewriter) << "the typewriter stays until the next effect";
  }
}

TEST_F(TypewriterTest, PacesGlyphsByTheTextSpeed) {
  struct Case {
    int speed;
    uint32_t paceMs;
  } cases[] = {{0, 90}, {1, 45}, {2, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    ShapeWindow();
    g_nTextSpeed = c.speed;
    g_nSkipState = 1;
    StartText(u8"あいう");
    g_dwLastGlyphTime = Platform().Now();
    for (size_t glyphs = 1; glyphs <= 3; ++glyphs) {
      Platform().Advance(c.paceMs - 1);
      TypeMessageText();
      EXPECT_EQ(m_Log.size(), glyphs - 1) << "not yet due";
      Platform().Advance(1);
      TypeMessageText();
      EXPECT_EQ(m_Log.size(), glyphs) << "one glyph a step";
    }
    Platform().Advance(c.paceMs);
    TypeMessageText();
    EXPECT_EQ(g_nPending, PND_PROMPT);
  }
}

TEST_F(TypewriterTest, WholeTextAtOnceOrWithoutWaitsByTheTextSpeed) {
  // Speed 3: everything at the first step, then the prompt waits.
  g_nTextSpeed = 3;
  g_nSkipState = 1;
  StartText(u8"あいう");
  TypeMessageText();
  EXPECT_EQ(m_Log.size(), 3u);
  EXPECT_EQ(g_nPending, PND_PROMPT);
  EXPECT_EQ(g_nSkipState, 1);

  // Speed 4: one glyph a step without delay, and no wait at the end.
  ShapeWindow();
  g_nTextSpeed = 4;
  StartText(u8"あいう");
  for (size_t i = 1; i <= 3; ++i) {
    TypeMessageText();
    EXPECT_EQ(m_Log.size(), i);
  }
  TypeMessageText();
  EXPECT_EQ(g_nPending, 0u);
  EXPECT_EQ(g_bFrameDue, 0);
}

TEST_F(TypewriterTest, SkipStatesTypeOnAndEndWithOrWithoutAPrompt) {
  struct Case {
    int skip;
    int stepsToEnd;  // steps that type the three glyphs and the end
    uint32_t pending;
    int skipAfter;
  } cases[] = {
      {0, 4, PND_PROMPT, 1}, {1, 4, PND_PROMPT, 1}, {2, 1, PND_PROMPT, 1}, {4, 1, 0, 4}, {8, 1, 0, 8},
  };
  g_nTextSpeed = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skip);
    ShapeWindow();
    g_nSkipState = c.skip;
    StartText(u8"あいう");
    int steps = 0;
    while (g_nPending == PND_MSG && steps < 10) {
      Platform().Advance(16);
      TypeMessageText();
      ++steps;
    }
    EXPECT_EQ(steps, c.stepsToEnd);
    EXPECT_EQ(m_Log.size(), 3u);
    EXPECT_EQ(g_nPending, c.pending);
    EXPECT_EQ(g_nSkipState, c.skipAfter);
  }
}

TEST_F(TypewriterTest, PageEndWaitsOrClearsThePageWhileSkipping) {
  struct Case {
    int skip;
    int32_t fpMode;
    uint32_t pending;
    int32_t effect;  // slot 0 afterwards
    int iconX;       // the page icon was at 300
    const char8_t* text;
  } cases[] = {
      {1, 0, PND_FPROMPT, 0, 300, u8"あ\\fい"},
      {2, -1, PND_FPROMPT, 0, 10 + kAdvance, u8"あ\\Fい"},
      {8, -1, PND_MSG, 1, 300, u8"あ\\fい"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skip);
    ShapeWindow();
    m_Window.m_nFpMode = c.fpMode;
    m_Window.m_FpIcon.m_nX = 300;
    m_Core.m_bSaveEnabled = m_Core.m_bLoadEnabled = 0;
    g_pLogLine[0] = '\0';
    g_nSkipState = c.skip;
    StartText(c.text);
    TypeAll();
    EXPECT_EQ(m_Log, Grid(u8"あ"));
    EXPECT_EQ(g_nPending, c.pending);
    EXPECT_EQ(g_EffectQueue[0].nCode, c.effect);
    EXPECT_EQ(m_Window.m_FpIcon.m_nX, c.iconX);
    EXPECT_EQ(g_bFrameDue, 0);
    const bool waits = c.pending == PND_FPROMPT;
    EXPECT_EQ(Log(), waits ? std::string(reinterpret_cast<const char*>(c.text), 5) : "");
    EXPECT_EQ(m_Core.m_bSaveEnabled, waits ? 1 : 0);
    EXPECT_EQ(m_Core.m_bLoadEnabled, waits ? 1 : 0);
  }
}

TEST_F(TypewriterTest, LinePromptWaitsOnlyInSkipStatesZeroAndOne) {
  struct Case {
    int skip;
    size_t glyphs;
    uint32_t pending;
    const char8_t* text;
  } cases[] = {
      {1, 1, PND_PROMPT, u8"あ\\pい"}, {0, 1, PND_PROMPT, u8"あ\\Pい"},
      {2, 2, PND_PROMPT, u8"あ\\pい"}, {8, 2, 0, u8"あ\\pい"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skip);
    ShapeWindow();
    g_pLogLine[0] = '\0';
    g_nSkipState = c.skip;
    StartText(c.text);
    TypeAll();
    EXPECT_EQ(m_Log.size(), c.glyphs);
    EXPECT_EQ(g_nPending, c.pending);
    if (c.glyphs == 1) {
      EXPECT_EQ(Log(), std::string(reinterpret_cast<const char*>(c.text), 5));
      EXPECT_EQ(g_ScriptRoot.m_pTextStart, g_ScriptRoot.m_pRead) << "the log goes on after the prompt";
      EXPECT_EQ(m_Window.m_PpIcon.m_nX, 10 + kAdvance);
      // After the click the rest follows.
      g_nPending = 0;
      TypeDueStep();
      TypeDueStep();
      EXPECT_EQ(m_Log, Grid(u8"あい"));
    }
    EXPECT_EQ(Log(), std::string(reinterpret_cast<const char*>(c.text)) + "\\n");
  }
}

TEST_F(TypewriterTest, EndWithoutPromptLetsTheScriptGoOn) {
  WriteScript("main", u8"::START\nあ\\i\n%x=1\n%x=2\nい\n");
  DefInt("x", 0);
  ASSERT_EQ(Load("main"), 1);
  Pass();  // the text line starts the typewriter, which types the first glyph
  EXPECT_EQ(m_Log, Grid(u8"あ"));
  EXPECT_EQ(g_nPending, PND_MSG);
  Pass();  // "\i"
  EXPECT_EQ(g_nPending, 0u);
  EXPECT_EQ(g_EffectQueue[0].nCode, 0);
  EXPECT_EQ(g_bNoPromptEnd, 1);
  EXPECT_EQ(Log(), "あ\\i");
  Pass();  // no click: the script runs on
  EXPECT_EQ(IntVar("x"), 2);
}

TEST_F(TypewriterTest, QuotesEndTheSpeaker) {
  struct Case {
    const char8_t* text;
    int depthAfter;
    bool speakerKept;
  } cases[] = {
      {u8"「あ」", 0, false}, {u8"『「あ」", 1, true}, {u8"（あ", 1, true}, {u8"）", -1, false},
      {u8"』あ", -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(reinterpret_cast<const char*>(c.text));
    ShapeWindow();
    g_nQuoteDepth = 0;
    std::strcpy(g_szSpeaker, "Taro");
    g_nSkipState = 2;
    StartText(c.text);
    TypeMessageText();
    EXPECT_EQ(g_nQuoteDepth, c.depthAfter);
    EXPECT_EQ(g_szSpeaker[0] != '\0', c.speakerKept);
  }
}

TEST_F(TypewriterTest, SpeakerNameIsPassedOverAndTheTextStartsBelowIt) {
  struct Case {
    const char8_t* text;
    const char8_t* after;  // the glyphs after the name, from the second row
  } cases[] = {
      {u8"[太郎]あい", u8"あい"},
      {u8"[ソ]あ", u8"あ"},     // "ソ" ends in the byte of ']'
      {u8"[太郎あい", u8""},     // no closing bracket: the text ends
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(reinterpret_cast<const char*>(c.text));
    ShapeWindow();
    std::strcpy(g_szSpeaker, "x");
    g_nSkipState = 2;
    StartText(c.text);
    TypeMessageText();
    std::vector<Glyph> expected;
    for (Glyph g : Grid(c.after)) expected.push_back({g.code, g.column, 1});
    // The name itself is drawn by the name drawing; only what follows is checked here.
    ASSERT_GE(m_Log.size(), expected.size());
    EXPECT_EQ(std::vector<Glyph>(m_Log.end() - static_cast<ptrdiff_t>(expected.size()), m_Log.end()), expected);
    EXPECT_EQ(g_nPending, PND_PROMPT);
  }
}

class TypewriterVoiceTest : public TypewriterTest {
 protected:
  void SetUp() override {
    TypewriterTest::SetUp();
    const std::vector<aos::Member> members = {{"other.ogg", {1, 2, 3, 4}}};
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(aos::BuildArchive("CV.AOS", members, &bytes));
    ASSERT_EQ(m_Arc.Open(WriteFile("CV.AOS", bytes), 0), 1);
    m_pOldArc = g_pCvArc;
    g_pCvArc = &m_Arc;
    m_bOldVoiceOn = g_bVoiceOn;
    g_bVoiceOn = 1;
    std::copy(std::begin(g_abSpeakerVoice), std::end(g_abSpeakerVoice), std::begin(m_abOldVoices));
    std::fill(std::begin(g_abSpeakerVoice), std::end(g_abSpeakerVoice), 1);
  }
  void TearDown() override {
    std::copy(std::begin(m_abOldVoices), std::end(m_abOldVoices), std::begin(g_abSpeakerVoice));
    g_bVoiceOn = m_bOldVoiceOn;
    g_pCvArc = m_pOldArc;
    TypewriterTest::TearDown();
  }
  // The voices asked for, seen through the voice archive's missing-file message.
  std::vector<std::string> VoicesAsked(size_t from) {
    std::vector<std::string> out;
    const auto boxes = Platform().Boxes();
    for (size_t i = from; i < boxes.size(); ++i) out.push_back(plat::SjisToUtf8(boxes[i].text));
    return out;
  }
  CArc m_Arc;
  CArc* m_pOldArc = nullptr;
  int m_bOldVoiceOn = 0;
  int m_abOldVoices[kSpeakerCount] = {};
};

TEST_F(TypewriterVoiceTest, VoicePlaysUnlessSkippingOrAtTheFastestSpeed) {
  struct Case {
    int skip, speed;
    bool played;
    const char8_t* text;
  } cases[] = {
      {1, 0, true, u8"\\cv01あ"},  {2, 0, true, u8"\\Cv01あ"},  {0, 0, true, u8"@cv01あ"},
      {1, 4, false, u8"\\cv01あ"}, {4, 0, false, u8"\\cv01あ"}, {8, 0, false, u8"\\cv01あ"},
  };
  DefText("cv", "a");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.skip << " " << c.speed);
    ShapeWindow();
    g_nSkipState = c.skip;
    g_nTextSpeed = c.speed;
    if (c.played) ExpectBoxes(1);
    const size_t before = Platform().Boxes().size();
    StartText(c.text);
    g_dwLastGlyphTime = Platform().Now() - 1000;
    TypeMessageText();  // the voice
    const std::vector<std::string> asked = VoicesAsked(before);
    if (c.played) {
      ASSERT_EQ(asked.size(), 1u);
      EXPECT_NE(asked[0].find("av01"), std::string::npos) << asked[0];
    } else {
      EXPECT_TRUE(asked.empty());
    }
    g_dwLastGlyphTime = Platform().Now() - 1000;
    TypeAll();
    EXPECT_EQ(m_Log, Grid(u8"あ")) << "the name is not typed";
  }
}

TEST_F(TypewriterVoiceTest, VoiceWithoutItsFolderVariableIsTypedAsText) {
  ExpectBoxes(1);
  g_nSkipState = 1;
  StartText(u8"\\cv0");
  TypeDueStep();
  const auto boxes = Platform().Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(plat::SjisToUtf8(boxes[0].caption), "デバッグ");
  EXPECT_EQ(plat::SjisToUtf8(boxes[0].text), "cvコマンドが未使用です。");
  EXPECT_TRUE(m_Log.empty());
  TypeAll();
  EXPECT_EQ(m_Log, Grid(u8"v0"));
}

TEST_F(TypewriterTest, ReadOnlySkipStopsAtTheFirstUnreadLine) {
  for (int skip : {8, 4, 2}) {
    SCOPED_TRACE(skip);
    Restart();
    ShapeWindow();
    m_Log.clear();
    // Pages of one text each: skipping clears them without waiting.
    WriteScript("main", u8"::START\nあい\n\nうえ\n\nおか\n\nきく\n");
    ASSERT_EQ(Load("main"), 1);
    // The block was read up to the third text, which is not read yet.
    const int32_t mark = g_ScriptRoot.m_nLine + 5;
    VarListAppend("main,START,", &g_pReadList, VT_INT, &mark);
    g_bSkipReadOnly = 1;
    g_nTextSpeed = 1;
    g_nSkipState = skip;
    for (int passes = 0; passes < 20 && g_nPending != PND_FPROMPT && m_Log.size() < 5; ++passes) Pass();
    if (skip == 2) {
      // Finishing the text at once is no skipping: the page waits as always.
      EXPECT_EQ(g_nPending, PND_FPROMPT);
      EXPECT_EQ(m_Log, Grid(u8"あい"));
      continue;
    }
    // The two read pages went by without waiting; the third text stops after one glyph.
    ASSERT_EQ(m_Log.size(), 5u);
    EXPECT_EQ(m_Log[4].code, Grid(u8"お")[0].code);
    EXPECT_EQ(g_nSkipState, 1);
    EXPECT_EQ(g_nPending, PND_MSG);
    Pass();
    EXPECT_EQ(m_Log.size(), 6u) << "typed at the text speed from there on";
    Pass();
    EXPECT_EQ(g_nPending, PND_FPROMPT);
  }
}

TEST_F(TypewriterTest, FinishedTextIsNotTypedAgain) {
  g_nSkipState = 2;
  StartText(u8"あい");
  TypeMessageText();
  ASSERT_EQ(g_nPending, PND_PROMPT);
  ASSERT_EQ(g_EffectQueue[0].nCode, kEffectTypewriter);
  // The click, then a later line that waits puts the read position back.
  for (uint32_t pending : {0u, uint32_t{PND_TIMEWAIT}, uint32_t{PND_PAUSE}}) {
    SCOPED_TRACE(pending);
    g_nPending = pending;
    g_ScriptRoot.m_pRead = g_pTextBuf;
    m_Log.clear();
    TypeMessageText();
    EXPECT_TRUE(m_Log.empty());
    EXPECT_EQ(g_nPending, pending);
  }
}

TEST_F(TypewriterTest, EmptyMessageOrMissingWindowDoesNotHoldTheScript) {
  StartText(u8"");
  TypeDueStep();
  EXPECT_EQ(g_nPending, 0u);
  EXPECT_EQ(g_EffectQueue[0].nCode, 0);

  StartText(u8"あ");
  g_nCurMsgWnd = -1;
  TypeMessageText();
  EXPECT_EQ(g_nPending, 0u);
  EXPECT_EQ(g_EffectQueue[0].nCode, 0);
  EXPECT_TRUE(m_Log.empty());
}

TEST_F(TypewriterTest, OddOneByteTextEndsAtItsTerminator) {
  // Stale text after the terminator is never reached.
  g_nSkipState = 2;
  StartText(std::string("ABC\0DE", 6));
  TypeMessageText();
  EXPECT_EQ(m_Log, Grid(u8"ABC"));
  EXPECT_EQ(Log(), "ABC\\n");
}

TEST_F(TypewriterTest, FullLogLineKeepsWholeCharacters) {
  std::memset(g_pLogLine, 'a', kLogLineSize - 2);
  g_pLogLine[kLogLineSize - 2] = '\0';
  g_nSkipState = 2;
  StartText(u8"あい");
  TypeMessageText();
  const size_t length = std::strlen(g_pLogLine);
  ASSERT_LT(length, kLogLineSize);
  EXPECT_FALSE(IsSjisLeadByte(g_pLogLine[length - 1])) << "no half character is added";
  EXPECT_EQ(m_Log.size(), 2u);
}

TEST_F(TypewriterTest, HiddenWindowIsShownByNewText) {
  m_Window.m_nShown = 0;
  g_nSkipState = 1;
  StartText(u8"あ");
  TypeDueStep();
  EXPECT_EQ(m_Window.m_nShown, 1);
  EXPECT_EQ(m_Log.size(), 1u);
}

}  // namespace
