/*
 * Builds the lists of related issues and the dialog that picks a dependency. Sub-issue and
 * dependency rows share one path: relationRowContent lays out the name and badge, a tap target
 * wraps them, and fillRelationRows stacks the results with lines between. The sections draw their
 * constructor arguments once and keep no fields of their own, so changed data needs a new section.
 * Clicks leave through openIssuePage or the owner's callbacks, and the picker answers through a
 * future.
 */
#include "hub/screens/issue_detail/issue_relation_lists.h"

#include <gtkmm/button.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>

#include <utility>

#include "hub/screens/issue_detail/issue_detail_parts.h"
#include "hub/screens/issue_detail/issue_detail_rules.h"
#include "hub/widgets/issue_badges.h"
#include "shared/src/models/line_item.h"
#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

using Issue = std::shared_ptr<tessarel::LineItem>;
using Role = IssueText::Role;

// The least size of the scrolling list alone; the card's title, Cancel button, spacing and 20 px
// border come on top of it.
constexpr int kPickerWidth = 400;
constexpr int kPickerHeight = 360;

// Rows one under another with a 1 px line between neighbours.
void fillRelationRows(IssueListBox& box, const std::vector<Gtk::Widget*>& rows) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // The line goes before each row but the first, so three rows get two lines. Callers drop null
    // items before filling the vector, which keeps a skipped item from leaving a stray line.
    if (i > 0) box.pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL), false, false);
    box.pack_start(*rows[i], false, false);
  }
}

// Returns a managed, tinted box that the caller must pack. The name goes on the label inside, not
// on the box.
IssueListBox* emptyRelationBox(const std::string& text, const std::string& name) {
  auto* box = Gtk::make_managed<IssueListBox>(true);
  auto* label = Gtk::make_managed<IssueText>(text, Role::mutedItalic, name);
  label->set_margin_start(12);
  label->set_margin_top(10);
  label->set_margin_bottom(10);
  box->pack_start(*label, false, false);
  return box;
}

// Lays out one row's inside: an optional icon, the name, then the status badge. Dependencies pass
// "link" as the icon and sub-issues pass none.
Gtk::Box* relationRowContent(const tessarel::LineItem& item, const std::optional<std::string>& icon) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  if (icon) row->pack_start(*tessarel::makeMaterialIcon(*icon, 16), false, false);
  auto* name = Gtk::make_managed<IssueText>(relatedIssueName(item), Role::body);
  // The name stays on one line and is cut with an ellipsis. It takes the spare width, so a long
  // name shortens itself and the badge keeps its place at the end.
  name->set_line_wrap(false);
  name->set_ellipsize(Pango::ELLIPSIZE_END);
  row->pack_start(*name, true, true);
  row->pack_start(*Gtk::make_managed<StatusBadge>(item.status), false, false);
  return row;
}

}  // namespace

// The item is dereferenced at once and must not be null; SubIssuesBox filters its list before it
// makes rows.
SubIssueRow::SubIssueRow(Issue item, std::string projectId) : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 0) {
  const std::string id = item->id.value_or("");
  Gtk::Button* tap = makeIssueTapTarget(*relationRowContent(*item, std::nullopt), "sub_issue_row_" + id);
  // The handler keeps copies of the ids, not the item. It may hold the raw button pointer because
  // the handler belongs to that button's own signal; openIssuePage needs the widget to find the
  // navigator.
  tap->signal_clicked().connect([tap, projectId = std::move(projectId), id] { openIssuePage(*tap, projectId, id); });
  pack_start(*tap, true, true);
}

SubIssuesBox::SubIssuesBox(const std::vector<Issue>& items, const std::string& projectId)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  set_name("sub_issues_box");
  if (items.empty()) {
    pack_start(*emptyRelationBox("No sub-tasks yet", "sub_issues_empty"), false, false);
    return;
  }
  auto* box = Gtk::make_managed<IssueListBox>(false);
  // Rows are collected first and packed together, so that the separators follow the rows really
  // made and not the positions in `items`.
  std::vector<Gtk::Widget*> rows;
  for (const Issue& item : items) {
    if (item) rows.push_back(Gtk::make_managed<SubIssueRow>(item, projectId));
  }
  fillRelationRows(*box, rows);
  pack_start(*box, false, false);
}

