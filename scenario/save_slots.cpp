/*
 * Defines the start-up slot scan with an empty body, reading no slot.
 */
#include "scenario/save_slots.h"

void ScanSaveSlots() {}
