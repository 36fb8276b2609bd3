#pragma once

#include <glib-object.h>
#include <gtkmm/box.h>

#include <memory>

namespace tessarel {

class SplitView;
class SplitViewController;

// The Details page's split ("responsive_assessment_layout"): the main content alone while there is no right panel,
// else the main content and the panel side by side in a SplitView under `splitController`. The main content is held
// for the layout's life and moves between the two forms without being rebuilt; a panel given replaces the one
// before. Main loop only.
class ResponsiveAssessmentLayout : public Gtk::Box {
 public:
  ResponsiveAssessmentLayout(Gtk::Widget& mainContent, std::shared_ptr<SplitViewController> splitController);
  ~ResponsiveAssessmentLayout() override;

  // `panel` is managed, or null for none.
  void setRightPanel(Gtk::Widget* panel);
  [[nodiscard]] Gtk::Widget* rightPanel() const { return panel_; }
  // The split while a panel is shown, else null.
  [[nodiscard]] SplitView* split() const { return split_; }

 private:
  void releaseSplit();

  Gtk::Widget& mainContent_;
  GObject* held_ = nullptr;
  std::shared_ptr<SplitViewController> splitController_;
  Gtk::Widget* panel_ = nullptr;
  SplitView* split_ = nullptr;
};

}  // namespace tessarel
