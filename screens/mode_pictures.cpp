/*
 * Builds views on the pictures the runner hands in, makes a run's heap pictures and releases them
 * together, and loads picture files into pictures of matching size. Load reads the file and checks
 * its header size against the target. It then decodes a bitmap straight in, or decodes a
 * run-length file into a temporary picture copied over the whole target. The two int loaders and
 * LoadOrReport differ only in how they treat Load's outcome.
 */
#include "screens/mode_pictures.h"

#include <cstdint>
#include <string>

#include "frame/sjis_text.h"
#include "graphics/image/bitmap_loaders.h"
#include "graphics/picture/blit.h"
#include "graphics/picture/buffer.h"
#include "graphics/image/grp_file.h"
#include "graphics/image/image_file.h"
#include "graphics/image/image_lookup.h"
#include "graphics/image/rle_picture.h"
#include "platform/platform.h"
#include "screens/prog_mode.h"

void MakeView(const ScreenDesc& desc, CBuffer* view) {
  // A negative height counts by its absolute value, so -600 gives 600; with no pixel pointer the
  // view is 0 by 0, and a bit count of 0 becomes 32.
  const int height = desc.nHeight < 0 ? -desc.nHeight : desc.nHeight;
  SetupBufferHeader(view, desc.pBits ? desc.nWidth : 0, desc.pBits ? height : 0, desc.nBitCount ? desc.nBitCount : 32,
                    desc.pBits);
  view->m_pMmxFlag = CBuffer::DefaultMmxFlag();
}

// The copied area is the destination's size, from 0,0 in both pictures.
void CopyWhole(const CBuffer& from, CBuffer* to) { CopyBufferRect(to, 0, 0, to->Width(), to->Height(), &from, 0, 0); }

void ShowModeMessage(HWND owner, std::string_view text) {
  plat::Get().MessageBox(owner, text, SjisText(u8"メッセージ"), MB_OK);
}

bool CWorkPictures::Create(CBuffer* picture, int width, int height, const char* name) {
  if (picture->Create(CBuffer::kModeHeap, width, height) != CBuffer::kCreateOk) {
    ShowModeMessage(m_hOwner, std::string(name) + SjisText(u8" の作成に失敗しました。"));
    return false;
  }
  // Only pictures created successfully are recorded, so Release destroys none that failed.
  m_Made.push_back(picture);
  return true;
}

void CWorkPictures::Release() {
  for (CBuffer* picture : m_Made) picture->Destroy();
  // Emptying the list means a later Release, such as the destructor's after an explicit call,
  // destroys nothing twice.
  m_Made.clear();
}

namespace {

bool SameSize(const uint8_t* file, size_t size, const CBuffer& picture) {
  ImageHeader header;
  return ReadImageHeader(file, size, &header) && header.nWidth == picture.Width() &&
         header.nHeight == picture.Height();
}

enum class Loaded { kOk, kMissing, kBad };

Loaded Load(PictureFile kind, const char* name, CBuffer* picture) {
  const std::vector<uint8_t> file = LoadGrpFile(name);
  if (file.empty()) return Loaded::kMissing;
  // The size is checked before any decoding, so a file of another size is reported bad without
  // being decoded.
  if (!SameSize(file.data(), file.size(), *picture)) return Loaded::kBad;
  if (kind == PictureFile::kBitmap) return DecodeBitmapFile(file.data(), file.size(), picture) ? Loaded::kOk : Loaded::kBad;
  OwnedBuffer decoded;
  if (MakeRlePicture(file.data(), file.size(), &decoded) != RlePictureResult::kOk) return Loaded::kBad;
  // The run-length picture is decoded into its own buffer first and copied over the target at the
  // target's size.
  CopyWhole(*decoded, picture);
  return Loaded::kOk;
}

}  // namespace

int LoadBmpToBuffer(const char* name, CBuffer* picture) {
  return Load(PictureFile::kBitmap, name, picture) == Loaded::kOk;
}

int LoadAbmToBuffer(const char* name, CBuffer* picture) {
  return Load(PictureFile::kRunLength, name, picture) == Loaded::kOk;
}

bool LoadOrReport(PictureFile kind, const char* name, CBuffer* picture) {
  switch (Load(kind, name, picture)) {
    case Loaded::kOk: return true;
    case Loaded::kMissing: ShowImageOpenError(name); return false;
    case Loaded::kBad: ShowImageReadError(name); return false;
  }
  return false;
}
