#pragma once

#include <gtkmm/box.h>

#include <string>

#include "hub/models/cadix_scope.h"

namespace cadix {

// The page of the project and finance tabs until their section views arrive: the section's frame around the name
// of the view it will show, or, for a portfolio section without a view, the frame that asks to open a project.
// It reads the scope from the route and again after every move of its module shell, as the tab's page stays while
// its section changes. Named "ProjectTab" or "FinanceTab". Main loop only.
class CadixSectionStandIn : public Gtk::Box {
 public:
  explicit CadixSectionStandIn(std::string tabName);

  [[nodiscard]] const std::string& shownView() const { return shownView_; }

 protected:
  void on_map() override;

 private:
  void reread();
  void show(const CadixScope& scope);

  std::string shownView_;
  std::string shownKey_;
  bool listening_ = false;
};

}  // namespace cadix
