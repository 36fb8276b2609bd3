#pragma once

#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/progressbar.h>

#include <functional>
#include <memory>

namespace tessarel {
class Assessment;
}

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

class SiteLocationSearch;

// The content of the site location sheet: the address search as the user types and the rows to pick from. The
// search and the store are the project's SiteLocationSearch, which the sheet binds; the sheet closes through `close`
// once a location is stored. Named
// "site_location_sheet"; the field "site_location_query", each row "site_location_row_" + address id. Main loop only.
class SiteLocationSheet : public Gtk::Box {
 public:
  SiteLocationSheet(tessarel::platform::ProviderContainer& container, std::shared_ptr<tessarel::Assessment> project,
                    std::function<void()> close);
  ~SiteLocationSheet() override;

  [[nodiscard]] SiteLocationSearch& search() { return *search_; }

 private:
  void showState();

  // The project's, in the container; it outlives the sheet.
  SiteLocationSearch* search_ = nullptr;
  std::function<void()> close_;
  Gtk::Entry query_;
  Gtk::Box results_{Gtk::ORIENTATION_VERTICAL};
  Gtk::ProgressBar saving_;
};

// Opens the sheet over the nearest overlay above `context`; dismissing it stores nothing. Main loop only.
void showSiteLocationSheet(Gtk::Widget& context, tessarel::platform::ProviderContainer& container,
                           std::shared_ptr<tessarel::Assessment> project);

}  // namespace cadix
