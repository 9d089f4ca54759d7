#pragma once
#include <QWidget>

namespace tolvane {

// A short message that screen readers speak as it comes, without taking the
// focus from where the user is: a notification on the accessibility bus,
// shown afresh for each message. It draws nothing and takes no input, so
// the window looks and behaves as before.
class SpokenNotice : public QWidget {
  Q_OBJECT

 public:
  explicit SpokenNotice(QWidget* parent);

  void Say(const QString& text);
  const QString& Text() const { return text_; }

 private:
  QString text_;
};

}  // namespace tolvane
