#pragma once

#include <gtkmm/eventbox.h>

#include <functional>
#include <memory>

namespace Gtk {
class Menu;
}

namespace tessarel {

class DateTime;
class Report;

// What a card's taps and menu items ask of the hub, which runs them (the writes through its controller, so a card
// built again finds them running); an empty function is never offered.
struct ReportCardActions {
  std::function<void(std::shared_ptr<Report>)> open;
  std::function<void(std::shared_ptr<Report>)> copyId;
  std::function<void(std::shared_ptr<Report>)> edit;
  std::function<void(std::shared_ptr<Report>)> archive;
  std::function<void(std::shared_ptr<Report>)> remove;
  // The assessment's Reports tab form: "Report #<id>" as the subtitle and an "Edit report" button
  // ("report_edit_<id>") that opens the report, in place of the menu.
  bool assessmentTab = false;
};

// One report of the hub's list: a row ("report_card_<id>") or a tile ("report_grid_<id>") with the accent bar, the
// display title, the subtitle, the relative date of the last update against `now`, the type and status pills and
// the menu ("report_menu_<id>": the id, then "Edit", "Archive" and "Delete" when `canManage`, not offered while
// `busy`: an archive or delete of the report runs). Tapping it opens the report. Drawn in the theme applied when it
// is made; main loop only.
class ReportCard : public Gtk::EventBox {
 public:
  ReportCard(std::shared_ptr<Report> report, bool isTile, bool canManage, const DateTime& now,
             ReportCardActions actions, bool busy = false);
  ~ReportCard() override;

  // The menu as it would open, for the hub's tests.
  [[nodiscard]] Gtk::Menu& menu() { return *menu_; }

 private:
  void buildMenu(bool canManage, bool busy);

  std::shared_ptr<Report> report_;
  ReportCardActions actions_;
  std::unique_ptr<Gtk::Menu> menu_;
};

}  // namespace tessarel
