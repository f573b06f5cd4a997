// What the picture gallery and the scene-replay gallery share: albums (one
// list file each) chosen with tabs, nine thumbnail cells a page chosen with
// page buttons, a back button, the album's pictures, the hover, the arrow
// moves and the composing of the album.
#pragma once
#include <cstdint>
#include <vector>

#include "graphics/picture/buffer.h"
#include "screens/control_row.h"
#include "screens/mode_font.h"
#include "screens/mode_pictures.h"
#include "screens/prog_mode.h"

// Rows 0 to 9 the album tabs, 10 to 19 the page buttons, 20 back, 21 to 29
// the thumbnail cells; the state column is written by the screen.
extern const ControlRow g_AlbumRowsTemplate[30];

class CAlbumMode : public IProgMode {
 public:
  static constexpr int kNone = 0xFF;
  static constexpr int kTabs = 0, kPages = 10, kBack = 20, kCells = 21, kRowCount = 30, kPerPage = 9;

  // The files of a gallery: formats of the list (list number), background
  // (list number), page picture (list, page), and the parts and locked pictures.
  struct Files {
    const char* list;
    const char* background;
    const char* pagePicture;
    const char* parts;
    const char* locked;
    const char8_t* listMissing;
    const char8_t* listNoMemory;
  };

  explicit CAlbumMode(const Files& files);

  void Update() override;
  void OnUp() override;
  void OnDown() override;
  void OnLeft() override;
  void OnRight() override;

  // The control under the mouse, 0xFF for none.
  int HitTest() const;
  // One control on the target (the shown picture when null).
  void DrawControl(int row, CBuffer* target, bool pressed);
  // The album: background, cells, page buttons, tabs and back.
  void Compose(CBuffer* target);
  // Every control on the shown picture, not pressed, then painted.
  void RedrawControls();

  ControlRow m_aRows[kRowCount];
  int32_t m_nPage = 0;
  int32_t m_nPageCount = 0;
  int32_t m_nHover = kNone;
  int32_t m_nPrevHover = kNone;
  int32_t m_nList = 0;
  int32_t m_nListCount = 0;
  std::vector<uint8_t> m_List;  // the current list file, as read
  int32_t m_nRecords = 0;
  int32_t m_anCellSeen[kPerPage] = {};

 protected:
  // The whole of a run (Execute's common shape): false when it did not
  // start, with the result -1.
  int ExecuteAlbum(const ModeContext& ctx);
  // The cells of the album: groups or records.
  virtual int32_t ItemCount() const = 0;
  // The counts of a list read; false when it is damaged.
  virtual bool CheckList() = 0;
  // The per-cell state of the items first to last - 1.
  virtual void FillCells(int first, int last) = 0;
  // What a seen cell shows over its thumbnail.
  virtual void DrawCellExtra(int cell, CBuffer* target);
  // More heap pictures of the screen, after the five shared ones.
  virtual bool CreateMorePictures(CWorkPictures* work);
  // After the run, the pictures released.
  virtual void AfterRun() = 0;

  // The current list read and checked; a damaged list holds nothing after
  // its message. False (after the message) when it cannot be read at all.
  bool LoadList();
  void SetPageCount();
  // The state column and the cells of the current page.
  void BuildPage();
  // The background and the current page's picture; -1 ends the screen.
  bool LoadAlbumPictures();
  bool LoadPagePicture();
  bool LoadPartsPictures();
  // Ends the screen with -1.
  void Fail();
  // A tab's album from its first page, or one page of the current album,
  // shown; false when its pictures or list cannot be read.
  bool ShowAlbum(int list);
  bool ShowPage(int page);
  // The row's rectangle from the background and its pressed look over it.
  void DrawSelected(int row, CBuffer* target);
  // The album composed in the backup picture and faded in from black.
  void FadeInAlbum();

  CBuffer m_Shown;
  CBuffer m_BackBuffer;  // the core's
  CBuffer m_Clean;
  CBuffer m_Back;     // "Back Surface"
  CBuffer m_Chip;     // "Chip Surface"
  CBuffer m_PagePic;  // "CGボタン Surface"
  CBuffer m_Locked;   // "CGボタン（非選択）Surface"
  CBuffer m_Backup;   // "Backup Surface"
  CModeFont m_Font;

 private:
  int ArrowTarget(uint32_t code) const;
  void OnArrow(uint32_t code);
  bool RowShown(int row) const;
  int FirstShownCellUp() const;
  int CurrentPageOrBack() const;

  Files m_Files;
};
