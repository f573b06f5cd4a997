// Saving and loading a game in the running engine: a full state comes back
// field by field, what a load takes from the running game, a page ended at
// a line prompt, no current window, a damaged slot that changes nothing, the
// question before a load, failed writes, a load from a macro call, and a
// save killed half-way.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/effects/effect_queue.h"
#include "graphics/effects/frame_effects.h"
#include "graphics/scene/scene_state.h"
#include "platform/file.h"
#include "scenario/backlog/backlog_list.h"
#include "scenario/script/interpreter.h"
#include "scenario/message/msg_system.h"
#include "scenario/message/pending.h"
#include "scenario/message/skip_toggle.h"
#include "scenario/message/text_mode.h"
#include "scenario/saved/save_slot_capture.h"
#include "scenario/saved/save_slot_codec.h"
#include "scenario/saved/save_slots.h"
#include "scenario/saved/saved_file.h"
#include "scenario/script/script_context.h"
#include "scenario/script/script_file.h"
#include "scenario/script/script_position.h"
#include "scenario/saved/settings.h"
#include "scenario/text/text_buffer.h"
#include "scenario/sound/play_by_kind.h"
#include "sound/sound.h"
#include "tests/scenario/picture_test_fixture.h"
#include "tests/support/full_game_state.h"
#include "tests/support/pcm_tone.h"
#include "tests/support/wave_writer.h"

namespace {

constexpr int kSlot = 4;
constexpr int kTextLine = kFullStateLine;

class SaveSlotTest : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    MakeScreens();
    ClearEffectQueue();
    for (const char* name : kFullStatePictures) WritePicture(name, 64, 96);
    WriteScript("story", std::string_view(kFullStateScript));
    g_nWindowOpacity = 200;
  }
  void TearDown() override {
    ClearEffectQueue();
    FreeFullGameState();
    VarListFree(&g_pBacklogList);
    g_nBacklogLines = 0;
    g_szSaveComment[0] = '\0';
    g_pfnFrameProc = MsgSystemReset;
    g_nWindowOpacity = 0;
    PictureTest::TearDown();
  }

  static SaveSlotRecord Snapshot() {
    SaveSlotRecord r;
    CaptureSlotRecord(&r);
    return r;
  }

  void MakeFullState() {
    Load("story");
    ASSERT_TRUE(MakeFullGameState());
  }

  // Whatever a load must replace, changed.
  void ChangeState() {
    Restart();
    Load("story", "START");
    MakeSpriteTable(2);
    MakeWaitButtonTable(0);
    MakeGauges(1);
    std::strcpy(g_szCaption, "other");
    std::strcpy(g_szBgmName, "day");
    g_nChoiceCount = 0;
    SceneState()->m_Fall.m_nState = CFall::kOff;
    g_dwFillColor = 0;
  }

  // The cross-fade after a load to its end.
  void FinishFade() {
    ASSERT_EQ(g_EffectQueue[0].nCode, 80);
    Platform().Advance(600);
    RunFrameEffects();
    ASSERT_NE(g_EffectQueue[0].nCode, 80);
  }

  std::vector<uint8_t> SlotImage() const { return ReadFile("save/" + SlotFileName(kSlot, false)); }
};

TEST_F(SaveSlotTest, AFullStateComesBackFieldByField) {
  MakeFullState();
  const SaveSlotRecord saved = Snapshot();
  const std::vector<uint8_t> thumbnail = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  ASSERT_EQ(SaveGame(kSlot, thumbnail.data(), 2, 2), 1);
  EXPECT_EQ(ReadFile("save/file05c.dat"), thumbnail);
  EXPECT_FALSE(ReadFile("save/global.dat").empty());
  EXPECT_FALSE(ReadFile("save/readal.dat").empty());

  ChangeState();
  ASSERT_EQ(LoadGame(kSlot, 0), 1);
  EXPECT_EQ(g_nPending, PND_EFFECT);
  FinishFade();
  const SaveSlotRecord loaded = Snapshot();
  EXPECT_EQ(loaded.vars, saved.vars);
  EXPECT_EQ(loaded.stack, saved.stack);
  EXPECT_EQ(loaded.consts, saved.consts);
  EXPECT_EQ(loaded.windows, saved.windows);
  EXPECT_EQ(loaded.sprites, saved.sprites);
  EXPECT_EQ(loaded.buttons, saved.buttons);
  EXPECT_EQ(loaded.gauges, saved.gauges);
  EXPECT_EQ(loaded.overlays, saved.overlays);
  EXPECT_EQ(loaded, saved);
  EXPECT_EQ(BuildSlotImage(loaded), BuildSlotImage(saved));
  EXPECT_EQ(g_ScriptRoot.m_pLineNode, FileLine(kTextLine));
  EXPECT_EQ(g_pfnFrameProc, MsgFrameTick);
  EXPECT_STREQ(g_szSection, "START");
  ASSERT_NE(g_pBacklogList, nullptr);
  EXPECT_STREQ(VarText(g_pBacklogList), g_pLogLine) << "the backlog holds the page again";
}

