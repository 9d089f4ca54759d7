#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QApplication;
class QMessageBox;
class QWidget;

// The visual styles the program carries in its resources: one style sheet per
// style, under :/styles/<name>.qss.

// Makes the program's style sheets readable. The style functions below do it
// themselves.
// Safe to call any number of times.
void RegisterProgramResources();

// Names of the carried styles, sorted.
QStringList AvailableStyles();

// Shows the error box modally; replaceable so that callers can inspect it.
using StyleErrorPresenter = std::function<void(QMessageBox&)>;

// Switches the whole application to the carried style `name`, matched without
// regard to case, drawn over Fusion so every control looks the same on every
// desktop. When no style has that name, shows an error box with one Close
// button, keeps the current look and returns false.
bool TrySetStyle(QApplication& app, const QString& name, QWidget* dialogParent = nullptr);
bool TrySetStyle(QApplication& app, const QString& name, QWidget* dialogParent,
                 const StyleErrorPresenter& presentError);
