#pragma once

#include <gtkmm/box.h>

#include <optional>
#include <string>
#include <string_view>

#include "hub/models/cadix_scope.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

// The finance module's tab: the view of the section its location names. The overview, order pool, reports and
// back-cost views are built here; the other sections show their frame around the pending card until their views
// arrive. It reads the scope when mapped and again at each reread(), which its module shell calls after every move,
// as the tab's page stays while its section changes. An id without a view is a programming error: it is reported
// through the soft assertion and the overview is shown. Named "FinanceTab". Main loop only.
class FinanceTab : public Gtk::Box {
 public:
  explicit FinanceTab(tessarel::platform::ProviderContainer& container);

  void reread();
  // The view shown for `scope`, rebuilt only when its section changed.
  void show(const CadixScope& scope);

  [[nodiscard]] const std::string& shownView() const { return shownView_; }

 protected:
  void on_map() override;

 private:
  tessarel::platform::ProviderContainer& container_;
  std::string shownView_;
  std::string shownSection_;
};

}  // namespace cadix
