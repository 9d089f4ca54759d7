#pragma once
#include <QObject>
#include <QString>
#include <QTimer>

class QKeyEvent;
class TCategoryButtons;

namespace tolvane {

// Going to a symbol by typing its code on the focused palette: hexadecimal
// digits, optionally after "U+". After a short pause without typing the
// palette chooses that symbol, as a click on its button would; a code the
// palette does not hold changes nothing. Backspace takes back the last
// character typed, Escape forgets what was typed. Every other key reaches
// the palette untouched.
class SymbolGoTo : public QObject {
  Q_OBJECT

 public:
  explicit SymbolGoTo(TCategoryButtons* palette);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool Type(const QKeyEvent& key);
  void GoTo();

  TCategoryButtons* palette_;
  QString typed_;
  QTimer pause_;
};

}  // namespace tolvane
