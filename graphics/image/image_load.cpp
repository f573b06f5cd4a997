/*
 * Replaces a sprite or button record's picture with a newly decoded file. ReadAndDecode builds
 * everything into a DecodedPicture beside the record. Only after it succeeds do the commit steps
 * move the blocks across and clear the decoder's pointers, so a failed load leaves the record
 * untouched and the destructor frees any leftovers. For sprites the animation tables go first,
 * because freeing the old frame pictures needs the old frame and sequence counts.
 */
#include "graphics/image/image_load.h"

#include <cstdlib>
#include <cstring>

#include "frame/error_box.h"
#include "graphics/picture/colour_filters.h"
#include "graphics/image/image_decode.h"
#include "graphics/image/image_lookup.h"

namespace {

// Shift-JIS lead bytes: such a byte and the one after it form one character.
bool IsLeadByte(uint8_t c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xEF); }

// The name as given, cut to the field between two characters.
void CopyName(char (&field)[kSpriteNameSize], const char* name) {
  size_t n = 0;
  while (name[n]) {
    const size_t len = IsLeadByte(uint8_t(name[n])) && name[n + 1] ? 2 : 1;
    // One byte is kept for the terminator, and a two-byte character is never split. With a field
    // of 8, seven bytes fit, and a two-byte character starting at byte 6 is dropped whole. A lead
    // byte that is last in the string counts alone.
    if (n + len > kSpriteNameSize - 1) break;
    n += len;
  }
  std::memset(field, 0, sizeof field);
  std::memcpy(field, name, n);
}

// Finds, reads and decodes; after a failure its box has been shown.
bool ReadAndDecode(const char* name, CArc* archive, const DecodeOptions& options, const CSpriteHead& old,
                   DecodedPicture* out) {
  if (!name) return false;
  ImageFileBytes file;
  if (!ReadImageFile(name, archive, true, &file)) return false;
  // Each failure shows one box. ReadImageFile shows its own, and decoding shows either the system
  // error or the read error with the file's path.
  switch (DecodePicture(file.data, file.size, options, old, out)) {
    case DecodeResult::kOk: return true;
    case DecodeResult::kNoMemory: ShowLastError(); return false;
    case DecodeResult::kDamaged: ShowImageReadError(file.where); return false;
  }
  return false;
}

// The fields both record types share; what the new picture does not use is freed.
void CommitStill(CSpriteHead* r, DecodedPicture* d, const char* name) {
  // When the decoder wrote into the record's own pixel block, that block is kept rather than
  // freed.
  if (!d->reused) std::free(r->m_pPixels);
  r->m_pPixels = d->pixels;
  r->m_nPixelBytes = d->pixelBytes;
  d->pixels = nullptr;
  std::free(r->m_pAlpha);
  r->m_pAlpha = d->alpha;
  d->alpha = nullptr;
  if (d->hasColours) {
    // The palette block is made once and kept for later loads.
    if (!r->m_pPalette) r->m_pPalette = d->palette;
    d->palette = nullptr;
    std::memcpy(r->m_pPalette, d->colours, sizeof d->colours);
  }
  r->m_nFormat = d->format;
  r->m_nWidth = int16_t(d->w);
  r->m_nHeight = int16_t(d->h);
  r->m_nLastCel = 0;
  r->m_nCel = 0;
  CopyName(r->m_szName, name);
}

// The animation tables: those of the earlier picture go, whatever its kind.
void CommitAnimation(CSprite* r, DecodedPicture* d) {
  // The frame pictures are freed first, while m_nFrames and m_nSeqCount still count the old
  // picture's.
  FreeImageFrameTable(r);
  FreeImageFrames(r);
  std::free(r->m_pSeqTable);
  r->m_pSeqTable = d->seqTable;
  r->m_nSeqTableSize = d->seqTableSize;
  r->m_nFrames = d->frames;
  r->m_nSeqCount = d->seqCount;
  r->m_nSeq = 0;
  r->m_nSeqPos = 0;
  r->m_ppLayers = d->layers;
  r->m_ppFrames = d->pictures;
  d->seqTable = nullptr;
  d->layers = nullptr;
  d->pictures = nullptr;
}

}  // namespace

void LoadGraphic(CSprite* record, const char* name, int kind, CArc* archive, int filter, int trueColour) {
  if (!record) return;
  DecodeOptions options;
  options.mask = kind == kLoadMask;
  options.trueColour = trueColour != 0;
  DecodedPicture d;
  if (!ReadAndDecode(name, archive, options, *record, &d)) return;
  CommitAnimation(record, &d);
  CommitStill(record, &d, name);
  // The filter runs only after the commit, so it works on the record's new picture.
  if (filter && g_nMonoMode != 0) ApplySpriteFilter(record);
}

void LoadGraphic(CButton* record, const char* name, CArc* archive) {
  if (!record) return;
  DecodeOptions options;
  options.stillOnly = true;
  DecodedPicture d;
  // Buttons have no animation fields, so only the still commit runs; stillOnly makes the decoder
  // refuse the animated kinds.
  if (ReadAndDecode(name, archive, options, *record, &d)) CommitStill(record, &d, name);
}

const AbmLayerState* GetImageFrame(const CSprite* record, int index) {
  // The layer states number the layers, never more than the frames.
  if (!record || record->m_nFormat != 2 || !record->m_ppLayers || index < 0 || index >= record->m_nFrames ||
      index >= record->m_nSeqCount)
    return nullptr;
  return &record->m_ppLayers[index];
}

void FreeImageFrames(CSprite* record) {
  std::free(record->m_ppLayers);
  record->m_ppLayers = nullptr;
}

void FreeImageFrameTable(CSprite* record) {
  if (record->m_ppFrames) {
    // There are frames + seqCount - 1 pictures, with nothing extra when there are no sequences.
    // For example, 4 frames and 3 sequences make 6.
    const int pictures = record->m_nFrames + (record->m_nSeqCount > 0 ? record->m_nSeqCount - 1 : 0);
    for (int i = 0; i < pictures; ++i) std::free(record->m_ppFrames[i].m_pPixels);
  }
  std::free(record->m_ppFrames);
  record->m_ppFrames = nullptr;
}

void ExportGraphicAsBmp(const char* name, CArc* archive, ExportWriter write) {
  if (!name || !write) return;
  ImageFileBytes file;
  // withDat is false here, so only the .abm and .bmp candidates are tried and a packed file is
  // never exported.
  if (ReadImageFile(name, archive, false, &file)) write(file.fileName.c_str(), file.data, file.size);
}
