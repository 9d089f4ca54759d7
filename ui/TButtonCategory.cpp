/*
 * Appends a button with its back pointer and index set, then marks the owning palette's layout
 * stale.
 */
#include "ui/TButtonCategory.h"

#include "ui/TCategoryButtons.h"

TButtonItem* TButtonCategory::AddItem(const QString& caption) {
  auto item = std::make_unique<TButtonItem>();
  item->Caption = caption;
  item->Category = this;
  item->Index = int(Items.size());
  Items.push_back(std::move(item));
  if (Owner) Owner->InvalidateLayout();
  return Items.back().get();
}