// The windows take the player's opacity, not the saved one; saving and
// loading come back on only in text mode 0; music saved in loop mode loops.
TEST_F(SaveSlotTest, WhatALoadTakesFromTheRunningGame) {
  MakeFullState();
  g_nTextMode = 0;
  ASSERT_EQ(SaveGame(kSlot, nullptr, 0, 0), 1);
  EXPECT_TRUE(ReadFile("save/file05c.dat").empty());
  g_nWindowOpacity = 90;
  m_Core.m_bSaveEnabled = m_Core.m_bLoadEnabled = 0;
  g_nBgmMode = 1;
  ASSERT_EQ(LoadGame(kSlot, 0), 1);
  EXPECT_EQ(g_ppMsgWnd[0]->m_nOpacity, 90);
  EXPECT_EQ(m_Core.m_bSaveEnabled, 1);
  EXPECT_EQ(m_Core.m_bLoadEnabled, 1);
  EXPECT_EQ(g_nBgmMode, 2);
  EXPECT_STREQ(g_szBgmName, "night");
}

// On the sound device: the slot's looped music and ambience play again from
// their start and loop at their end; the effect that played is stopped and
// not restarted.
TEST_F(SaveSlotTest, ALoadRestartsLoopedMusicAndAmbienceButNoEffect) {
  const auto tone = [this](const std::string& path) {
    wave::Form s;
    s.channels = 2;
    s.rate = 22050;
    s.data = wave::Bytes16(PcmTone(2, 22050, 11025));
    WriteFile(path, wave::Build(s));
  };
  tone("BGM/night.wav");
  tone("SE/waves.wav");
  tone("SE/bell.wav");
  g_bSoundEnabled = g_Sound.Init(nullptr);
  ASSERT_EQ(g_bSoundEnabled, 1);
  g_bMusicOn = g_bSoundOn = 1;
  MakeFullState();
  ASSERT_EQ(SaveGame(kSlot, nullptr, 0, 0), 1);
  char bell[] = "bell", night[] = "night";
  ASSERT_EQ(PlayNamedSound("se", bell, 0, 4), 1);
  ASSERT_EQ(PlayNamedSound("bgm", night, 1, 0), 1);  // once, as the slot's is not
  ASSERT_EQ(LoadGame(kSlot, 0), 1);
  std::vector<int> busy;
  for (int channel = 0; channel < kSoundChannels; ++channel)
    if (g_Sound.IsBusy(channel)) busy.push_back(channel);
  EXPECT_EQ(busy, (std::vector<int>{kChannelBgm, kChannelEnv}));
  for (int channel : {kChannelBgm, kChannelEnv}) {
    SCOPED_TRACE(channel);
    const uint32_t generation = g_Sound.m_aChannel[channel].m_nPlayGen;
    g_Sound.m_aChannel[channel].m_bEndPosted = 1;
    OnSoundEnded(channel);
    EXPECT_TRUE(g_Sound.IsBusy(channel)) << "a loop starts again at its end";
    EXPECT_EQ(g_Sound.m_aChannel[channel].m_nPlayGen, generation + 1);
  }
  for (int channel = 0; channel < kSoundChannels; ++channel) g_Sound.Stop(channel);
  g_Sound.Release();
  g_bSoundEnabled = 0;
  g_bMusicOn = g_bSoundOn = 0;
}

// A window button whose picture does not load, or a blank record, stays a
// button: the next save writes the same records again.
TEST_F(SaveSlotTest, AWindowButtonWithoutItsPictureIsKept) {
  MakeFullState();
  ASSERT_EQ(SaveGame(kSlot, nullptr, 0, 0), 1);
  SaveSlotRecord r;
  ASSERT_EQ(ParseSlotImage(SlotImage(), &r), SlotParse::kParsed);
  ASSERT_EQ(r.windows[0].buttons.size(), 2u);
  r.windows[0].buttons[0].image = "gone";
  r.windows[0].buttons.push_back({"", "blank", "", 5, 6, 0, 0});
  WriteFile("save/" + SlotFileName(kSlot, false), BuildSlotImage(r));
  ExpectBoxes(1);  // the picture that is missing
  ASSERT_EQ(LoadGame(kSlot, 0), 1);
  std::vector<std::string> commands;
  for (const CSpriteHead* b = g_ppMsgWnd[0]->m_pButtons; b; b = b->m_pNext)
    commands.push_back(static_cast<const CButton*>(b)->m_szCommand);
  EXPECT_EQ(commands, (std::vector<std::string>{"quicksave", "quickload", "blank"}));
  const CButton& gone = *static_cast<const CButton*>(g_ppMsgWnd[0]->m_pButtons);
  EXPECT_EQ(gone.m_szName[0], '\0');
  EXPECT_EQ(gone.m_nWidth, 0);
  FinishFade();
  ASSERT_EQ(SaveGame(kSlot, nullptr, 0, 0), 1);
  SaveSlotRecord again;
  ASSERT_EQ(ParseSlotImage(SlotImage(), &again), SlotParse::kParsed);
  r.windows[0].buttons[0].image.clear();
  EXPECT_EQ(again.windows[0].buttons, r.windows[0].buttons);
}

