#pragma once

#include <gtkmm/box.h>
#include <gtkmm/entry.h>

#include <map>
#include <memory>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

class ForecastMethodController;
class ProjectFinanceCard;

// Section 02 of the finance centre: one card per project of the module's list ("project_finance_" + the project id)
// with its cost types against the quote, the leak test chip, the margin engine with its forecast method control, and
// the contingency. The cards are kept while their project is listed, so a card's chosen method and typed figure
// survive a refresh of the list. Named "FinanceProjectsView". Main loop only; `container` outlives the view.
class FinanceProjectsView : public Gtk::Box {
 public:
  explicit FinanceProjectsView(tessarel::platform::ProviderContainer& container);
  ~FinanceProjectsView() override;

 private:
  void rebuild();

  tessarel::platform::ProviderContainer& container_;
  Gtk::Box* holder_ = nullptr;
  // By project id; packed into the holder, not managed, so that a rebuild can take them out and put them back.
  std::map<std::string, std::unique_ptr<ProjectFinanceCard>> cards_;
  tessarel::platform::CancellationScope scope_;
  tessarel::platform::CoalescedLater rebuildLater_{scope_, [this] { rebuild(); }};
};

// One project's card over its money state and forecast; a tap outside the engine opens the project. The margin
// engine's state lives here: its method controller (detached when the card goes, so a save still running shows
// nothing) and the manual figure's field. Named "project_finance_" + the project id.
class ProjectFinanceCard : public Gtk::Box {
 public:
  ProjectFinanceCard(tessarel::platform::ProviderContainer& container, std::string projectId, std::string title);
  ~ProjectFinanceCard() override;

 private:
  void rebuild();
  [[nodiscard]] Gtk::Widget* marginEngine();

  tessarel::platform::ProviderContainer& container_;
  std::string projectId_;
  std::string title_;
  ForecastMethodController* method_ = nullptr;
  Gtk::Entry manual_;
  tessarel::platform::CancellationScope scope_;
  tessarel::platform::CoalescedLater rebuildLater_{scope_, [this] { rebuild(); }};
};

}  // namespace cadix
