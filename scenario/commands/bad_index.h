// An index that names nothing of its table is the author's error: one box
// with the caption "デバッグ", and the command does nothing more.
#pragma once

// What the index was to name; each gives its word in the message.
enum class IndexKind { kWindow, kSprite, kButton, kGauge, kSoundSlot };

// "<command> コマンドの<word>指定が間違っています。"
void ShowBadIndex(const char* command, IndexKind kind);
