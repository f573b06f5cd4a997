// The pictures a screen works on: views of what the runner hands in, its
// own heap pictures (released when the run ends), and the picture files of
// the "grp" folder loaded into them.
#pragma once
#include <string_view>
#include <vector>

#include "platform/wintypes.h"

class CBuffer;
struct ScreenDesc;

// A view on the handed picture's pixels, rows top-down; it owns nothing.
void MakeView(const ScreenDesc& desc, CBuffer* view);
// The whole of one 1024 x 600 picture into another.
void CopyWhole(const CBuffer& from, CBuffer* to);

// A box owned by the screen's window: the text (Shift-JIS), caption "メッセージ".
void ShowModeMessage(HWND owner, std::string_view text);

// The heap pictures of one run: each cleared, 32 bits, top-down; all
// released together at the end of the run (or when this goes).
class CWorkPictures {
 public:
  explicit CWorkPictures(HWND owner) : m_hOwner(owner) {}
  ~CWorkPictures() { Release(); }
  CWorkPictures(const CWorkPictures&) = delete;
  CWorkPictures& operator=(const CWorkPictures&) = delete;

  // False after "NAME の作成に失敗しました。" when it cannot be made.
  bool Create(CBuffer* picture, int width, int height, const char* name);
  void Release();

 private:
  HWND m_hOwner;
  std::vector<CBuffer*> m_Made;
};

// A bitmap file of its picture's size into it: 8 bits through its colour
// table, any other as 24 bits. 0 when missing, damaged or of another size.
int LoadBmpToBuffer(const char* name, CBuffer* picture);
// A run-length file (formats -8 and 32) of its picture's size into it,
// alpha included; 0 when missing, damaged or of another size.
int LoadAbmToBuffer(const char* name, CBuffer* picture);

enum class PictureFile { kBitmap, kRunLength };
// As the two above, with the picture's box when it cannot be had: the open
// error when the file is missing, the read error when it is damaged or of
// another size.
bool LoadOrReport(PictureFile kind, const char* name, CBuffer* picture);
