#include "ui/TImage.h"

#include <QPainter>

TImage::TImage(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TImage::SetPicture(const QImage& picture) {
  picture_ = picture;
  update();
}

void TImage::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  const QSize shown = picture_.size().scaled(size(), Qt::KeepAspectRatio);
  painter.drawImage(QRect(QPoint(0, 0), shown), picture_);
}
