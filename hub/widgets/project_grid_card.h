#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "shared/src/theme/color.h"

namespace tessarel {
class Assessment;
namespace platform {
class ProviderContainer;
}
}  // namespace tessarel

namespace cadix {

// One of eight colours by a hash of the id's UTF-16 code units, the same on every run and machine.
[[nodiscard]] tessarel::Color projectColor(const std::string& id);

// The project's line items: all, those done ("SUCCEEDED", "APPROVED", "PUBLISHED") and those under way.
struct ProjectStats {
  int total = 0;
  int done = 0;
  int active = 0;

  [[nodiscard]] static ProjectStats from(const tessarel::Assessment& project);

  friend bool operator==(const ProjectStats&, const ProjectStats&) = default;
};

// A project of the register: a stripe in its colour, its name, how long since its update, its star, for those who
// manage it a menu to archive, unarchive or delete it, its description and its task progress. A tap anywhere but
// on its buttons opens the project. It keeps no state: every rebuild reads the record it is given, and the project
// list gives a new card when the record changes. Named "project_grid_" + id; its parts "project_grid_name",
// "project_grid_updated", "project_grid_description", "project_grid_progress", "project_grid_active",
// "project_grid_bar", the star "project_star_" + id and the menu "project_menu_" + id. Main loop only; `container`
// outlives the card.
class ProjectGridCard : public Gtk::Box {
 public:
  ProjectGridCard(tessarel::platform::ProviderContainer& container, std::shared_ptr<tessarel::Assessment> project);
  ~ProjectGridCard() override;

 private:
  void build();
  void toggleStar();
  void openMenu();
  void confirmAndDelete();

  tessarel::platform::ProviderContainer& container_;
  std::shared_ptr<tessarel::Assessment> project_;
  // Managed, inside the card's own managed rows, so that the toolkit's destruction of the card takes them too.
  Gtk::Button* star_ = nullptr;
  Gtk::Button* menu_ = nullptr;
  tessarel::platform::CancellationScope scope_;
};

}  // namespace cadix
