// The scene-replay gallery: a thumbnail a scene of each album (list
// "hmlist%02d.dat"), unlocked once a global variable of its name exists.
// Choosing an unlocked scene gives its number to the script in "reg" and
// fades the picture and the music out together; back and cancel give -1.
// The screen ends black with the backlog emptied; after a chosen scene the
// next visit opens on the same album and page.
#pragma once
#include <cstdint>

#include "screens/album_mode.h"

class CHMode : public CAlbumMode {
 public:
  CHMode();
  // The shown picture, the core's back buffer and the clean screen.
  // 0, or -1 when it could not start, a picture could not be loaded or the
  // window closed.
  int Execute(const ModeContext& ctx);

  void Init() override;
  void OnDecide() override;
  void OnCancel() override;

  // -1: the next visit starts on the first album's first page (the return
  // to the title sets it).
  int32_t m_nCurrentPage = -1;
  int32_t m_bSceneChosen = 0;

 protected:
  int32_t ItemCount() const override { return m_nRecords; }
  bool CheckList() override;
  void FillCells(int first, int last) override;
  void AfterRun() override;

 private:
  void PlayScene();
  // The shown picture to black in seven steps of 15 ms, the music with it
  // when asked (then stopped and forgotten).
  void FadeOut(bool withMusic);
};