// A text that ended at its line prompt has gone to the log line with its
// line break: after a load the typewriter stands at the end of that page, so
// nothing of it is typed or drawn twice.
TEST_F(SaveSlotTest, ATextEndedAtALinePromptIsNotTypedAgain) {
  MakeFullState();
  const std::string text = Sjis(u8"テキストです。");
  std::strcpy(g_pTextBuf, text.c_str());
  std::strcpy(g_pLogLine, (text + "\\n").c_str());
  g_ScriptRoot.m_pRead = g_pTextBuf + text.size();
  g_nPending = PND_PROMPT;
  ASSERT_EQ(SaveGame(kSlot, nullptr, 0, 0), 1);
  ASSERT_EQ(LoadGame(kSlot, 0), 1);
  EXPECT_STREQ(g_pTextBuf, g_pLogLine);
  EXPECT_EQ(g_ScriptRoot.m_pRead, g_pTextBuf + std::strlen(g_pTextBuf));
  EXPECT_EQ(g_ScriptRoot.m_pTextStart, g_pTextBuf);
  FinishFade();
  EXPECT_EQ(g_nPending, PND_PROMPT);
}

// A slot's line is the line it was saved on whatever the text mode (text
// lines join in every mode but 2): the file is numbered as it was in the run
// that saved it, in that run and in a new one.
TEST_F(SaveSlotTest, ASlotsLineIsTheSameLineWhateverTheTextMode) {
  const std::string script = "::START\nあ\nい\n%x=1\nう\n\n::END\n";
  const struct {
    const char* name;
    int readMode;  // the mode the file was read in
    int saveMode;  // the mode when the game was saved
    bool newRun;   // loaded after the script lists were made anew
    int line;      // where "う" lies in the file's numbering
  } cases[] = {
      {"read joined, saved apart", 0, 2, false, 4},
      {"read apart, saved joined", 2, 0, false, 5},
      {"a new run, saved apart", 2, 2, true, 5},
      {"a new run, saved joined", 0, 1, true, 4},
      {"a new run, read joined, saved apart", 0, 2, true, 4},
      {"a new run, read apart, saved joined", 2, 0, true, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    MakeFullState();
    WriteScript("joined", std::string_view(script));
    g_nTextMode = c.readMode;
    Load("joined");
    g_ScriptRoot.m_nLine = c.line;
    g_ScriptRoot.m_pLineNode = FileLine(c.line);
    ASSERT_NE(g_ScriptRoot.m_pLineNode, nullptr);
    ASSERT_EQ(plat::SjisToUtf8(VarText(g_ScriptRoot.m_pLineNode)), "う");
    g_nTextMode = c.saveMode;
    ASSERT_EQ(SaveGame(kSlot, nullptr, 0, 0), 1);
    if (c.newRun) {
      ChangeState();  // the start of a run: the first script read in mode 0
      g_nTextMode = 0;
    } else {
      g_nTextMode = c.readMode == 2 ? 0 : 2;  // a mode that numbers the file otherwise
    }
    ASSERT_EQ(LoadGame(kSlot, 0), 1);
    EXPECT_STREQ(g_ScriptRoot.m_szFile, "joined");
    EXPECT_EQ(g_ScriptRoot.m_nLine, c.line);
    ASSERT_NE(g_ScriptRoot.m_pLineNode, nullptr);
    EXPECT_EQ(plat::SjisToUtf8(VarText(g_ScriptRoot.m_pLineNode)), "う");
    ClearEffectQueue();
  }
}

// A damaged slot that names its file twice is read by the numbering the load
// then keeps for the file, so a later reading of it numbers it the same.
TEST_F(SaveSlotTest, AFileTheSlotNamesTwiceIsReadAsTheLoadKeepsIt) {
  MakeFullState();
  WriteScript("joined", std::string_view("::START\nあ\nい\n%x=1\nう\n\n::END\n"));
  g_nTextMode = 0;
  Load("joined");
  g_ScriptRoot.m_nLine = 4;  // "う", its text lines joined
  g_ScriptRoot.m_pLineNode = FileLine(4);
  ASSERT_EQ(SaveGame(kSlot, nullptr, 0, 0), 1);
  SaveSlotRecord r;
  ASSERT_EQ(ParseSlotImage(SlotImage(), &r), SlotParse::kParsed);
  r.numbering = {{"joined", true}, {"JOINED", false}};  // a save names each file once
  r.readOffset = 0;  // the line it lands on holds no text
  WriteFile("save/" + SlotFileName(kSlot, false), BuildSlotImage(r));
  ChangeState();
  ASSERT_EQ(LoadGame(kSlot, 0), 1);
  bool joinLines = true;
  ASSERT_TRUE(FileNumbering("joined", &joinLines));
  EXPECT_FALSE(joinLines);
  ASSERT_NE(g_ScriptRoot.m_pLineNode, nullptr);
  EXPECT_STREQ(VarText(g_ScriptRoot.m_pLineNode), "%x=1");  // line 4 with the lines apart
  ClearEffectQueue();
}

// The file a "gsb" frame returns to is numbered in a new run as it was in
// the run that saved the game, so the return lands on its call.
TEST_F(SaveSlotTest, AReturnAfterALoadInANewRunLandsOnItsCall) {
  WriteScript("caller", std::u8string_view(u8"::START\nあ\nい\n\nう\nえ\n^gsb(callee)\nお\n::END\n"));
  WriteScript("callee", std::u8string_view(u8"::START\nか\n^ret\n::END\n"));
  const int call = 5;  // "^gsb(callee)" with its text lines joined
  MakeFullState();
  g_nTextMode = 0;
  Load("caller");
  ASSERT_STREQ(VarText(FileLine(call)), "^gsb(callee)");
  g_nTextMode = 2;
  Load("callee");
  VarListPopTo(&g_ScriptRoot.m_pStack, "top");
  CVarNode* gsb = VarListAppend("gsb", &g_ScriptRoot.m_pStack, VT_LIST, nullptr);
  VarListAppend("gsb", &gsb->m_pList, VT_STRING, "caller");
  VarListAppend("gsb", &gsb->m_pList, VT_STRING, "START");
  VarListAppend("gsb", &gsb->m_pList, VT_INT, &call);
  VarListAppend("gsb", &gsb->m_pList, VT_STRING, "");
  g_ScriptRoot.m_nLine = 2;  // the next step returns
  g_ScriptRoot.m_pLineNode = FileLine(2);
  g_nPending = 0;
  ASSERT_EQ(SaveGame(kSlot, nullptr, 0, 0), 1);

  ChangeState();
  g_nTextMode = 2;  // a mode that numbers "caller" otherwise
  ASSERT_EQ(LoadGame(kSlot, 0), 1);
  FinishFade();
  ASSERT_EQ(g_nPending, 0u);
  Step();
  EXPECT_STREQ(g_ScriptRoot.m_szFile, "caller");
  EXPECT_EQ(g_ScriptRoot.m_nLine, call);
  EXPECT_STREQ(VarText(g_ScriptRoot.m_pLineNode), "^gsb(callee)");
}

// A game saved without a current window fades in and draws no page.
TEST_F(SaveSlotTest, ALoadWithoutACurrentWindowDrawsNoPage) {
  MakeFullState();
  g_nCurMsgWnd = -1;
  ASSERT_EQ(SaveGame(kSlot, nullptr, 0, 0), 1);
  g_nCurMsgWnd = 1;
  ASSERT_EQ(LoadGame(kSlot, 0), 1);
  EXPECT_EQ(g_nCurMsgWnd, -1);
  FinishFade();
  EXPECT_EQ(g_nPending, PND_FPROMPT);
}

// The waits a click ends load in the text modes that take clicks.
TEST_F(SaveSlotTest, WaitsAClickEndsLoadWhereClicksCount) {
  MakeFullState();
  for (uint32_t pending : {uint32_t{PND_PAUSE}, uint32_t{PND_PROMPT}, uint32_t{PND_MOVIE}}) {
    SCOPED_TRACE(pending);
    g_nPending = pending;
    ASSERT_EQ(SaveGame(kSlot, nullptr, 0, 0), 1);
    ASSERT_EQ(LoadGame(kSlot, 0), 1);
    FinishFade();
    EXPECT_EQ(g_nPending, pending);
  }
}

// Every wait a save can be made in: with nothing waiting (`float`), at a
// prompt or a choice (the Z key, the window buttons, the save screen), and
// whatever the script moved on to while Z was held (auto mode and skipping
// go on meanwhile, and the wheel opens the backlog). Each loads back to
// that wait, which the loaded game can end, or is refused with the message
// of a failed save, the slot left as it was.
TEST_F(SaveSlotTest, ASaveInEveryWaitLoadsBackOrIsRefused) {
  MakeFullState();
  const struct {
    uint32_t pending;
    int mode;
    bool loads;
  } cases[] = {
      {0, 1, true},           {PND_PROMPT, 0, true},  {PND_PROMPT, 1, true},   {PND_PROMPT, 2, true},
      {PND_PROMPT, 3, true},  {PND_FPROMPT, 0, true}, {PND_FPROMPT, 1, true},  {PND_SLCT, 1, true},
      {PND_MSG, 1, true},     {PND_TIMEWAIT, 1, true}, {PND_PAUSE, 0, true},   {PND_PAUSE, 1, true},
      {PND_BTNWAIT, 1, true}, {PND_MOVIE, 1, true},   {PND_MOVIE, 0, false},   {PND_MOVIE, 3, false},
      {PND_EFFECT, 1, false}, {PND_EFFECT, 2, false}, {PND_FADE, 1, false},    {PND_BACKLOG, 1, false},
  };
  ASSERT_EQ(SaveGame(kSlot, nullptr, 0, 0), 1);
  for (const auto& c : cases) {
    SCOPED_TRACE("the wait " + std::to_string(c.pending) + " in text mode " + std::to_string(c.mode));
    const std::vector<uint8_t> before = SlotImage();
    ClearEffectQueue();
    g_nPending = c.pending;
    g_nTextMode = c.mode;
    if (!c.loads) {
      const size_t boxes = Platform().Boxes().size();
      ExpectBoxes(1);
      EXPECT_EQ(SaveGame(kSlot, nullptr, 0, 0), 0);
      ASSERT_EQ(Platform().Boxes().size(), boxes + 1);
      EXPECT_EQ(Platform().Boxes().back().text, Sjis(u8"セーブに失敗しました。"));
      EXPECT_EQ(Platform().Boxes().back().caption, Sjis(u8"確認"));
      EXPECT_EQ(SlotImage(), before);
      continue;
    }
    ASSERT_EQ(SaveGame(kSlot, nullptr, 0, 0), 1);
    ASSERT_EQ(LoadGame(kSlot, 0), 1);
    FinishFade();
    EXPECT_EQ(g_nPending, c.pending);
    EXPECT_EQ(g_nTextMode, c.mode);
    // Where no click counts, the skip key ends a pause and a line prompt.
    if (TextModeIgnoresDecide(c.mode) && (c.pending == PND_PAUSE || c.pending == PND_PROMPT)) {
      MsgSkipWaits();
      EXPECT_EQ(g_nPending, 0u);
    }
  }
}

// The largest tables the commands make are what a load brings back.
TEST_F(SaveSlotTest, TablesAsLargeAsTheCommandsMakeLoad) {
  MakeFullState();
  ASSERT_TRUE(MakeSpriteTable(kMaxSprites));
  ASSERT_TRUE(MakeGauges(kMaxGauges));
  MakeWaitButtonTable(kMaxWaitButtons);
  ASSERT_EQ(SaveGame(kSlot, nullptr, 0, 0), 1);
  ChangeState();
  ASSERT_EQ(LoadGame(kSlot, 0), 1);
  EXPECT_EQ(g_nSpriteCount, kMaxSprites);
  EXPECT_EQ(g_nGaugeCount, kMaxGauges);
  EXPECT_EQ(g_nButtonCount, kMaxWaitButtons);
}

// Variables too large for the slot a load reads are refused at the save,
// the slot left as it was.
TEST_F(SaveSlotTest, AStateLargerThanALoadReadsIsNotSaved) {
  MakeFullState();
  ASSERT_EQ(SaveGame(kSlot, nullptr, 0, 0), 1);
  const std::vector<uint8_t> before = SlotImage();
  const std::string text(60000, 'x');
  for (int i = 0; i < 70; ++i) DefText(("big" + std::to_string(i)).c_str(), text.c_str());
  ExpectBoxes(1);
  EXPECT_EQ(SaveGame(kSlot, nullptr, 0, 0), 0);
  ASSERT_FALSE(Platform().Boxes().empty());
  EXPECT_EQ(Platform().Boxes().back().text, Sjis(u8"セーブに失敗しました。"));
  EXPECT_EQ(SlotImage(), before);
}

// A name the layout cannot tell from the tag that ends its section is left
// out of the slot, and the author is told which.
TEST_F(SaveSlotTest, ASaveNamesWhatItLeavesOut) {
  MakeFullState();
  DefInt("DEF", 3);
  DefInt("kept", 4);
  const size_t boxes = Platform().Boxes().size();
  ExpectBoxes(1);
  ASSERT_EQ(SaveGame(kSlot, nullptr, 0, 0), 1);
  ASSERT_EQ(Platform().Boxes().size(), boxes + 1);
  const auto box = Platform().Boxes().back();
  EXPECT_EQ(box.text, Sjis(u8"「 DEF 」はセーブデータに書けない名前のため、セーブされませんでした。"));
  EXPECT_EQ(box.caption, Sjis(u8"デバッグ"));
  SaveSlotRecord r;
  ASSERT_EQ(ParseSlotImage(SlotImage(), &r), SlotParse::kParsed);
  EXPECT_TRUE(std::none_of(r.vars.begin(), r.vars.end(), [](const SlotValue& v) { return v.name == "DEF"; }));
  EXPECT_TRUE(std::any_of(r.vars.begin(), r.vars.end(), [](const SlotValue& v) { return v.name == "kept"; }));
}

// A slot whose texts end in a lone lead byte loads, and the game saves them
// back as they were.
TEST_F(SaveSlotTest, TextsEndingInALoneLeadByteSaveBackAsTheyLoaded) {
  MakeFullState();
  ASSERT_EQ(SaveGame(kSlot, nullptr, 0, 0), 1);
  SaveSlotRecord r;
  ASSERT_EQ(ParseSlotImage(SlotImage(), &r), SlotParse::kParsed);
  for (std::string* text : {&r.caption, &r.comment, &r.voice, &r.subLabel, &r.seName}) *text += "\x81";
  r.logLine += "\x82";
  WriteFile("save/" + SlotFileName(kSlot, false), BuildSlotImage(r));
  ASSERT_EQ(LoadGame(kSlot, 0), 1);
  FinishFade();
  ASSERT_EQ(SaveGame(kSlot, nullptr, 0, 0), 1);
  SaveSlotRecord again;
  ASSERT_EQ(ParseSlotImage(SlotImage(), &again), SlotParse::kParsed);
  EXPECT_EQ(again.caption, r.caption);
  EXPECT_EQ(again.comment, r.comment);
  EXPECT_EQ(again.voice, r.voice);
  EXPECT_EQ(again.subLabel, r.subLabel);
  EXPECT_EQ(again.seName, r.seName);
  EXPECT_EQ(again.logLine, r.logLine);
}

// Every damage a slot file can have gives its message and leaves the game as
// it was, down to the script's lines.
TEST_F(SaveSlotTest, ADamagedSlotChangesNothing) {
  MakeFullState();
  ASSERT_EQ(SaveGame(kSlot, nullptr, 0, 0), 1);
  const std::vector<uint8_t> good = SlotImage();
  SaveSlotRecord record;
  ASSERT_EQ(ParseSlotImage(good, &record), SlotParse::kParsed);
  const auto tagAt = [&](const char* tag) {
    for (size_t i = 0; i + 4 <= good.size(); i += 4)
      if (std::memcmp(&good[i], tag, std::strlen(tag)) == 0 && good[i + std::strlen(tag)] == 0 &&
          (std::strlen(tag) == 3 || good[i + 3] == 0))
        return i;
    return size_t{0};
  };
  const auto cut = [&](size_t size) { return std::vector<uint8_t>(good.begin(), good.begin() + ptrdiff_t(size)); };
  const auto with = [&](auto change) {
    SaveSlotRecord r = record;
    change(r);
    return BuildSlotImage(r);
  };
  const std::string damaged = "ロードに失敗しました。", gone = "ロードできませんでした。";
  struct Case {
    std::string what;
    std::vector<uint8_t> file;
    std::string text, caption;
  };
  std::vector<Case> cases = {
      {"in the header", cut(120), damaged, "エラー"},
      {"not in use", with([](SaveSlotRecord&) {}), "データがセーブされていません。", "警告"},
      {"a caption without its end", good, damaged, "エラー"},
      {"more choices than the table", with([](SaveSlotRecord& r) { r.choices.resize(16); }), damaged, "エラー"},
      {"a current window beyond the windows", with([](SaveSlotRecord& r) { r.curMsgWnd = 4; }), damaged, "エラー"},
      {"a read offset beyond the text", with([](SaveSlotRecord& r) { r.readOffset = 4000; }), damaged, "エラー"},
      {"a negative read offset", with([](SaveSlotRecord& r) { r.readOffset = -1; }), damaged, "エラー"},
      {"a line the script lacks", with([](SaveSlotRecord& r) { r.line = 999; }), gone, "ロード"},
      {"a section the script lacks", with([](SaveSlotRecord& r) { r.section = "GONE"; }), gone, "ロード"},
      {"a script that is gone", with([](SaveSlotRecord& r) { r.file = "GONE"; }), gone, "ロード"},
      {"a choice wait without choices",
       with([](SaveSlotRecord& r) {
         r.pending = PND_SLCT;
         r.choices.clear();
       }),
       damaged, "エラー"},
      {"a wait-button wait without buttons",
       with([](SaveSlotRecord& r) {
         r.pending = PND_BTNWAIT;
         for (SlotWaitButton& b : r.buttons) b.name.clear();
       }),
       damaged, "エラー"},
      {"a page prompt without text",
       with([](SaveSlotRecord& r) {
         r.pending = PND_FPROMPT;
         r.logLine.clear();
         r.readOffset = 0;
       }),
       damaged, "エラー"},
  };
  for (uint32_t pending :
       {uint32_t{PND_FADE}, uint32_t{PND_BACKLOG}, 0x3039u, uint32_t{PND_PROMPT | PND_SLCT}, uint32_t{PND_EFFECT}})
    cases.push_back({"the pending value " + std::to_string(pending),
                     with([&](SaveSlotRecord& r) { r.pending = pending; }), damaged, "エラー"});
  // No click ends a movie wait in these modes.
  for (int32_t mode : {0, 3})
    cases.push_back({"a movie wait in text mode " + std::to_string(mode), with([&](SaveSlotRecord& r) {
                       r.pending = PND_MOVIE;
                       r.textMode = mode;
                     }),
                     damaged, "エラー"});
  const std::string notSaved = "データがセーブされていません。";
  cases.push_back({"an empty file", {}, notSaved, "警告"});
  cases.push_back({"five zero bytes", std::vector<uint8_t>(5, 0), notSaved, "警告"});
  cases.push_back({"three bytes", {1, 0, 0}, notSaved, "警告"});
  cases[1].file[0] = 0;
  std::fill(cases[2].file.begin() + 16, cases[2].file.begin() + 80, 'a');
  for (const char* tag : {"STK", "VAR", "DEF", "SEL", "WND", "SPR", "BUF", "BTN", "ANM"}) {
    const size_t at = tagAt(tag);
    ASSERT_NE(at, 0u) << tag;
    cases.push_back({std::string("cut after ") + tag, cut(at + 4), damaged, "エラー"});
    cases.push_back({std::string("cut before ") + tag, cut(at - 4), damaged, "エラー"});
  }
  std::vector<uint8_t> countBeyond = good;
  const size_t sel = tagAt("SEL") + 4;
  countBeyond[sel] = 15;  // more choices than the file holds
  cases.push_back({"a choice count beyond the end", countBeyond, damaged, "エラー"});

  const SaveSlotRecord before = Snapshot();
  CVarNode* const lines = g_pLineList;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("save/" + SlotFileName(kSlot, false), c.file);
    const size_t boxes = Platform().Boxes().size();
    ExpectBoxes(1);
    EXPECT_EQ(LoadGame(kSlot, 0), 0);
    const auto shown = Platform().Boxes();
    ASSERT_EQ(shown.size(), boxes + 1);
    EXPECT_EQ(shown.back().text, Sjis(std::u8string_view(reinterpret_cast<const char8_t*>(c.text.data()), c.text.size())));
    EXPECT_EQ(shown.back().caption,
              Sjis(std::u8string_view(reinterpret_cast<const char8_t*>(c.caption.data()), c.caption.size())));
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(g_pLineList, lines);
    EXPECT_EQ(g_EffectQueue[0].nCode, 0);
  }
  // A missing slot says nothing.
  EXPECT_EQ(LoadGame(kSlot + 1, 0), 0);
  WriteFile("save/" + SlotFileName(kSlot, false), good);
  EXPECT_EQ(LoadGame(kSlot, 0), 1);
}

