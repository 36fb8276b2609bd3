#pragma once

#include <gtkmm/box.h>

#include <string>

#include "hub/features/project_hub/project_tab_chat.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

struct CadixScope;
class PortfolioOverviewView;
class ProjectOverviewView;

// The page of the project branch: the portfolio without a project, else one numbered section of the project, as
// the router's location says on every build (the tab keeps no section of its own, so a deep link or Back shows the
// right one at once). While it is on show in a window at least 768 wide, the one chat panel shows the open project.
// The module shell calls locationChanged() after each of its moves, as one tab page stays across "/projects" and
// "/projects/-/<section>". Named "ProjectTab"; the section's view inside it by its view's name ("FlowView",
// "PortfolioOverviewView", …). Main loop only; `container` outlives the tab.
class ProjectTab : public Gtk::Box {
 public:
  explicit ProjectTab(tessarel::platform::ProviderContainer& container);

  void locationChanged();

  // "ProjectOverviewView", "FlowView", … of the section shown; "CadixViewPending" for a portfolio section.
  [[nodiscard]] const std::string& shownView() const { return shownView_; }
  [[nodiscard]] ProjectTabChat& chat() { return chat_; }

 protected:
  void on_map() override;
  void on_unmap() override;
  void on_parent_changed(Gtk::Widget* previousParent) override;
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  // Reads the scope, keeps the adapter, schedules the chat sync after the frame and shows the scope's section when
  // it is another than the one shown.
  void build();
  void showSection(const CadixScope& scope);
  [[nodiscard]] bool narrowWindow() const;

  tessarel::platform::ProviderContainer& container_;
  ProjectTabChat chat_;
  std::string shownView_;
  std::string shownKey_;
  // The portfolio's overview while it is shown, told of a change of "who".
  PortfolioOverviewView* portfolio_ = nullptr;
  ProjectOverviewView* overview_ = nullptr;
  bool narrow_ = false;
  bool left_ = false;
  tessarel::platform::CancellationScope scope_;
  tessarel::platform::CoalescedLater buildLater_{scope_, [this] { build(); }};
};

}  // namespace cadix
