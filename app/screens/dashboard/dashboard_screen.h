#pragma once

#include <gtkmm/box.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"

namespace Gtk {
class ComboBoxText;
class Entry;
class Menu;
class MenuItem;
class Overlay;
class ToggleButton;
class Button;
class Label;
}  // namespace Gtk

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class AssessmentCreationController;
class DashboardController;
class DashboardSearchIndex;
class FloatingNewButton;
class Assessment;
struct ThemeData;

// The signed-in user's start page at "/dashboard" ("DashboardScreen"): the four summary cards, the calibration card,
// the My Assessments / Team tabs, the filter row (below 1024 a search bar with "Filters" and its sheet), the cards
// grid or list with its pagination row, and below 1024 the floating New menu. Publishes "Refresh" and "New" into
// the shell's header while "/dashboard" is shown, and runs the What's New check once. Binds the container's
// DashboardController, the New menu's AssessmentCreationController and the providers; provider changes and width
// classes of one turn rebuild once, at a later turn. Main loop only;
// `container` outlives the screen. `assetsDir` is where the changelog lies, the bundle's by default.
class DashboardScreen : public Gtk::Box {
 public:
  explicit DashboardScreen(platform::ProviderContainer& container, std::string assetsDir = {});
  ~DashboardScreen() override;

  [[nodiscard]] DashboardController& controller() { return *controller_; }
  [[nodiscard]] int gridColumns() const { return columns_; }
  [[nodiscard]] std::size_t rebuildCount() const { return rebuilds_; }
  // The New menu, which floats outside the screen's tree.
  [[nodiscard]] Gtk::Menu& newMenu() { return *newMenu_; }
  // Where the floating plus is turning to, in degrees: 45 while its menu is open, else 0.
  [[nodiscard]] double floatingPlusTarget() const;

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  struct Layout {
    int widthClass = -1;  // 0 mobile, 1 tablet, 2 desktop, 3 with the sidebar
    int columns = 1;
    bool operator==(const Layout&) const = default;
  };

  [[nodiscard]] Layout layoutNow() const;
  void rebuild();
  void buildFilterRow();
  void buildStats();
  void buildVersionLine();
  void buildCalibrationCard();
  void buildTabs();
  void buildList();
  [[nodiscard]] Gtk::Widget* firstAssessmentEmptyState(const ThemeData& theme);
  void buildPagination(int page, int totalPages, bool team);
  void syncFilterRow();
  void publishPageActions();
  void openNewMenu(Gtk::Widget& anchor);
  void pressNewAssessment();
  void openFilterSheet();
  void deleteAssessment(std::shared_ptr<Assessment> assessment);
  void runChangelogCheck();

  platform::ProviderContainer& container_;
  std::string assetsDir_;
  DashboardController* controller_ = nullptr;
  AssessmentCreationController* creation_ = nullptr;
  std::unique_ptr<Gtk::Menu> newMenu_;
  Gtk::MenuItem* newAssessmentItem_ = nullptr;
  Gtk::Overlay* overlay_ = nullptr;
  Gtk::Box* column_ = nullptr;
  Gtk::Box* stats_ = nullptr;
  Gtk::Box* calibration_ = nullptr;
  Gtk::Label* version_ = nullptr;
  Gtk::Box* tabs_ = nullptr;
  Gtk::Box* filterRow_ = nullptr;
  Gtk::Entry* search_ = nullptr;
  Gtk::ComboBoxText* typeFilter_ = nullptr;
  Gtk::ComboBoxText* statusFilter_ = nullptr;
  Gtk::ToggleButton* viewToggle_ = nullptr;
  Gtk::Button* filtersButton_ = nullptr;
  Gtk::Box* list_ = nullptr;
  Gtk::Box* pagination_ = nullptr;
  FloatingNewButton* fab_ = nullptr;
  // The My Assessments list the search index was built from.
  std::vector<std::shared_ptr<Assessment>> indexedFrom_;
  std::unique_ptr<DashboardSearchIndex> index_;
  // The New anchors in the shell's header follow the creation's busy state.
  sigc::signal<void(bool)> busyChanged_;
  Layout layout_;
  int columns_ = 1;
  std::size_t rebuilds_ = 0;
  bool syncing_ = false;
  bool themeFollowed_ = false;
  platform::CancellationScope scope_;
  platform::CoalescedLater rebuildLater_{scope_, [this] { rebuild(); }};
  platform::CoalescedLater headerLater_{scope_, [this] {
                                          buildStats();
                                          buildCalibrationCard();
                                        }};
};

}  // namespace tessarel