// The question comes first: the game's own box, else the system one; only
// yes loads.
TEST_F(SaveSlotTest, ALoadWithConfirmationAsksFirst) {
  MakeFullState();
  ASSERT_EQ(SaveGame(kSlot, nullptr, 0, 0), 1);
  static int s_nAnswer = 0;
  static int s_nKind = -1;
  g_CoreCalls.RunMsgBox = [](int kind) {
    s_nKind = kind;
    return s_nAnswer;
  };
  std::strcpy(g_szCaption, "changed");
  s_nAnswer = 2;
  EXPECT_EQ(LoadGame(kSlot, 1), 0);
  EXPECT_EQ(s_nKind, MSGBOX_QUICKLOAD);
  EXPECT_STREQ(g_szCaption, "changed");
  s_nAnswer = -1;
  Platform().ExpectBox(IDCANCEL);
  EXPECT_EQ(LoadGame(kSlot, 1), 0);
  const auto box = Platform().Boxes().back();
  EXPECT_EQ(box.text, Sjis(u8"ロードします。よろしいですか？"));
  EXPECT_EQ(box.caption, Sjis(u8"確認"));
  EXPECT_EQ(box.type, static_cast<uint32_t>(MB_OKCANCEL));
  EXPECT_STREQ(g_szCaption, "changed");
  Platform().ExpectBox(IDOK);
  EXPECT_EQ(LoadGame(kSlot, 1), 1);
  EXPECT_STREQ(g_szCaption, Sjis(u8"一日目").c_str());
  s_nAnswer = 1;
  EXPECT_EQ(LoadGame(kSlot, 1), 1);
}

