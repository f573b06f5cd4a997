// A running game with something in every part a save slot keeps: the page
// prompt of the message on line 3 of the script "story" (kFullStateScript),
// 200 variables with a queue and an emptied one, a call and a loop on the
// control stack, choices, 4 windows with frames, icons and buttons, 64
// sprites, wait buttons, gauges, the overlays, the sounds and a caption.
// Shared by the save-slot tests and benchmarks; the caller has written the
// script and the pictures (kFullStatePictures) and loaded the script, and
// the root lists hold "reg" and "top".
#pragma once
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "graphics/picture/colour_filters.h"
#include "graphics/image/image_load.h"
#include "graphics/scene/scene_compose.h"
#include "graphics/scene/scene_state.h"
#include "platform/text/sjis.h"
#include "scenario/message/choice.h"
#include "scenario/core_state.h"
#include "scenario/scene/gauge.h"
#include "scenario/window/message_window.h"
#include "scenario/window/msg_window_table.h"
#include "scenario/message/pending.h"
#include "scenario/script/script_context.h"
#include "scenario/script/script_file.h"
#include "scenario/script/script_position.h"
#include "scenario/script/sjis_chars.h"
#include "scenario/scene/sprite_table.h"
#include "scenario/text/text_buffer.h"
#include "scenario/message/text_mode.h"
#include "scenario/message/wait_buttons.h"
#include "scenario/window/window_pictures.h"
#include "scenario/commands/window_title.h"
#include "sound/sound_levels.h"

// UTF-8; the caller writes it as txt/story.TXT in Shift-JIS with CR LF.
inline constexpr const char* kFullStateScript = "::START\nmode(1)\nテキストです。\n\n:after\n次の行。\n\n::END\n";
inline constexpr int kFullStateLine = 3;
// Every name here is loaded below: "bg" and "ch" as sprites, "frame", "fp" and "pp" as window
// frame and icons, "btn" as buttons and "tip" as a tooltip, so a caller missing any of them makes
// this return false or leaves a sprite empty.
inline constexpr const char* kFullStatePictures[] = {"bg", "ch", "frame", "fp", "pp", "btn", "tip"};

