#pragma once
#include <QImage>
#include <QObject>
#include <QTimer>

class TCategoryButtons;

namespace tolvane {

// The first time Qt draws a character its font lacks, it looks for a fallback
// font and loads it, and it rasterises each new glyph once: tens of
// milliseconds for some blocks, paid inside a key press or a page of the
// palette. This draws every caption of the palette once, off screen, in
// slices of a few milliseconds while the event loop has nothing else to do,
// beginning after the palette's first paint and with the categories from the
// visible one on. It runs on the GUI thread because Qt keeps its font engines
// per thread: warming them on another thread would not help this one.
class CaptionFontWarmer : public QObject {
  Q_OBJECT

 public:
  static constexpr int kSliceMilliseconds = 4;

  explicit CaptionFontWarmer(TCategoryButtons* palette);

  bool Done() const { return remaining_ == 0; }
  // Stops for good; what is warmed stays warm.
  void Stop();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Start();
  void WarmSlice();

  TCategoryButtons* palette_;
  QObject* viewport_ = nullptr;  // the palette's viewport, whose first paint starts the warming
  QTimer idle_;
  QImage scratch_;
  int first_ = 0;      // the category warmed first
  int next_ = 0;       // categories warmed so far, counted from `first_`
  int nextItem_ = -1;  // in the category at `next_`: -1 its caption, else a button's
  int remaining_ = 0;  // categories left
};

}  // namespace tolvane
