// Saving and loading a game in the running engine: a full state comes back
// field by field, a damaged slot changes nothing, the question before a load,
// failed writes, and a save killed half-way.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "frame/window.h"
#include "graphics/effect_queue.h"
#include "graphics/frame_effects.h"
#include "graphics/scene_state.h"
#include "graphics/sprite.h"
#include "graphics/image_load.h"
#include "platform/file.h"
#include "scenario/backlog_list.h"
#include "scenario/choice.h"
#include "scenario/interpreter.h"
#include "scenario/macro_call.h"
#include "scenario/message_window.h"
#include "scenario/msg_system.h"
#include "scenario/msg_window_table.h"
#include "scenario/pending.h"
#include "scenario/save_slot_capture.h"
#include "scenario/save_slot_codec.h"
#include "scenario/save_slots.h"
#include "scenario/saved_file.h"
#include "scenario/script_context.h"
#include "scenario/script_file.h"
#include "scenario/script_position.h"
#include "scenario/settings.h"
#include "scenario/sjis_text.h"
#include "scenario/text_buffer.h"
#include "scenario/text_mode.h"
#include "scenario/wait_buttons.h"
#include "scenario/window_pictures.h"
#include "scenario/window_title.h"
#include "sound/sound_levels.h"
#include "tests/scenario/picture_test_fixture.h"

