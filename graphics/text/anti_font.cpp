#include "graphics/text/anti_font.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "frame/sjis_text.h"
#include "graphics/text/anti_font_icon.h"
#include "graphics/text/anti_font_reduce.h"
#include "graphics/app_graphics.h"
#include "graphics/picture/buffer.h"
#include "graphics/picture/screen_scissor.h"
#include "graphics/text/face_name.h"
#include "graphics/text/gdi_text.h"
#include "graphics/text/glyph_blend.h"
#include "platform/platform.h"

CAntiFont g_AntiFont;

namespace {

// The work picture: 256 x 256, 24 bits, bottom-up, as the glyphs have always
// been drawn into. Four times the largest cell height fits it.
constexpr int kWorkSize = 256;
constexpr int kWorkRowBytes = kWorkSize * 3;
constexpr int kMaxCellHeight = kWorkSize / 4;
constexpr int kPictureWidth = 1024;
constexpr int kPictureHeight = 600;
constexpr ptrdiff_t kPictureRowBytes = ptrdiff_t{kPictureWidth} * 4;
// A miss that finds more than this cached empties the cache first.
constexpr size_t kCacheLimit = 0x100000;
constexpr COLORREF kGrey = 0x808080;
constexpr COLORREF kWhite = 0xFFFFFF;

// A two-byte character, or '@' and the icon's digit.
bool StartsPair(uint8_t c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFE) || c == '@'; }

int MeasureBC(HDC dc, uint32_t code) {
  ABC abc;
  return GetCharABCWidthsA(dc, code, code, &abc) ? static_cast<int>(abc.abcB) + abc.abcC : 0;
}

// Every field but the height and the face, which the caller compares its own way.
bool SameShape(const LOGFONTA& a, const LOGFONTA& b) {
  return a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement && a.lfOrientation == b.lfOrientation &&
         a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic && a.lfUnderline == b.lfUnderline &&
         a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet && a.lfOutPrecision == b.lfOutPrecision &&
         a.lfClipPrecision == b.lfClipPrecision && a.lfQuality == b.lfQuality &&
         a.lfPitchAndFamily == b.lfPitchAndFamily;
}

struct CachedGlyph {
  uint32_t code;
  int height;
  int width;  // a cell's row length follows it, so it belongs to the key
  std::unique_ptr<uint8_t[]> cell;
  uint32_t size;
  char face[LF_FACESIZE];
};

}  // namespace

struct CAntiFont::Impl {
  HWND owner = nullptr;           // of the too-large-font message
  std::vector<uint8_t> workBits;  // the rows from the bottom one up
  HDC__ workDc;
  HFONT font = nullptr;  // at four times the cell height
  LOGFONTA logFont;      // likewise
  int cellHeight = 0;
  int cellWidth = 0;
  bool initialised = false;
  std::vector<CachedGlyph> cache;  // in the order the glyphs were made
  size_t cachedBytes = 0;

  void DropFont() {
    SelectObject(&workDc, nullptr);
    DeleteObject(font);
    font = nullptr;
  }
  void ClearReadArea();
  void Render(uint32_t code, uint8_t* cell);
  void RenderIcon(uint8_t which);
};

// The part of the work picture the reduction reads for a cell, cleared: what
// lies outside is never read, so it need not be clean.
void CAntiFont::Impl::ClearReadArea() {
  const int rows = std::min(4 * GlyphCellRows(cellHeight), kWorkSize);
  const size_t bytes = size_t{3} * std::min(4 * GlyphCellColumns(cellWidth), kWorkSize);
  for (int y = 0; y < rows; ++y) std::memset(workDc.pBits + ptrdiff_t{y} * workDc.nStride, 0, bytes);
}

