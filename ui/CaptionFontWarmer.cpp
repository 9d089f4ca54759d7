#include "ui/CaptionFontWarmer.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QPainter>

#include "ui/TCategoryButtons.h"

namespace tolvane {

CaptionFontWarmer::CaptionFontWarmer(TCategoryButtons* palette) : QObject(palette), palette_(palette) {
  setObjectName("CaptionFontWarmer");
  idle_.setInterval(0);  // fires whenever the event loop is idle
  connect(&idle_, &QTimer::timeout, this, &CaptionFontWarmer::WarmSlice);
  remaining_ = palette->CategoryCount();
  viewport_ = palette->viewport();
  viewport_->installEventFilter(this);
}

void CaptionFontWarmer::Stop() {
  idle_.stop();
  remaining_ = 0;
}

bool CaptionFontWarmer::eventFilter(QObject* watched, QEvent* event) {
  // Compared with the viewport kept at the start, not asked of the palette:
  // a window closed before its first paint sends the viewport events while
  // the palette is already half destroyed.
  if (watched != viewport_ || event->type() != QEvent::Paint) return false;
  // The timer's first slice runs once this paint is done.
  viewport_->removeEventFilter(this);
  Start();
  return false;
}

void CaptionFontWarmer::Start() {
  remaining_ = palette_->CategoryCount();
  if (remaining_ == 0) return;
  const TButtonCategory* top = palette_->CategoryAt(QPoint(0, 0));
  first_ = top ? top->Index : 0;
  next_ = 0;
  nextItem_ = -1;
  // The same kind of surface the window paints on, so the same glyph caches fill.
  scratch_ = QImage(QSize(2, 2) * palette_->font().pixelSize(), QImage::Format_RGB32);
  idle_.start();
}

// A caption at a time, so that a slice ends at most one caption after its
// time is up: one caption that loads a font takes a few milliseconds.
void CaptionFontWarmer::WarmSlice() {
  QElapsedTimer slice;
  slice.start();
  QPainter painter(&scratch_);
  painter.setFont(palette_->font());
  const QPoint baseline(0, palette_->font().pixelSize());
  while (remaining_ > 0 && slice.nsecsElapsed() < kSliceMilliseconds * 1000000LL) {
    const TButtonCategory* category = palette_->Category((first_ + next_) % palette_->CategoryCount());
    painter.drawText(baseline, nextItem_ < 0 ? category->Caption : category->Items[std::size_t(nextItem_)]->Caption);
    if (++nextItem_ == int(category->Items.size())) {
      nextItem_ = -1;
      ++next_;
      --remaining_;
    }
  }
  if (remaining_ == 0) idle_.stop();
}

}  // namespace tolvane
