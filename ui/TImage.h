#pragma once
#include <QImage>
#include <QWidget>

// Shows a picture from the control's top-left corner, scaled to the control
// with its aspect ratio kept and without smoothing, so an enlarged icon keeps
// its hard pixel edges.
class TImage : public QWidget {
  Q_OBJECT
 public:
  explicit TImage(QWidget* parent = nullptr);

  const QImage& Picture() const { return picture_; }
  void SetPicture(const QImage& picture);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
};
