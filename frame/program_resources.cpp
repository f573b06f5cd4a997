/*
 * Looks a resource up by type and name in a fixed table of data compiled into the executable,
 * scanning in table order and returning the first match.
 */
#include "frame/program_resources.h"

#include "platform/files/ascii_case.h"

// Written at build time (frame/CMakeLists.txt).
extern const uint8_t kResourceSNOW01[], kResourceSNOW02[], kResourceRAIN01[], kResourceRAIN02[],
    kResourceHANA01[], kResourceHANA02[], kResourceFONT00[], kResourceFONT01[];
extern const size_t kResourceSNOW01Size, kResourceSNOW02Size, kResourceRAIN01Size, kResourceRAIN02Size,
    kResourceHANA01Size, kResourceHANA02Size, kResourceFONT00Size, kResourceFONT01Size;

namespace {

struct Entry {
  const char* type;
  const char* name;
  const uint8_t* data;
  const size_t* size;  // defined in another file, so known only at run time
};

// Eight entries; the type separates the particle pictures from the text icons.
const Entry kEntries[] = {
    {"IMG", "SNOW01", kResourceSNOW01, &kResourceSNOW01Size},
    {"IMG", "SNOW02", kResourceSNOW02, &kResourceSNOW02Size},
    {"IMG", "RAIN01", kResourceRAIN01, &kResourceRAIN01Size},
    {"IMG", "RAIN02", kResourceRAIN02, &kResourceRAIN02Size},
    {"IMG", "HANA01", kResourceHANA01, &kResourceHANA01Size},
    {"IMG", "HANA02", kResourceHANA02, &kResourceHANA02Size},
    {"BITMAP", "FONT00", kResourceFONT00, &kResourceFONT00Size},
    {"BITMAP", "FONT01", kResourceFONT01, &kResourceFONT01Size},
};

}  // namespace

ProgramResource FindProgramResource(const char* type, const char* name) {
  // A null type or name finds nothing and never reaches the comparison.
  if (type == nullptr || name == nullptr) return {nullptr, 0};
  for (const Entry& e : kEntries)
    if (plat::EqualNoCase(e.type, type) && plat::EqualNoCase(e.name, name)) return {e.data, *e.size};
  return {nullptr, 0};
}
