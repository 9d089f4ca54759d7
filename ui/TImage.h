#pragma once
#include <QImage>
#include <QPoint>
#include <QWidget>

// Shows a picture from the control's top-left corner, scaled to the control
// with its aspect ratio kept and without smoothing, so an enlarged icon keeps
// its hard pixel edges. Pressing on it and moving the mouse by the platform's
// drag distance asks for a drag of the picture.
class TImage : public QWidget {
  Q_OBJECT
 public:
  explicit TImage(QWidget* parent = nullptr);

  const QImage& Picture() const { return picture_; }
  void SetPicture(const QImage& picture);

 signals:
  void DragRequested();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  QImage picture_;
  QPoint pressedAt_;
  bool pressed_ = false;
};
