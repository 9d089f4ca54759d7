#pragma once
#include <QString>

#include <memory>
#include <vector>

class TCategoryButtons;
struct TButtonCategory;

// One symbol button of the palette: plain data, painted by its palette.
struct TButtonItem {
  QString Caption;
  TButtonCategory* Category = nullptr;
  int Index = 0;  // position within its category
};

// A band of buttons with a caption. The palette owns its categories and each
// category owns its buttons; none of them is a widget.
struct TButtonCategory {
  QString Caption;
  bool Collapsed = false;  // change it through TCategoryButtons::SetCollapsed
  std::vector<std::unique_ptr<TButtonItem>> Items;
  int Index = 0;  // position within the palette
  TCategoryButtons* Owner = nullptr;

  // Appends a button after the last one and tells the palette its layout is stale.
  TButtonItem* AddItem(const QString& caption);
};
