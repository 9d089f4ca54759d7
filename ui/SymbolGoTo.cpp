#include "ui/SymbolGoTo.h"

#include <QApplication>
#include <QKeyEvent>

#include "search/CodeQuery.h"
#include "ui/TCategoryButtons.h"

namespace tolvane {
namespace {

constexpr int kMaxTyped = 8;  // "U+" and six digits

bool IsHexDigit(QChar c) { return c.isDigit() || (c.toUpper() >= 'A' && c.toUpper() <= 'F'); }

// Whether `c` may follow what has been typed so far: "U" only first, "+"
// only right after it, digits anywhere.
bool MayFollow(const QString& typed, QChar c) {
  if (typed.size() >= kMaxTyped) return false;
  if (c == 'u' || c == 'U') return typed.isEmpty();
  if (c == '+') return typed.compare("U", Qt::CaseInsensitive) == 0;
  return IsHexDigit(c);
}

}  // namespace

SymbolGoTo::SymbolGoTo(TCategoryButtons* palette) : QObject(palette), palette_(palette) {
  pause_.setSingleShot(true);
  // The pause people know from typing ahead in lists.
  pause_.setInterval(QApplication::keyboardInputInterval());
  connect(&pause_, &QTimer::timeout, this, &SymbolGoTo::GoTo);
  palette->installEventFilter(this);
}

bool SymbolGoTo::eventFilter(QObject* watched, QEvent* event) {
  if (watched == palette_ && event->type() == QEvent::KeyPress)
    return Type(*static_cast<QKeyEvent*>(event));
  if (watched == palette_ && event->type() == QEvent::FocusOut) {
    pause_.stop();
    typed_.clear();
  }
  return false;
}

bool SymbolGoTo::Type(const QKeyEvent& key) {
  // Keypad plus, minus and star fold categories; Ctrl and Alt make shortcuts.
  if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  const bool keypadDigit = key.text().size() == 1 && key.text().front().isDigit();
  if ((key.modifiers() & Qt::KeypadModifier) && !keypadDigit) return false;
  if (!typed_.isEmpty() && key.key() == Qt::Key_Backspace) {
    typed_.chop(1);
  } else if (!typed_.isEmpty() && key.key() == Qt::Key_Escape) {
    typed_.clear();
    pause_.stop();
    return true;
  } else if (key.text().size() == 1 && MayFollow(typed_, key.text().front())) {
    typed_ += key.text();
  } else {
    return false;
  }
  pause_.start();
  return true;
}

void SymbolGoTo::GoTo() {
  const std::optional<char32_t> code = CharacterNamedBy(std::exchange(typed_, QString()).toStdString());
  if (!code) return;
  if (TButtonItem* item = palette_->ItemWithCaption(QString::fromUcs4(&*code, 1))) palette_->ChooseItem(item);
}

}  // namespace tolvane