namespace {

constexpr int kSlot = 4;
constexpr int kTextLine = 3;  // the message line of the story script

// Runs on real screens with the effect queue empty. Every picture name the full state loads is
// written first as 64 x 96, so each LoadGraphic, frame, icon and button load can succeed.
class SaveSlotTest : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    MakeScreens();
    ClearEffectQueue();
    for (const char* name : {"bg", "ch", "frame", "fp", "pp", "btn", "tip"}) WritePicture(name, 64, 96);
    WriteScript("story", u8"::START\nmode(1)\nテキストです。\n\n:after\n次の行。\n\n::END\n");
    // Set to the 200 that MakeFullState writes into each window. A load gives the windows this
    // player opacity rather than the saved one, so any other value would make the field-by-field
    // comparison differ.
    g_nWindowOpacity = 200;
  }
  // Every table and global the tests build is shared with the rest of the program. The frame
  // procedure goes back to MsgSystemReset because a load installs MsgFrameTick.
  void TearDown() override {
    ClearEffectQueue();
    FreeMsgWindows();
    FreeButtonTable();
    VarListFree(&g_pBacklogList);
    g_nBacklogLines = 0;
    g_nChoiceCount = 0;
    g_nCancelButton = -1;
    g_szCaption[0] = g_szSaveComment[0] = '\0';
    g_szBgmName[0] = g_szEnvName[0] = g_szSeName[0] = '\0';
    g_nBgmMode = g_nEnvMode = g_nSeMode = g_bBgmKeep = 0;
    CSceneState& scene = *SceneState();
    scene.m_Fall.m_nState = CFall::kOff;
    scene.m_Filter.m_nState = CFilter::kOff;
    scene.m_Filter.m_nSpeedX = scene.m_Filter.m_nSpeedY = 0;
    g_pfnFrameProc = MsgSystemReset;
    g_nWindowOpacity = 0;
    PictureTest::TearDown();
  }

  // A captured record compares whole engine states with one ==, and it is the same type that
  // BuildSlotImage encodes.
  static SaveSlotRecord Snapshot() {
    SaveSlotRecord r;
    CaptureSlotRecord(&r);
    return r;
  }

  // 200 variables, a queue and an emptied one, a call and a loop on the
  // stack, choices, 4 windows with frames, icons and buttons, 64 sprites,
  // wait buttons, gauges, the overlays and sounds, at the page prompt of the
  // story's message.
  void MakeFullState() {
    // Places the interpreter at the page prompt: the root points at the message line and its node.
    // The text buffer holds the message followed by a backslash-f, and the read pointer sits at
    // its end.
    Load("story");
    g_ScriptRoot.m_nLine = kTextLine;
    g_ScriptRoot.m_pLineNode = FileLine(kTextLine);
    const std::string text = Sjis(u8"テキストです。") + "\\f";
    std::strcpy(g_pTextBuf, text.c_str());
    // The log line gets the same text, which the backlog check after a load compares against.
    std::strcpy(g_pLogLine, text.c_str());
    g_ScriptRoot.m_pTextStart = g_pTextBuf;
    g_ScriptRoot.m_pRead = g_pTextBuf + text.size();
    g_nPending = PND_FPROMPT;
    g_nTextMode = 1;
    SjisCopy(g_szSubLabel, sizeof g_szSubLabel, "inner");
    SjisCopy(g_szCaption, sizeof g_szCaption, Sjis(u8"一日目").c_str());
    DefInt("dbg", 0);
    DefText("bgm", "");

    // The names cycle through the kinds by i % 3: v0 is int -300, v1 is float 0.25, v2 is text
    // "text 2", and so on up to v199.
    for (int i = 0; i < 200; ++i) {
      const std::string name = "v" + std::to_string(i);
      if (i % 3 == 0) DefInt(name.c_str(), i * 7 - 300);
      if (i % 3 == 1) {
        const float f = i * 0.25f;
        VarListAppend(name.c_str(), &g_ScriptRoot.m_pVars, VT_FLOAT, &f);
      }
      if (i % 3 == 2) DefText(name.c_str(), ("text " + std::to_string(i)).c_str());
    }
    // q holds three ints, while emptied is a list with no items, so a load must bring back an
    // empty list too.
    CVarNode* queue = VarListAppend("q", &g_ScriptRoot.m_pVars, VT_LIST, nullptr);
    for (int32_t v : {1, 2, 3}) VarListAppend("que", &queue->m_pList, VT_INT, &v);
    VarListAppend("emptied", &g_ScriptRoot.m_pVars, VT_LIST, nullptr);
    // One stack list of three strings and the int 12, plus an int entry of 2, so the stack carries
    // both an entry with a list and a plain one.
    CVarNode* gsb = VarListAppend("gsb", &g_ScriptRoot.m_pStack, VT_LIST, nullptr);
    const int32_t line = 12, loop = 2;
    VarListAppend("gsb", &gsb->m_pList, VT_STRING, "OTHER");
    VarListAppend("gsb", &gsb->m_pList, VT_STRING, "SEC");
    VarListAppend("gsb", &gsb->m_pList, VT_INT, &line);
    VarListAppend("gsb", &gsb->m_pList, VT_STRING, "sub");
    VarListAppend("wh", &g_ScriptRoot.m_pStack, VT_INT, &loop);

    g_nChoiceCount = 3;
    for (int i = 0; i < 3; ++i) {
      *g_apChoice[i] = CChoice{int16_t(10 * i), int16_t(20 + i), 300, 24, {}};
      std::snprintf(g_apChoice[i]->szText, kChoiceTextSize, "choice %d", i);
    }

    // The four windows differ by what they carry. Window 3 skips every picture, window 1 gets the
    // frame and both icons but no buttons, and windows 0 and 2 each also get a chain of two
    // buttons, the second with a tooltip.
    ASSERT_EQ(MakeMsgWindows(4), 1);
    for (int i = 0; i < 4; ++i) {
      CMsgWindow* w = g_ppMsgWnd[i];
      w->m_nX = int16_t(32 + i);
      w->m_nY = 416;
      w->m_nW = 960;
      w->m_nH = 170;
      w->m_abDarken[0] = 10;
      w->m_abDarken[1] = 20;
      w->m_abDarken[2] = 30;
      w->m_nDarkenPercent = -5;
      w->m_nInnerX = 4;
      w->m_nInnerH = 100;
      w->m_abFill[1] = 0x80;
      w->m_nOpacity = 200;
      w->m_nOriginX = 40;
      w->m_nOriginY = 62;
      w->m_nLineGap = 8;
      w->m_nCharGap = -1;
      w->m_nLinesPerPage = 3;
      w->m_nCharsPerLine = 38;
      if (i == 3) continue;
      ASSERT_TRUE(LoadWindowFrame(w, "frame", 2, -3));
      ASSERT_TRUE(LoadIconPicture(&w->m_FpIcon, "fp"));
      w->m_FpIcon.m_nX = 900;
      w->m_nFpMode = i == 0 ? -1 : 0;
      ASSERT_TRUE(LoadIconPicture(&w->m_PpIcon, "pp"));
      if (i == 1) continue;
      // Zero-filled with calloc and linked a to b through m_pNext; the window keeps the head of
      // the chain.
      auto* a = static_cast<CButton*>(std::calloc(1, sizeof(CButton)));
      auto* b = static_cast<CButton*>(std::calloc(1, sizeof(CButton)));
      ASSERT_TRUE(LoadButtonPicture(a, "btn", 884, 132));
      ASSERT_TRUE(LoadButtonPicture(b, "btn", 918, 132));
      std::strcpy(a->m_szCommand, "quicksave");
      std::strcpy(b->m_szCommand, "quickload");
      b->m_pTooltip = NewTooltip("tip", 850, 100);
      a->m_pNext = b;
      w->m_pButtons = a;
    }
    g_nCurMsgWnd = 2;

    // Only sprites 0, 5, 20 and 63 load pictures. Sprites 7, 8 and 9 change a single field without
    // one, so a sprite with no picture must still keep its fields across a save.
    ASSERT_EQ(MakeSpriteTable(64), 1);
    LoadGraphic(g_ppSprite[0], "bg", 0, nullptr, 1, 1);
    for (int i : {5, 20, 63}) {
      LoadGraphic(g_ppSprite[i], "ch", 0, nullptr, 1, 1);
      g_ppSprite[i]->m_nX = int16_t(-i);
      g_ppSprite[i]->m_nY = int16_t(i * 3);
      g_ppSprite[i]->m_nLastCel = 1;
      g_ppSprite[i]->m_nCel = 1;
    }
    g_ppSprite[63]->m_nClass = 2;
    g_ppSprite[7]->m_nBlend = 1;
    g_ppSprite[8]->m_nAnchor = 2;
    g_ppSprite[9]->m_nSeq = 3;

    // Of the four wait buttons, 0 and 2 get pictures and a caption, 3 only a caption, and 1 stays
    // empty.
    MakeWaitButtonTable(4);
    ASSERT_EQ(g_nButtonCount, 4);
    for (int i : {0, 2}) {
      LoadGraphic(g_ppButton[i], "btn", nullptr);
      g_ppButton[i]->m_nX = int16_t(392 + i);
      g_ppButton[i]->m_nY = 40;
      SjisCopy(g_ppButton[i]->m_szCaption, kButtonCaptionSize, Sjis(u8"もう一度").c_str());
      g_ppButton[i]->m_nCaptionDx = 54;
      g_ppButton[i]->m_nCaptionDy = 12;
    }
    std::strcpy(g_ppButton[3]->m_szCaption, "kept");

    ASSERT_EQ(MakeGauges(3), 1);
    for (int i = 0; i < 3; ++i) {
      CGauge& g = *g_ppGauge[i];
      g = CGauge{0xFF, 0xC0, uint8_t(i), 312, int16_t(30 * i), 400, 12, -10, uint8_t(i == 1), 0, 100, int16_t(70 + i)};
    }

    CSceneState& scene = *SceneState();
    scene.m_nRasterKind = 1;
    g_dwFillColor = 0x112233;
    m_Core.m_bReadColour = 0;
    g_nCancelButton = 7;
    scene.m_Fall.Start(CFall::kPetals);
    scene.m_Filter.m_nSpeedX = 3;
    scene.m_Filter.m_nSpeedY = -2;
    std::strcpy(g_szBgmName, "night");
    g_nBgmMode = 2;
    g_bBgmKeep = 1;
    std::strcpy(g_szEnvName, "waves");
    g_nEnvMode = 2;
    std::strcpy(g_szSeName, "bell");
    g_nSeMode = 1;
  }

  // Whatever a load must replace, changed.
  void ChangeState() {
    // The tables shrink and values differ from the full state, so a load that left anything as it
    // was would fail the comparison.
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
    // A load must put effect 80 at the head of the queue; 600 ms later, one run of the frame
    // effects must have removed it.
    ASSERT_EQ(g_EffectQueue[0].nCode, 80);
    Platform().Advance(600);
    RunFrameEffects();
    ASSERT_NE(g_EffectQueue[0].nCode, 80);
  }

  // The slot's main file, not the thumbnail, so a test can inspect or restore its exact bytes.
  std::vector<uint8_t> SlotImage() const { return ReadFile("save/" + SlotFileName(kSlot, false)); }
};

