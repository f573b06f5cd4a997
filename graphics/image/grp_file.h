// Whole files by name for the screens and the bitmap loaders: the loose "grp"
// folder beside the program first, then the GRP archive, and for LoadGrpFile
// the Huffman-packed member of the same title with ".dat" last.
#pragma once
#include <cstdint>
#include <vector>

// The file's bytes; empty when it is missing, unreadable, empty, damaged
// (a packed form that does not unpack), larger than the image work block, or
// when the name would leave the folder.
std::vector<uint8_t> LoadGrpFile(const char* name);
// The same without the packed form.
std::vector<uint8_t> ReadGrpFile(const char* name);
