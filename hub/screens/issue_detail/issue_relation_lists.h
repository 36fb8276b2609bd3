#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"

namespace tessarel {
class LineItem;
}

// The issue page's lists of related issues: the dependencies section with its picker, and the sub-issue list the
// task body places. Rows open their issue. Main loop only.
namespace cadix {

// `SubIssueRow`: the item's name (or "Unnamed") and its status badge; a tap opens it. Named "sub_issue_row_" + id.
class SubIssueRow : public Gtk::Box {
 public:
  SubIssueRow(std::shared_ptr<tessarel::LineItem> item, std::string projectId);
};

// `SubIssuesBox`: one row per child in order, or "No sub-tasks yet" ("sub_issues_empty").
class SubIssuesBox : public Gtk::Box {
 public:
  SubIssuesBox(const std::vector<std::shared_ptr<tessarel::LineItem>>& items, const std::string& projectId);
};

// "Dependencies", the count when there are some ("dependencies_count"), the "Dependency" button ("add_dependency"),
// then the rows ("dependency_row_" + id, their remove button "dependency_remove_" + id) or "No dependencies"
// ("dependencies_empty"). The section draws what it is given; the owner asks for candidates and sends the writes.
class DependenciesSection : public Gtk::Box {
 public:
  struct Actions {
    std::function<void()> add;
    std::function<void(std::string dependencyId)> remove;
  };
  DependenciesSection(const std::vector<std::shared_ptr<tessarel::LineItem>>& dependencies, std::string projectId,
                      Actions actions);
};

// `_DependencyPickerDialog`: "Add dependency" over the window ("dependency_picker"), 400 by 360: the candidates
// ("dep_candidate_" + id: name or "Unnamed", under it the type or "TASK", then the status badge) or "No other tasks
// available." ("dependency_picker_empty"), and "Cancel" ("dependency_picker_cancel"). Completes with the chosen
// issue, or none on Cancel or a dismissal.
[[nodiscard]] tessarel::platform::Future<std::optional<std::shared_ptr<tessarel::LineItem>>> showDependencyPicker(
    Gtk::Widget& context, std::vector<std::shared_ptr<tessarel::LineItem>> candidates);

}  // namespace cadix
