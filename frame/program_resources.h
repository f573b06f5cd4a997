// The resources the executable carries, found by type and name as the program
// finds its Windows resources: the "IMG" particle pictures (SNOW01, SNOW02,
// RAIN01, RAIN02, HANA01, HANA02: ".abm" files of format 32) and the "BITMAP"
// text icons FONT00 and FONT01 (88 x 88, 8-bit, bottom-up packed DIBs: no
// 14-byte file header, a grey-ramp colour table, each byte the icon's
// coverage). Drawn by tools/resdraw and packed by tools/imgpack at build time.
#pragma once
#include <cstddef>
#include <cstdint>

struct ProgramResource {
  const uint8_t* data;
  size_t size;
};

// Type and name are compared without regard to ASCII case; {nullptr, 0} when
// there is no such resource.
ProgramResource FindProgramResource(const char* type, const char* name);