// A slot or thumbnail that cannot be written gives the message and 0, the
// saved lists are not written after it, and the old slot and thumbnail keep
// their bytes.
TEST_F(SaveSlotTest, AFailedWriteIsReported) {
  MakeFullState();
  const uint8_t oldPixels[4] = {1, 2, 3, 4}, pixels[4] = {};
  for (bool thumbnail : {false, true}) {
    SCOPED_TRACE(thumbnail);
    ASSERT_EQ(SaveGame(kSlot, oldPixels, 1, 1), 1);
    const std::string other = "save/" + SlotFileName(kSlot, !thumbnail);
    const std::vector<uint8_t> kept = ReadFile(other);
    const std::string taken = PathOf("save/" + SlotFileName(kSlot, thumbnail));
    std::filesystem::remove(taken);
    ASSERT_TRUE(plat::MakeDir(taken));  // the name is taken
    DefText("changed", "x");
    plat::RemoveFile(PathOf("save/global.dat"));
    ExpectBoxes(1);
    EXPECT_EQ(SaveGame(kSlot, pixels, 1, 1), 0);
    EXPECT_EQ(Platform().Boxes().back().text, Sjis(u8"セーブに失敗しました。"));
    EXPECT_EQ(Platform().Boxes().back().caption, Sjis(u8"確認"));
    EXPECT_TRUE(ReadFile("save/global.dat").empty());
    EXPECT_EQ(ReadFile(other), kept);
    std::filesystem::remove(taken);
    if (CVarNode* changed = FindRootVar("changed")) VarListRemove(&changed);
  }
}

