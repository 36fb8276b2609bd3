#pragma once

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>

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

// `IssueDetailScreen`: the page behind "/projects/:projectId/issues/:issueId", outside the module's shell. It watches
// the issue's detail state: a progress without a bar while it first loads ("issue_detail_loading"); "Issue", the
// error ("issue_detail_error_text") and "Retry" ("issue_detail_retry") when that fails; "Issue not found"
// ("issue_detail_not_found") for an empty answer; else the issue, whose last value stays while it loads again. An
// issue with children and a childless sprint show the detail body inside their own frames
// ("scoped_tabbed_detail_view", "sprint_leaf_scaffold") until those views exist. The bar has Back
// ("issue_detail_back") and the title ("issue_detail_title"). The page is an overlay, so that its pickers, dialogs and
// messages open over it wherever the route shows it. Main loop only; `container` outlives this.
class IssueDetailScreen : public Gtk::Overlay {
 public:
  IssueDetailScreen(tessarel::platform::ProviderContainer& container, std::string projectId, std::string issueId);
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
  IssueDetailBody* body_ = nullptr;
  std::optional<IssuePageKind> kind_;
  tessarel::platform::CancellationScope scope_;
};

}  // namespace cadix