// Draws the heading, then either the empty state or the rows. A click on add or remove only calls
// the owner's callback: no row changes here until the owner builds the section again.
DependenciesSection::DependenciesSection(const std::vector<Issue>& dependencies, std::string projectId, Actions actions)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8) {
  set_name("dependencies_section");
  auto* heading = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  heading->pack_start(*Gtk::make_managed<SectionLabel>("Dependencies", "dependencies_label"), false, false);
  // The count is left out for an empty list, so no "0" stands beside "No dependencies".
  if (!dependencies.empty()) {
    heading->pack_start(
        *Gtk::make_managed<IssueText>(std::to_string(dependencies.size()), Role::muted, "dependencies_count"), false,
        false);
  }
  Gtk::Button* add = makeIssueAddButton("Dependency", "add_dependency");
  // The callback is copied into the handler because `actions` ends with the constructor. It is
  // tested before the call, since calling an empty std::function throws.
  add->signal_clicked().connect([add = actions.add] {
    if (add) add();
  });
  heading->pack_end(*add, false, false);
  pack_start(*heading, false, false);
  // The early return comes after the heading is packed, so the add button is there for an empty
  // list too.
  if (dependencies.empty()) {
    pack_start(*emptyRelationBox("No dependencies", "dependencies_empty"), false, false);
    return;
  }
  auto* box = Gtk::make_managed<IssueListBox>(false);
  std::vector<Gtk::Widget*> rows;
  for (const Issue& dependency : dependencies) {
    if (!dependency) continue;
    const std::string id = dependency->id.value_or("");
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    Gtk::Button* open = makeIssueTapTarget(*relationRowContent(*dependency, "link"), "dependency_row_" + id);
    open->signal_clicked().connect([open, projectId, id] { openIssuePage(*open, projectId, id); });
    // Open and remove are two buttons side by side, not one inside the other, so a click on remove
    // does not also open the issue.
    row->pack_start(*open, true, true);
    Gtk::Button* remove = tessarel::makeIconButton(*tessarel::makeMaterialIcon("close", 16), "Remove dependency");
    remove->set_name("dependency_remove_" + id);
    remove->set_valign(Gtk::ALIGN_CENTER);
    // Each row's handler has its own copy of the callback and of the id, so it reports the
    // dependency of its own row.
    remove->signal_clicked().connect([remove = actions.remove, id] {
      if (remove) remove(id);
    });
    row->pack_start(*remove, false, false);
    rows.push_back(row);
  }
  fillRelationRows(*box, rows);
  pack_start(*box, false, false);
}

// The candidates move into the builder function, so they do not depend on the caller's vector
// while the dialog is being built. The future gives the issue picked by a tap, and the caller does
// the writing.
tessarel::platform::Future<std::optional<Issue>> showDependencyPicker(Gtk::Widget& context,
                                                                      std::vector<Issue> candidates) {
  return tessarel::showOverlayDialog<Issue>(
      context, [candidates = std::move(candidates)](tessarel::OverlayDialogComplete<Issue> complete) {
        auto card = std::make_unique<tessarel::DecoratedBox>(tessarel::BoxDecoration{});
        card->set_name("dependency_picker");
        card->set_orientation(Gtk::ORIENTATION_VERTICAL);
        card->set_spacing(12);
        card->set_border_width(20);
        card->set_halign(Gtk::ALIGN_CENTER);
        card->set_valign(Gtk::ALIGN_CENTER);
        // The theme callback needs a plain pointer, as `card` is moved out at the end. Moving a
        // unique_ptr leaves the widget at its address, so `face` stays valid.
        tessarel::DecoratedBox* face = card.get();
        // The card starts with an empty decoration; its colour and corners come from this
        // callback.
        tessarel::followScreenTheme(*face, [face](const tessarel::ThemeData& theme) {
          face->setDecoration(tessarel::BoxDecoration{.color = theme.colorScheme.surfaceContainerHigh,
                                                      .radius = tessarel::AppShape::mdBorder});
        });
        card->pack_start(*Gtk::make_managed<IssueText>("Add dependency", Role::headline, "dependency_picker_title"),
                         false, false);
        auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
        // The text expands to fill the list's area and so sits in its middle; the loop below then
        // adds nothing.
        if (candidates.empty()) {
          auto* empty =
              Gtk::make_managed<IssueText>("No other tasks available.", Role::mutedItalic, "dependency_picker_empty");
          empty->set_halign(Gtk::ALIGN_CENTER);
          empty->set_valign(Gtk::ALIGN_CENTER);
          list->pack_start(*empty, true, true);
        }
        for (std::size_t i = 0; i < candidates.size(); ++i) {
          // Candidates are dereferenced without a test, so the list must hold no null.
          const Issue& candidate = candidates[i];
          if (i > 0) list->pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL), false, false);
          auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
          auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
          auto* name = Gtk::make_managed<IssueText>(relatedIssueName(*candidate), Role::body);
          name->set_line_wrap(false);
          name->set_ellipsize(Pango::ELLIPSIZE_END);
          texts->pack_start(*name, false, false);
          texts->pack_start(*Gtk::make_managed<IssueText>(issueTypeText(*candidate), Role::muted), false, false);
          row->pack_start(*texts, true, true);
          row->pack_start(*Gtk::make_managed<StatusBadge>(candidate->status), false, false);
          Gtk::Button* pick = makeIssueTapTarget(*row, "dep_candidate_" + candidate->id.value_or(""));
          // Captures by value: the handler shares ownership of the issue, so it can still hand it
          // over after the builder and its loop have ended.
          pick->signal_clicked().connect([complete, candidate] { complete(candidate); });
          list->pack_start(*pick, false, false);
        }
        auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
        // The list scrolls only up and down. Names are ellipsized, so a long one does not force
        // the card wider.
        scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
        scroller->set_size_request(kPickerWidth, kPickerHeight);
        scroller->add(*list);
        card->pack_start(*scroller, true, true);
        auto* cancel = Gtk::make_managed<Gtk::Button>("Cancel");
        cancel->set_name("dependency_picker_cancel");
        cancel->set_relief(Gtk::RELIEF_NONE);
        cancel->set_halign(Gtk::ALIGN_END);
        // Completing with nullopt reads as nothing chosen, and afterIssuePick then skips the
        // write.
        cancel->signal_clicked().connect([complete] { complete(std::nullopt); });
        card->pack_start(*cancel, false, false);
        card->show_all();
        // Ownership of the card passes to the dialog as a plain widget, and the managed children
        // go with it.
        return std::unique_ptr<Gtk::Widget>(std::move(card));
      });
}

}  // namespace cadix
