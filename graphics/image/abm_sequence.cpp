/*
 * Looks up a sprite's sequence in its sequence table: FindSequence rejects a missing table or an
 * out-of-range index, then takes length, mode and frames from SequenceLength; GetSequenceLength
 * answers 0 for any rejection.
 */
#include "graphics/image/abm_sequence.h"

#include "graphics/image/image_file.h"
#include "graphics/scene/sprite_draw.h"

bool FindSequence(const CSprite& sprite, int sequence, AbmSequence* out) {
  if (!sprite.m_pSeqTable || sequence < 0 || sequence >= sprite.m_nSeqCount) return false;
  *out = AbmSequence{};
  out->length = SequenceLength(sprite.m_pSeqTable, sprite.m_nSeqTableSize, sequence, &out->mode, &out->frames);
  return out->length > 0 && out->frames != nullptr;
}

int GetSequenceLength(const CSprite* sprite, int sequence) {
  AbmSequence q;
  return sprite && FindSequence(*sprite, sequence, &q) ? q.length : 0;
}
