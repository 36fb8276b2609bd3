#pragma once

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "hub/screens/issue_detail/issue_detail_rules.h"
#include "platform/async/cancellation_scope.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

class IssueDetailBody;
class SprintOverviewTab;

// The tabbed page of an issue with children around its `overview` (the body or a sprint's overview), which the page
// keeps. Given by the module's routes: the project tabs it holds live above this folder.
using ScopedPageBuilder = std::function<Gtk::Widget*(tessarel::platform::ProviderContainer& container,
                                                     std::shared_ptr<tessarel::LineItem> issue,
                                                     const std::string& projectId, Gtk::Widget& overview)>;

// `IssueDetailScreen`: the page behind "/projects/:projectId/issues/:issueId", outside the module's shell. It watches
// the issue's detail state: a progress without a bar while it first loads ("issue_detail_loading"); "Issue", the
// error ("issue_detail_error_text") and "Retry" ("issue_detail_retry") when that fails; "Issue not found"
// ("issue_detail_not_found") for an empty answer; else the issue, whose last value stays while it loads again. An
// issue with children shows the page `scopedPage` builds around its overview (the sprint overview for a sprint, else
// the detail body), with Refresh ("refresh_scoped_" + id) in the bar; a childless sprint its overview in the frame
// "sprint_leaf_scaffold", with Refresh ("refresh_sprint_leaf_" + id). Both refreshes fetch the issue and the project's
// issues together. The bar has Back ("issue_detail_back") and the title ("issue_detail_title"). The page is an overlay,
// so that its pickers, dialogs and messages open over it wherever the route shows it. Main loop only; `container`
// outlives this.
class IssueDetailScreen : public Gtk::Overlay {
 public:
  IssueDetailScreen(tessarel::platform::ProviderContainer& container, std::string projectId, std::string issueId,
                    ScopedPageBuilder scopedPage = {});
  ~IssueDetailScreen() override;

  [[nodiscard]] IssueDetailBody* body() { return body_; }

 private:
  void showMessage(const std::string& title, Gtk::Widget& content);
  void showIssue(const std::shared_ptr<tessarel::LineItem>& issue);
  void clearContent();

  tessarel::platform::ProviderContainer& container_;
  std::string projectId_;
  std::string issueId_;
  Gtk::Box page_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box bar_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Label title_;
  Gtk::Box content_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box barEnd_{Gtk::ORIENTATION_HORIZONTAL, 0};
  IssueDetailBody* body_ = nullptr;
  SprintOverviewTab* sprint_ = nullptr;
  ScopedPageBuilder scopedPage_;
  std::optional<IssuePageKind> kind_;
  tessarel::platform::CancellationScope scope_;
};

}  // namespace cadix
