#pragma once

#include <gtkmm/box.h>

#include <string>

#include "shared/src/theme/box_decoration.h"

namespace tessarel {

class DecoratedBox;

// One row of a location group's card in the image panel's recycled list: the card's header, or one row of its tiles.
// The card is painted across the group's rows, each row the slice of it within its own height, so the rows of a
// group read as one card; the last row leaves `gap` below the card before the next group. Main loop only.
class ImageGroupCardRow : public Gtk::Box {
 public:
  ImageGroupCardRow();

  // The group the row shows now, and where the row sits in its card.
  void place(std::string group, bool first, bool last, int gap);
  void setCard(BoxDecoration card);
  // The header's own decoration: the header row's, none on a tile row.
  void setHead(DecoratedBox* head) { head_ = head; }
  [[nodiscard]] DecoratedBox* head() const { return head_; }
  [[nodiscard]] const std::string& group() const { return group_; }
  [[nodiscard]] const BoxDecoration& decoration() const { return card_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  std::string group_;
  BoxDecoration card_;
  DecoratedBox* head_ = nullptr;
  bool first_ = true;
  bool last_ = true;
  int gap_ = 0;
};

}  // namespace tessarel
