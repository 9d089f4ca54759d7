/*
 * Paints the stored image on each repaint, and turns a left press followed by enough movement into
 * one drag request per press.
 */
#include "ui/TImage.h"

#include <QApplication>
#include <QMouseEvent>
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
  // A 32x32 picture in a 100x60 control becomes 60x60, leaving the right 40 columns unpainted.
  const QSize shown = picture_.size().scaled(size(), Qt::KeepAspectRatio);
  painter.drawImage(QRect(QPoint(0, 0), shown), picture_);
}

void TImage::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
  pressedAt_ = event->position().toPoint();
  QWidget::mousePressEvent(event);
}

void TImage::mouseMoveEvent(QMouseEvent* event) {
  if (!pressed_ || !(event->buttons() & Qt::LeftButton)) return;
  if ((event->position().toPoint() - pressedAt_).manhattanLength() < QApplication::startDragDistance()) return;
  // Disarmed before the signal, so moves arriving while a handler runs cannot ask again.
  pressed_ = false;
  emit DragRequested();
}