// The slot and its thumbnail are one unit: a failed rename of the slot puts
// the old thumbnail back, and a crash at any step leaves, once the save
// folder is next looked at, both old or both new.
TEST_F(SaveSlotTest, TheSlotAndItsThumbnailStayTogether) {
  MakeFullState();
  const uint8_t oldPixels[4] = {1, 2, 3, 4}, newPixels[4] = {5, 6, 7, 8};
  static size_t s_nStep;
  static plat::WriteStep s_Action;
  struct Case {
    size_t step;  // 1: the thumbnail's rename, 2: the slot's, 3: after both
    plat::WriteStep action;
    bool isNew;
  };
  const Case cases[] = {
      {2, plat::WriteStep::kFail, false}, {1, plat::WriteStep::kStop, false},
      {2, plat::WriteStep::kStop, false}, {3, plat::WriteStep::kStop, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "step " << c.step << " action " << int(c.action));
    DefText("changed", "old");
    ASSERT_EQ(SaveGame(kSlot, oldPixels, 1, 1), 1);
    const std::vector<uint8_t> oldSlot = ReadFile("save/" + SlotFileName(kSlot, false));
    DefText("changed", "new");
    s_nStep = c.step;
    s_Action = c.action;
    plat::SetWriteStepProbe([](size_t step) { return step == s_nStep ? s_Action : plat::WriteStep::kGoOn; });
    // A stopped write returns as a failed one: a crash would not return at all.
    ExpectBoxes(1);
    EXPECT_EQ(SaveGame(kSlot, newPixels, 1, 1), 0);
    plat::SetWriteStepProbe(nullptr);
    EXPECT_EQ(Platform().Boxes().back().text, Sjis(u8"セーブに失敗しました。"));
    SettleSaveFolder();  // the next look at the folder, as the load screen's
    const std::vector<uint8_t> slot = ReadFile("save/" + SlotFileName(kSlot, false));
    const std::vector<uint8_t> thumbnail = ReadFile("save/" + SlotFileName(kSlot, true));
    EXPECT_EQ(thumbnail, std::vector<uint8_t>(c.isNew ? newPixels : oldPixels, (c.isNew ? newPixels : oldPixels) + 4));
    if (c.isNew)
      EXPECT_NE(slot, oldSlot);
    else
      EXPECT_EQ(slot, oldSlot);
    EXPECT_EQ(plat::FindFiles(PathOf("save"), "*.tmp-*"), std::vector<std::string>{});
  }
}

