// The picture gallery: the pictures of each album (list "cglist%02d.dat")
// grouped by runs of one group number, a thumbnail a group, seen once a
// global variable of a picture's name exists; a counter of seen pictures
// on each seen group; the viewer shows the seen pictures of a chosen group
// at full size, scrolled and animated.
#pragma once
#include <cstdint>

#include "graphics/image/frame_image.h"
#include "screens/album_mode.h"

class CCGMode : public CAlbumMode {
 public:
  CCGMode();
  // The shown picture, the core's back buffer and the clean screen.
  // 0, or -1 when it could not start, a picture could not be loaded or the
  // window closed.
  int Execute(const ModeContext& ctx);

  void Init() override;
  void OnDecide() override;
  void OnCancel() override;

  // The first record of group g (runs counted from 0).
  int FindGroupStart(int g) const;
  // The viewer of the hovered cell's group; its end flag.
  int ViewGroup();

  uint32_t m_dwScrollFrameMs = 0;  // the frame interval: the runner sets it
  int32_t m_nGroups = 0;
  int32_t m_anCellCount[kPerPage] = {};
  int32_t m_anCellPictures[kPerPage] = {};
  int32_t m_nScrollMode = 0;

 protected:
  int32_t ItemCount() const override { return m_nGroups; }
  bool CheckList() override;
  void FillCells(int first, int last) override;
  void DrawCellExtra(int cell, CBuffer* target) override;
  bool CreateMorePictures(CWorkPictures* work) override;
  void AfterRun() override;

 private:
  void Leave(uint32_t code);
  // The shown picture to black, one step a frame interval.
  void FadeToBlack();
  void FadeOutAlbum();
  void FadeInGame();

  // The viewer.
  // The next seen picture of the group from the current index, loaded;
  // false when there is none (end flag 2) or it could not be shown.
  bool FindAndLoad();
  int32_t GroupEnd() const;
  void StartPosition(int* x, int* y) const;
  void EndPosition(int* x, int* y) const;
  // The window of the viewed picture (or of the album, `album`) at (x, y)
  // mixed into the shown picture in seven steps.
  void CrossFade(const CBuffer& picture, int x, int y);
  void Scroll();
  void DrawWindow(int x, int y);
  void DrawAnimFrame(int x, int y);
  void AnimationStep();
  void NextPicture();
  void LeaveViewer();

  CBuffer m_AlbumBackup;  // "Album Backup Surface"
  CFrameImage m_Image;
  int32_t m_nViewIndex = 0;
  int32_t m_nViewEnd = 0;
  int32_t m_nGroupStart = 0;
  int32_t m_nFrameH = 0;
  int32_t m_nFrames = 1;
  uint16_t m_nAnimStep = 0;
  uint32_t m_dwAnimTime = 0;
};