// The 16-byte thumbnail is 2 x 2 pixels at 4 bytes each and must land unchanged in its own file.
// Each part is compared alone so that a failure names it, then the whole record, then the encoded
// bytes.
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
  // The load hands the frame to the message tick and leaves the wait at PND_EFFECT until the fade
  // ends.
  EXPECT_EQ(g_pfnFrameProc, MsgFrameTick);
  EXPECT_STREQ(g_szSection, "START");
  ASSERT_NE(g_pBacklogList, nullptr);
  EXPECT_STREQ(VarText(g_pBacklogList), g_pLogLine) << "the backlog holds the page again";
}

// The windows take the player's opacity, not the saved one; saving and
// loading come back on only in text mode 0; music saved in loop mode loops.
TEST_F(SaveSlotTest, WhatALoadTakesFromTheRunningGame) {
  // Saved with text mode 0 and no thumbnail, so the thumbnail file stays empty. Opacity, the save
  // and load switches and the music mode are changed after the save, to show which of them the
  // load takes from the file.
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

// Every damage a slot file can have gives its message and leaves the game as
// it was, down to the script's lines.
TEST_F(SaveSlotTest, ADamagedSlotChangesNothing) {
  MakeFullState();
  ASSERT_EQ(SaveGame(kSlot, nullptr, 0, 0), 1);
  const std::vector<uint8_t> good = SlotImage();
  SaveSlotRecord record;
  ASSERT_EQ(ParseSlotImage(good, &record), SlotParse::kParsed);
  // Scans 4-byte steps for the tag followed by zero bytes up to the step's end. Zero doubles as
  // "not found", which the ASSERT_NE below rejects.
  const auto tagAt = [&](const char* tag) {
    for (size_t i = 0; i + 4 <= good.size(); i += 4)
      if (std::memcmp(&good[i], tag, std::strlen(tag)) == 0 && good[i + std::strlen(tag)] == 0 &&
          (std::strlen(tag) == 3 || good[i + 3] == 0))
        return i;
    return size_t{0};
  };
  const auto cut = [&](size_t size) { return std::vector<uint8_t>(good.begin(), good.begin() + ptrdiff_t(size)); };
  // Copies the parsed record, applies one change and re-encodes it, so only that field differs in
  // an otherwise well-formed file.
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
  };
  // Zeroing the first byte of an unchanged record's image gives the "not in use" case.
  cases[1].file[0] = 0;
  // Bytes 16 to 79 become 'a', leaving the caption, as the case names it, with no end inside its
  // field.
  std::fill(cases[2].file.begin() + 16, cases[2].file.begin() + 80, 'a');
  // Each section tag gives two truncations: one right after its 4-byte tag and one just before it.
  for (const char* tag : {"STK", "VAR", "DEF", "SEL", "WND", "SPR", "BUF", "BTN", "ANM"}) {
    const size_t at = tagAt(tag);
    ASSERT_NE(at, 0u) << tag;
    cases.push_back({std::string("cut after ") + tag, cut(at + 4), damaged, "エラー"});
    cases.push_back({std::string("cut before ") + tag, cut(at - 4), damaged, "エラー"});
  }
  std::vector<uint8_t> countBeyond = good;
  // The byte right after the SEL tag is the choice count; 15 asks for more choices than the file
  // then holds.
  const size_t sel = tagAt("SEL") + 4;
  countBeyond[sel] = 15;  // more choices than the file holds
  cases.push_back({"a choice count beyond the end", countBeyond, damaged, "エラー"});

  // Each failed load must leave this state, the script's line list pointer and an empty effect
  // queue exactly as before.
  const SaveSlotRecord before = Snapshot();
  CVarNode* const lines = g_pLineList;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("save/" + SlotFileName(kSlot, false), c.file);
    // ExpectBoxes(1) primes one answer, and exactly one new box must appear. Its text and caption
    // are compared after conversion to Shift-JIS.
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
  // With the good image back, the same slot loads, which shows the failures above came from the
  // damage alone.
  WriteFile("save/" + SlotFileName(kSlot, false), good);
  EXPECT_EQ(LoadGame(kSlot, 0), 1);
}

