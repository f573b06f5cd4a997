// The core's side of scenario/core_calls.h: what script commands and the
// message system reach above them.
#pragma once

class CQelBase;

// Points every entry at `core` (start-up).
void FillCoreCalls(CQelBase* core);
// Empties the entries when they point at `core` (its end).
void ForgetCoreCalls(CQelBase* core);