void CAntiFont::Impl::Render(uint32_t code, uint8_t* cell) {
  ClearReadArea();
  // The character the code starts with, by the length rule of the text: a
  // two-byte code whose first byte starts no pair (the glyph drawers hand
  // over two bytes whatever they hold) is that one-byte character.
  const uint8_t first = static_cast<uint8_t>(code > 0xFF ? code >> 8 : code);
  const bool pair = code > 0xFF && StartsPair(first);
  if (pair && first == '@') {
    RenderIcon(static_cast<uint8_t>(code));
  } else if (!pair || IsGlyphLeadByte(first)) {
    // The grey copies to the left and above give the strokes the soft upper
    // left edge the text has always had. Lead bytes past the code page's own
    // (0xFD, 0xFE) name no character and stay blank.
    const char bytes[2] = {static_cast<char>(first), static_cast<char>(code)};
    const int length = pair ? 2 : 1;
    SetTextColor(&workDc, kGrey);
    TextOutA(&workDc, -2, 0, bytes, length);
    TextOutA(&workDc, 0, -2, bytes, length);
    SetTextColor(&workDc, kWhite);
    TextOutA(&workDc, 0, 0, bytes, length);
  }
  ReduceGlyph(workDc, cellWidth, cellHeight, cell);
}

void CAntiFont::Impl::RenderIcon(uint8_t which) {
  CBuffer picture;
  if (picture.Create(CBuffer::kModeHeap, kWorkSize, kWorkSize) != CBuffer::kCreateOk) return;
  if (DrawIconGlyph(which, 4 * cellHeight, &picture)) {
    CBuffer work;
    SetupBufferHeader(&work, kWorkSize, kWorkSize, 24, workBits.data());
    // The work rows are stored bottom-up: walk the picture from its last row.
    picture.CopyToDIB24(kWorkSize, -kWorkSize, &work);
  }
  picture.Destroy();
}

CAntiFont::CAntiFont() : m_p(new Impl) {}

CAntiFont::~CAntiFont() {
  Release();
  delete m_p;
}

// The work picture is a block of our own: the screen's DC lends it nothing.
int CAntiFont::Init(HDC, HWND owner) {
  Impl& f = *m_p;
  if (f.initialised) return 1;
  f.owner = owner;
  f.workBits.assign(size_t{kWorkRowBytes} * kWorkSize, 0);
  f.workDc.pBits = f.workBits.data() + ptrdiff_t{kWorkRowBytes} * (kWorkSize - 1);
  f.workDc.nStride = -kWorkRowBytes;
  f.workDc.nWidth = kWorkSize;
  f.workDc.nHeight = kWorkSize;
  f.workDc.nBytesPerPixel = 3;
  SetBkMode(&f.workDc, TRANSPARENT);
  f.initialised = true;
  return 1;
}

void CAntiFont::SetFont(LOGFONTA* logFont, HDC measuringDc) {
  if (!logFont) return;
  Impl& f = *m_p;
  if (f.font && int64_t{logFont->lfHeight} * 4 == f.logFont.lfHeight &&
      SameFaceName(logFont->lfFaceName, f.logFont.lfFaceName, LF_FACESIZE) && SameShape(*logFont, f.logFont))
    return;
  if (int64_t{logFont->lfHeight} * 4 > kWorkSize) {
    plat::Get().MessageBox(f.owner,
                           SjisText(u8"設定するフォントのポイント数が文字描画バッファのサイズ以上のポイント数です。\n"
                                    u8"ポイント数を強い策してください。"),
                           SjisText(u8"CAntiFontクラス"), MB_OK);
    logFont->lfHeight = kMaxCellHeight;
  }
  const int height = logFont->lfHeight;
  f.logFont = *logFont;
  f.logFont.lfHeight = static_cast<int32_t>(std::max<int64_t>(int64_t{height} * 4, INT32_MIN));
  f.DropFont();
  // A height below 1 has no cells: such text advances but draws nothing.
  if (height >= 1) {
    f.font = CreateFontIndirectA(&f.logFont);
    SelectObject(&f.workDc, f.font);
  }
  f.cellHeight = std::max(height, 0);
  int width = std::max(MeasureBC(measuringDc, 0x815C), MeasureBC(measuringDc, 0x82A0));
  if (width < f.cellHeight) width = f.cellHeight + 1;
  // No wider cell could ever be drawn; the bound keeps the cells' size sane.
  f.cellWidth = std::min(width, kPictureWidth);
}

