#pragma once

#include <gtkmm/box.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/screens/assessments/assessment_chat_intent.h"
#include "app/screens/assessments/assessment_detail_screen.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class Assessment;

// Builds the tender workspace for a fetched tender assessment (the route table's, until that workspace exists).
using TenderWorkspaceBuilder = std::function<Gtk::Widget*(std::shared_ptr<Assessment> assessment, bool isSnapshot,
                                                          std::optional<AssessmentChatIntent> chatIntent)>;

// The page of "/assessments/:id" when only the id is known: it watches assessmentByIdProvider(id) and shows, in its
// own place (nothing is pushed), a spinner while the first fetch runs ("assessment_route_progress"); "Assessment not
// found." for an empty answer; "Could not open this assessment." with "Retry" ("assessment_route_retry", which
// fetches again while the error stays on screen) for a failure; and once fetched the tender workspace for
// "TENDERASSESSMENT" or AssessmentDetailScreen for every other category, given `isSnapshot`, `chatIntent` and
// `materialList`. A
// workspace shown for the id stays when the record is fetched again. The loading and error pages have a back
// button ("assessment_route_back", tooltip "Back") that pops, or goes to "/dashboard" when there is nothing to pop.
// Leaving the page (being destroyed or taken off its parent) ends the watch, so the fetched record goes. Named
// "assessment_route_resolver". Main loop only; `container` outlives the page.
class AssessmentRouteResolver : public Gtk::Box {
 public:
  enum class Shown { progress, notFound, error, workspace, tenderWorkspace };

  AssessmentRouteResolver(platform::ProviderContainer& container, std::string id, bool isSnapshot,
                          std::optional<AssessmentChatIntent> chatIntent, TenderWorkspaceBuilder tenderWorkspace,
                          MaterialListPageMaker materialList);

  [[nodiscard]] Shown shown() const { return shown_; }

 protected:
  // Taken off the router's view, the page stops watching and lets its workspace go: the toolkit may keep the widget
  // itself a little longer.
  void on_parent_changed(Gtk::Widget* previousParent) override;

 private:
  void showProgress();
  void showError(const std::string& message, bool retry);
  void showWorkspace(const std::shared_ptr<Assessment>& assessment);
  // The page with the back bar above `body`.
  void showScaffold(Gtk::Widget& body);
  void clear();

  platform::ProviderContainer& container_;
  std::string id_;
  bool isSnapshot_;
  std::optional<AssessmentChatIntent> chatIntent_;
  TenderWorkspaceBuilder tenderWorkspace_;
  MaterialListPageMaker materialList_;
  std::optional<Shown> built_;
  Shown shown_ = Shown::progress;
  // The outcome already logged: a settled state is logged once, not on every notification that carries it.
  std::exception_ptr loggedError_;
  bool loggedNotFound_ = false;
};

}  // namespace tessarel