// False when a part could not be made.
inline bool MakeFullGameState() {
  // The literals in this file are UTF-8 while the engine's texts are Shift-JIS, so every Japanese
  // text goes through this conversion before it is stored.
  const auto sjis = [](const char* utf8) { return plat::Utf8ToSjis(utf8); };
  g_ScriptRoot.m_nLine = kFullStateLine;
  g_ScriptRoot.m_pLineNode = FileLine(kFullStateLine);
  // The text is followed by the two characters backslash and 'f', and is copied both to the text
  // buffer and to the log line.
  const std::string text = sjis("テキストです。") + "\\f";
  std::strcpy(g_pTextBuf, text.c_str());
  std::strcpy(g_pLogLine, text.c_str());
  g_ScriptRoot.m_pTextStart = g_pTextBuf;
  // The read pointer sits at the end of the text, so the whole line, its trailing "\f" included,
  // counts as read while the page prompt is pending.
  g_ScriptRoot.m_pRead = g_pTextBuf + text.size();
  g_nPending = PND_FPROMPT;
  g_nTextMode = 1;
  SjisCopy(g_szSubLabel, sizeof g_szSubLabel, "inner");
  SjisCopy(g_szCaption, sizeof g_szCaption, sjis("一日目").c_str());

  // All variables go onto the script root's list, "dbg" and "bgm" first, then the 200 numbered
  // ones, the queue and the emptied list.
  CVarNode** vars = &g_ScriptRoot.m_pVars;
  const int32_t zero = 0;
  VarListAppend("dbg", vars, VT_INT, &zero);
  VarListAppend("bgm", vars, VT_STRING, "");
  // The kinds rotate with i % 3: for i = 3 an int 3 * 7 - 300 = -279, for i = 4 a float 4 * 0.25 =
  // 1.0, for i = 5 the string "text 5".
  for (int i = 0; i < 200; ++i) {
    const std::string name = "v" + std::to_string(i);
    const int32_t n = i * 7 - 300;
    const float f = i * 0.25f;
    const std::string t = "text " + std::to_string(i);
    if (i % 3 == 0) VarListAppend(name.c_str(), vars, VT_INT, &n);
    if (i % 3 == 1) VarListAppend(name.c_str(), vars, VT_FLOAT, &f);
    if (i % 3 == 2) VarListAppend(name.c_str(), vars, VT_STRING, t.c_str());
  }
  // "q" gets three int elements all named "que"; "emptied" is a list node with no elements.
  CVarNode* queue = VarListAppend("q", vars, VT_LIST, nullptr);
  for (int32_t v : {1, 2, 3}) VarListAppend("que", &queue->m_pList, VT_INT, &v);
  VarListAppend("emptied", vars, VT_LIST, nullptr);
  // The control stack gets a "gsb" list of four elements (the strings "OTHER" and "SEC", the int
  // 12, the string "sub") followed by a "wh" int 2.
  CVarNode* gsb = VarListAppend("gsb", &g_ScriptRoot.m_pStack, VT_LIST, nullptr);
  const int32_t line = 12, loop = 2;
  VarListAppend("gsb", &gsb->m_pList, VT_STRING, "OTHER");
  VarListAppend("gsb", &gsb->m_pList, VT_STRING, "SEC");
  VarListAppend("gsb", &gsb->m_pList, VT_INT, &line);
  VarListAppend("gsb", &gsb->m_pList, VT_STRING, "sub");
  VarListAppend("wh", &g_ScriptRoot.m_pStack, VT_INT, &loop);

  // Choice i sits at x = 10 * i, y = 20 + i, 300 by 24, with the text "choice i".
  g_nChoiceCount = 3;
  for (int i = 0; i < 3; ++i) {
    *g_apChoice[i] = CChoice{int16_t(10 * i), int16_t(20 + i), 300, 24, {}};
    std::snprintf(g_apChoice[i]->szText, kChoiceTextSize, "choice %d", i);
  }

  // All four windows share the same geometry and text layout; the loop then gives each less:
  // window 3 stops before its frame and icons, window 1 stops before its buttons.
  if (!MakeMsgWindows(4)) return false;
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
    if (!LoadWindowFrame(w, "frame", 2, -3) || !LoadIconPicture(&w->m_FpIcon, "fp") ||
        !LoadIconPicture(&w->m_PpIcon, "pp"))
      return false;
    w->m_FpIcon.m_nX = 900;
    // Only window 0 has the mode -1; windows 1 and 2 have 0.
    w->m_nFpMode = i == 0 ? -1 : 0;
    if (i == 1) continue;
    // calloc gives zeroed buttons, so every field not set below starts at zero and b ends the
    // m_pNext chain.
    auto* a = static_cast<CButton*>(std::calloc(1, sizeof(CButton)));
    auto* b = static_cast<CButton*>(std::calloc(1, sizeof(CButton)));
    w->m_pButtons = a;
    if (a) a->m_pNext = b;
    if (!a || !b || !LoadButtonPicture(a, "btn", 884, 132) || !LoadButtonPicture(b, "btn", 918, 132)) return false;
    std::strcpy(a->m_szCommand, "quicksave");
    std::strcpy(b->m_szCommand, "quickload");
    b->m_pTooltip = NewTooltip("tip", 850, 100);
  }
  // Window 2 is current: one of the two windows with frame, icons and both buttons.
  g_nCurMsgWnd = 2;

  // Sprite 0 gets the background; sprites 5, 20 and 63 get "ch" at (-i, 3 * i), e.g. sprite 20 at
  // (-20, 60), showing cel 1.
  if (!MakeSpriteTable(64)) return false;
  LoadGraphic(g_ppSprite[0], "bg", 0, nullptr, 1, 1);
  for (int i : {5, 20, 63}) {
    CSprite* s = g_ppSprite[i];
    LoadGraphic(s, "ch", 0, nullptr, 1, 1);
    s->m_nX = int16_t(-i);
    s->m_nY = int16_t(i * 3);
    s->m_nLastCel = 1;
    s->m_nCel = 1;
  }
  // Sprites 7, 8 and 9 get one field each and no picture.
  g_ppSprite[63]->m_nClass = 2;
  g_ppSprite[7]->m_nBlend = 1;
  g_ppSprite[8]->m_nAnchor = 2;
  g_ppSprite[9]->m_nSeq = 3;

  MakeWaitButtonTable(4);
  // The table maker's result is checked through the count it leaves.
  if (g_nButtonCount != 4) return false;
  // Wait buttons 0 and 2 get the picture, a position and a caption; button 3 gets only the caption
  // "kept" and button 1 is left as made.
  for (int i : {0, 2}) {
    CButton* b = g_ppButton[i];
    LoadGraphic(b, "btn", nullptr);
    b->m_nX = int16_t(392 + i);
    b->m_nY = 40;
    SjisCopy(b->m_szCaption, kButtonCaptionSize, sjis("もう一度").c_str());
    b->m_nCaptionDx = 54;
    b->m_nCaptionDy = 12;
  }
  std::strcpy(g_ppButton[3]->m_szCaption, "kept");

  if (!MakeGauges(3)) return false;
  // Gauge i lies at y = 30 * i, its third field i, its ninth 1 only for gauge 1 and its last 70 +
  // i.
  for (int i = 0; i < 3; ++i)
    *g_ppGauge[i] = CGauge{0xFF, 0xC0, uint8_t(i), 312, int16_t(30 * i), 400, 12, -10, uint8_t(i == 1),
                           0, 100, int16_t(70 + i)};

  CSceneState& scene = *SceneState();
  scene.m_nRasterKind = 1;
  g_dwFillColor = 0x112233;
  // The core state is optional; when CoreState() gives null this field is skipped.
  if (CCoreState* core = CoreState()) core->m_bReadColour = 0;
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
  return true;
}

// What MakeFullGameState made beyond the script's lists, freed and reset.
inline void FreeFullGameState() {
  // The variables, control stack, script position, text buffers, pending state and text mode are
  // left as they are; the tables are freed and the scalars set back to zero, or to -1 for the
  // cancel button.
  FreeMsgWindows();
  FreeSpriteTable();
  FreeButtonTable();
  FreeGauges();
  g_nChoiceCount = 0;
  g_nCancelButton = -1;
  g_szCaption[0] = '\0';
  g_szBgmName[0] = g_szEnvName[0] = g_szSeName[0] = '\0';
  g_nBgmMode = g_nEnvMode = g_nSeMode = g_bBgmKeep = 0;
  CSceneState& scene = *SceneState();
  scene.m_nRasterKind = 0;
  scene.m_Fall.m_nState = CFall::kOff;
  scene.m_Filter.m_nState = CFilter::kOff;
  scene.m_Filter.m_nSpeedX = scene.m_Filter.m_nSpeedY = 0;
  g_dwFillColor = 0;
}
