// A slot record checked against what the engine can take back, with what a
// load puts in place made ready beforehand: the saved script read and
// numbered, the control stack and the two variable lists built. Preparing
// changes nothing of the running game, so a slot that fails leaves it whole.
#pragma once

#include "scenario/saved/save_slot_record.h"
#include "scenario/script/script_file.h"
#include "scenario/script/var_list.h"

struct PreparedLoad {
  PreparedLoad() = default;
  PreparedLoad(const PreparedLoad&) = delete;
  PreparedLoad& operator=(const PreparedLoad&) = delete;
  ~PreparedLoad();  // frees whatever was not put in place

  SaveSlotRecord record;
  ScriptImage script;
  CVarNode* pStack = nullptr;   // "top" at the bottom
  CVarNode* pVars = nullptr;    // "reg" first, with "dbg" and "bgm"
  CVarNode* pConsts = nullptr;
};

enum class LoadCheck {
  kReady,
  kDamaged,   // counts, texts or positions the engine cannot hold
  kNoScript,  // the saved script, its section or its line is gone
};

// Whether a load takes the record back, its script aside: its tables fit
// the engine's, and the wait saved with it is one the loaded game can end.
// A save writes only such a record.
bool SlotRecordFitsEngine(const SaveSlotRecord& record);

// Checks load->record and makes the rest of *load ready.
LoadCheck PrepareSlotLoad(PreparedLoad* load);

// The text the typewriter resumes in after a load: the line's message made
// again, unless the log line differs from it (compared without regard to
// case), which then stands in its place.
const std::string& PageTextAfterLoad(const std::string& expanded, const std::string& logLine);
