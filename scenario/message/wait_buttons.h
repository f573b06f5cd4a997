// Wait buttons: picture buttons with captions that the script places on the
// scene and waits on (`btn` ... `rbtn`); a click puts the button's index into
// "reg".
#pragma once
#include <cstdint>

// The value a right click stores during the wait; -1 a right click does nothing.
extern int32_t g_nCancelButton;

// More buttons than any screen can hold is a script's mistake, not a table.
constexpr int32_t kMaxWaitButtons = 4096;

// Replaces the table with `count` fresh buttons without pictures (none for
// a count below 1 or above the most).
void MakeWaitButtonTable(int32_t count);
// Frees every button with its pictures, then the table.
void FreeButtonTable();

// Installs btn, btnset, btnreset, btnon, btnoff, btnenable, btndisable, rbtn.
void RegisterButtonCommands();

void CmdBtn();
void CmdBtnSet();
void CmdBtnReset();
void CmdBtnOn();
void CmdBtnOff();
void CmdBtnEnable();
void CmdBtnDisable();
void CmdRbtn();