// The question comes first: the game's own box, else the system one; only
// yes loads.
TEST_F(SaveSlotTest, ALoadWithConfirmationAsksFirst) {
  MakeFullState();
  ASSERT_EQ(SaveGame(kSlot, nullptr, 0, 0), 1);
  // Static so the captureless lambda can reach them. As the calls below show, answer 2 refuses, 1
  // loads, and -1 makes LoadGame fall back to the platform's OK/Cancel box.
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

// A slot or thumbnail that cannot be written gives the message and 0, and
// the saved lists are not written after it.
TEST_F(SaveSlotTest, AFailedWriteIsReported) {
  MakeFullState();
  const uint8_t pixels[4] = {};
  // A directory created at the slot or thumbnail file's name makes that write fail. global.dat is
  // removed first so that its absence afterwards shows it was not written after the failure.
  ASSERT_TRUE(plat::MakeDir(PathOf("save")));
  for (bool thumbnail : {false, true}) {
    SCOPED_TRACE(thumbnail);
    ASSERT_TRUE(plat::MakeDir(PathOf("save/" + SlotFileName(kSlot, thumbnail))));  // the name is taken
    plat::RemoveFile(PathOf("save/global.dat"));
    ExpectBoxes(1);
    EXPECT_EQ(SaveGame(kSlot, pixels, 1, 1), 0);
    EXPECT_EQ(Platform().Boxes().back().text, Sjis(u8"セーブに失敗しました。"));
    EXPECT_EQ(Platform().Boxes().back().caption, Sjis(u8"確認"));
    EXPECT_TRUE(ReadFile("save/global.dat").empty());
    // Removes the blocking directory so the next round starts with only its own obstacle.
    std::filesystem::remove(PathOf("save/" + SlotFileName(kSlot, thumbnail)));
  }
}

// A load from inside a command of a macro's body replaces the script under
// it: the call ends and nothing of the old lines is read again.
TEST_F(SaveSlotTest, ALoadFromAMacroCallEndsTheCall) {
  MakeFullState();
  ASSERT_EQ(SaveGame(kSlot, nullptr, 0, 0), 1);
  // The QL macro's body runs float(8) and then a line named never, which must not run once the
  // load has replaced the script.
  WriteScript("caller", "::START\n^macro(\"QL\")\nfloat(8)\nnever\n^endm\nQL\n::END\n");
  Load("caller");
  g_CoreCalls.QuickLoad = [] { return LoadGame(kSlot, 0); };
  m_Core.m_bAbortStep = 0;
  const ScriptTrace t = Run(3);
  // After the load no macro is active, the trace stands at the story's message line waiting on the
  // fade, and the root is the deepest context.
  EXPECT_EQ(t.macroDepth, 0);
  EXPECT_EQ(t.file, "story");
  EXPECT_EQ(t.line, kTextLine);
  EXPECT_EQ(t.pending, PND_EFFECT);
  EXPECT_EQ(m_Core.m_bAbortStep, 1) << "the pass stops stepping";
  EXPECT_EQ(DeepestContext(), &g_ScriptRoot);
}

// A save killed at any moment leaves the old slot or the new one, whole.
TEST_F(SaveSlotTest, ASaveKilledHalfWayLeavesAWholeSlot) {
  MakeFullState();
  ASSERT_EQ(SaveGame(kSlot, nullptr, 0, 0), 1);
  const std::vector<uint8_t> first = SlotImage();
  DefText("grown", std::string(3000, 'x').c_str());
  ASSERT_EQ(SaveGame(kSlot, nullptr, 0, 0), 1);
  const std::vector<uint8_t> second = SlotImage();
  ASSERT_NE(first, second);
  // The child starts with grown defined, so it alternates between removing it and adding it back,
  // saving after each change. Its saves therefore alternate between the first and second images.
  // The parent kills it after 2, 5, 8, 11, 14 and 17 ms in turn, and the file must parse and equal
  // one of the two.
  for (int round = 0; round < 6; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (;;) {
        // The slot shrinks and grows in turn.
        if (CVarNode* grown = FindRootVar("grown"))
          VarListRemove(&grown);
        else
          DefText("grown", std::string(3000, 'x').c_str());
        SaveGame(kSlot, nullptr, 0, 0);
      }
    }
    usleep(2000 + 3000 * round);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    std::vector<uint8_t> image;
    ASSERT_EQ(ReadSavedFile(SavedFilePath(SlotFileName(kSlot, false).c_str()), &image), SavedRead::kRead);
    SaveSlotRecord r;
    ASSERT_EQ(ParseSlotImage(image, &r), SlotParse::kParsed) << "round " << round;
    EXPECT_TRUE(image == first || image == second) << "round " << round;
  }
  // After every killed save the slot still loads.
  EXPECT_EQ(LoadGame(kSlot, 0), 1);
}

}  // namespace