// A load from inside a command of a macro's body replaces the script under
// it: the call ends and nothing of the old lines is read again.
TEST_F(SaveSlotTest, ALoadFromAMacroCallEndsTheCall) {
  MakeFullState();
  ASSERT_EQ(SaveGame(kSlot, nullptr, 0, 0), 1);
  WriteScript("caller", "::START\n^macro(\"QL\")\nfloat(8)\nnever\n^endm\nQL\n::END\n");
  Load("caller");
  g_CoreCalls.QuickLoad = [] { return LoadGame(kSlot, 0); };
  m_Core.m_bAbortStep = 0;
  const ScriptTrace t = Run(3);
  EXPECT_EQ(t.macroDepth, 0);
  EXPECT_EQ(t.file, "story");
  EXPECT_EQ(t.line, kTextLine);
  EXPECT_EQ(t.pending, PND_EFFECT);
  EXPECT_EQ(m_Core.m_bAbortStep, 1) << "the pass stops stepping";
  EXPECT_EQ(DeepestContext(), &g_ScriptRoot);
}

// A save killed at any moment leaves the old slot or the new one, whole, and
// its thumbnail never older than the slot: the pair, or the new picture
// beside the old slot when the kill fell between the two renames. The kills
// are spread over the time of one save.
TEST_F(SaveSlotTest, ASaveKilledHalfWayLeavesAWholeSlot) {
  MakeFullState();
  DefInt("n", 0);
  const auto save = [](int32_t n) {
    const std::vector<uint8_t> thumbnail(16 * 16 * 4, static_cast<uint8_t>(n));
    return SaveGame(kSlot, thumbnail.data(), 16, 16);
  };
  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(save(0), 1);
  const auto once = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
  constexpr int kRounds = 16;
  int32_t saved = 0;  // the count in the slot
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    // The next save continues from the slot: n one more, "grown" there when n is odd.
    *static_cast<int32_t*>(FindRootVar("n")->m_pValue) = saved;
    CVarNode* grown = FindRootVar("grown");
    if (grown && saved % 2 == 0) VarListRemove(&grown);
    if (!grown && saved % 2 == 1) DefText("grown", std::string(3000, 'x').c_str());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (;;) {
        if (CVarNode* g = FindRootVar("grown"))
          VarListRemove(&g);
        else
          DefText("grown", std::string(3000, 'x').c_str());
        int32_t& n = *static_cast<int32_t*>(FindRootVar("n")->m_pValue);
        save(++n);
      }
    }
    usleep(static_cast<useconds_t>(once.count() * (round + 1) / kRounds + 200));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    SettleSaveFolder();  // as the next start does
    std::vector<uint8_t> image;
    ASSERT_EQ(ReadSavedFile(SavedFilePath(SlotFileName(kSlot, false).c_str()), &image), SavedRead::kRead);
    SaveSlotRecord r;
    ASSERT_EQ(ParseSlotImage(image, &r), SlotParse::kParsed);
    int32_t n = -1;
    bool hasGrown = false;
    for (const SlotValue& v : r.vars) {
      if (v.name == "n") n = static_cast<int32_t>(v.bits);
      hasGrown = hasGrown || v.name == "grown";
    }
    ASSERT_GE(n, saved);
    EXPECT_EQ(hasGrown, n % 2 == 1);
    const std::vector<uint8_t> thumbnail = ReadFile("save/" + SlotFileName(kSlot, true));
    ASSERT_EQ(thumbnail.size(), 16u * 16u * 4u);
    const uint8_t shown = thumbnail[0];
    EXPECT_TRUE(shown == uint8_t(n) || shown == uint8_t(n + 1)) << "slot " << n << ", thumbnail " << int(shown);
    EXPECT_TRUE(std::all_of(thumbnail.begin(), thumbnail.end(), [&](uint8_t b) { return b == shown; }));
    saved = n;
  }
  EXPECT_EQ(LoadGame(kSlot, 0), 1);
}

}  // namespace
