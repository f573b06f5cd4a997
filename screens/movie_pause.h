// What a question asked over a playing movie needs of the movie's player:
// the movie held on its current frame, that frame as the question's
// backdrop, and the movie going on afterwards.
#pragma once

class CBuffer;

class IMoviePause {
 public:
  virtual ~IMoviePause() = default;
  virtual bool IsMoviePlaying() = 0;
  // Holds the movie once its current frame is finished.
  virtual void PauseMovie() = 0;
  // Goes on only with a movie PauseMovie held.
  virtual void ResumeMovie() = 0;
  // The current frame into a 1024 x 600 picture, at its place on the picture.
  virtual void CopyMovieFrame(CBuffer* picture) = 0;
  // The picture around the movie painted again, as a repaint does: the
  // question's backdrop leaves it black.
  virtual void PaintAroundMovie() = 0;
};
