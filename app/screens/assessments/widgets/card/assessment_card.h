#pragma once

#include <gtkmm/eventbox.h>

#include <functional>
#include <memory>
#include <optional>

#include "app/services/providers/dashboard_providers.h"
#include "platform/async/cancellation_scope.h"
#include "platform/state/ref.h"

namespace Gtk {
class Menu;
}

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class Assessment;
class AssessmentCardController;
class ProgressDialog;

struct AssessmentCardOptions {
  // After the user confirmed the deletion; the owner deletes it.
  std::function<void(std::shared_ptr<Assessment>)> onDelete;
  // None: the row below the mobile width, the card otherwise.
  std::optional<AssessmentsViewMode> viewMode;
};

// One assessment of the dashboard's lists: a card ("assessment_grid_<id>") or a row ("assessment_card_<id>") with
// the type stripe, the name, the updated date, the owner, the description, the type and status pills and the
// actions menu ("assessment_menu_<id>": the id for everyone, "Edit", "Duplicate", "Archive" and "Delete" for an
// owner or admin). A tap, or Return once Tab has reached it, opens the assessment. The card asks before an archive
// or a duplicate and hands them to the assessment's AssessmentCardController, which tells how they ended to whichever
// card of it is shown then; while one runs the menu offers no write and a duplicate shows its progress. It opens the
// edit dialog and leaves a confirmed delete to its owner. It lays itself out again when the window crosses the mobile
// or the 700 px width, and follows the theme. Main loop only; `container` outlives it.
class AssessmentCard : public Gtk::EventBox {
 public:
  static constexpr int kWideWidth = 700;

  AssessmentCard(platform::ProviderContainer& container, std::shared_ptr<Assessment> assessment,
                 AssessmentCardOptions options);
  ~AssessmentCard() override;

  // Opens the assessment, as a tap or Return does.
  void open();
  // The menu as it would open, for tests.
  [[nodiscard]] Gtk::Menu& menu() { return *menu_; }
  // The action of a menu value ("copy_id", "edit", "duplicate", "archive", "delete").
  void choose(const std::string& value);

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  struct Shape {
    bool grid = true;
    bool wide = true;
    bool operator==(const Shape&) const = default;
  };

  [[nodiscard]] Shape shapeNow() const;
  void build();
  void buildMenu(bool mayEdit);
  void archive();
  void confirmDelete();
  void duplicate();
  void showController();
  void syncMenu();

  platform::ProviderContainer& container_;
  platform::Ref ref_;
  std::shared_ptr<Assessment> assessment_;
  AssessmentCardOptions options_;
  std::optional<Shape> shape_;
  std::unique_ptr<Gtk::Menu> menu_;
  AssessmentCardController* controller_ = nullptr;
  // Shown while the controller duplicates.
  std::unique_ptr<ProgressDialog> progress_;
  Gtk::Widget* content_ = nullptr;
  bool rebuildDue_ = false;
  bool pressed_ = false;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