uint32_t CAntiFont::GetGlyph(uint32_t code, const char*, const uint8_t** cell) {
  Impl& f = *m_p;
  *cell = nullptr;
  if (!f.initialised || !f.font || f.cellHeight < 1 || f.cellWidth < 1) return 0;
  for (const CachedGlyph& g : f.cache)
    if (g.code == code && g.height == f.cellHeight && g.width == f.cellWidth &&
        SameFaceName(g.face, f.logFont.lfFaceName, LF_FACESIZE)) {
      *cell = g.cell.get();
      return g.size;
    }
  if (f.cachedBytes > kCacheLimit) FreeCache();
  CachedGlyph g{code, f.cellHeight, f.cellWidth, nullptr, 0, {}};
  g.size = static_cast<uint32_t>(GlyphCellRows(f.cellHeight) * GlyphCellColumns(f.cellWidth));
  g.cell.reset(new uint8_t[g.size]);
  std::memcpy(g.face, f.logFont.lfFaceName, LF_FACESIZE);
  f.Render(code, g.cell.get());
  *cell = g.cell.get();
  f.cachedBytes += g.size;
  f.cache.push_back(std::move(g));
  return f.cache.back().size;
}

void CAntiFont::DrawCell(const uint8_t* cell, int x, int y, uint8_t* pixels, COLORREF color) const {
  const Impl& f = *m_p;
  const int columns = GlyphCellColumns(f.cellWidth);
  // Whole glyphs only. Only the cell height's rows are drawn: the rows that
  // round it up to 8 would pass the bottom the test above keeps clear.
  if (!cell || !pixels || x < 0 || y < 0 || int64_t{x} + columns >= kPictureWidth ||
      int64_t{y} + f.cellHeight >= kPictureHeight)
    return;
  const bool mmx = AppGraphics().m_bUseMmx == 1;
  ForEachScissoredPart(pixels, kPictureRowBytes, x, y, columns, f.cellHeight, [&](int px, int py, int pw, int ph) {
    BlendGlyphCell(pixels + static_cast<ptrdiff_t>(py) * kPictureRowBytes + ptrdiff_t{px} * 4, kPictureRowBytes,
                   cell + static_cast<ptrdiff_t>(py - y) * columns + (px - x), pw, ph, columns, color, mmx);
  });
}

int CAntiFont::DrawText(int x, const char* text, uint8_t* pixels, COLORREF color, int y, int count) {
  if (!text) return 0;
  const auto* p = reinterpret_cast<const uint8_t*>(text);
  int64_t pen = x;
  int used = 0;
  while (used < count) {
    // A pair cut off by the count is one byte: nothing past the count is read.
    const bool pair = StartsPair(p[used]) && used + 1 < count;
    const uint32_t code = pair ? p[used] * 256u + p[used + 1] : p[used];
    const uint8_t* cell = nullptr;
    GetGlyph(code, text + used, &cell);
    if (pen >= 0 && pen < kPictureWidth) DrawCell(cell, static_cast<int>(pen), y, pixels, color);
    pen += pair ? m_p->cellWidth : (m_p->cellWidth >> 1) + 1;
    used += pair ? 2 : 1;
  }
  return used;
}

void CAntiFont::FreeCache() {
  m_p->cache.clear();
  m_p->cachedBytes = 0;
}

void CAntiFont::Release() {
  Impl& f = *m_p;
  FreeCache();
  f.DropFont();
  f.workBits = {};
  f.workDc = HDC__{};
  f.logFont = LOGFONTA{};
  f.cellHeight = f.cellWidth = 0;
  f.owner = nullptr;
  f.initialised = false;
}

int CAntiFont::CellWidth() const { return m_p->cellWidth; }
int CAntiFont::CellHeight() const { return m_p->cellHeight; }
const LOGFONTA& CAntiFont::LogFont() const { return m_p->logFont; }
size_t CAntiFont::CachedBytes() const { return m_p->cachedBytes; }
