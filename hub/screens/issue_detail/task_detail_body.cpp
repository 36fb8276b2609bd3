/*
 * Shows an issue's description, its child list and a quick add row, and lets the description be
 * edited in place with autosave. editor_ is the mode switch: null while reading, set while
 * editing. Each change of the text goes to latest_ and on to the autosave; "Save" writes at once
 * and closes after success, "Cancel" discards and returns to the record's text. update() redraws
 * the children every time, the description only outside an edit, and the quick add row only when
 * the issue's type changes.
 */
#include "hub/screens/issue_detail/task_detail_body.h"

#include <gtkmm/button.h>

#include <exception>
#include <utility>

#include "hub/providers/issue_description_autosave.h"
#include "hub/providers/issue_detail_notifier.h"
#include "hub/screens/issue_detail/issue_detail_parts.h"
#include "hub/screens/issue_detail/issue_detail_rules.h"
#include "hub/screens/issue_detail/issue_relation_lists.h"
#include "hub/shared/cadix/cadix_toasts.h"
#include "hub/utils/issue_metadata.h"
#include "hub/utils/line_item_type_rules.h"
#include "hub/widgets/create_task_dialog.h"
#include "hub/widgets/markdown_editor.h"
#include "hub/widgets/quick_add_views.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/models/line_item.h"
#include "shared/src/widgets/markdown_view.h"

namespace cadix {
namespace {

using Role = IssueText::Role;

}  // namespace

// The autosave and latest_ read issue_, not the parameter, which has been moved from by then. This
// relies on issue_ being declared ahead of both in the class.
TaskDetailBody::TaskDetailBody(tessarel::platform::ProviderContainer& container,
                               std::shared_ptr<tessarel::LineItem> issue, std::string projectId)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 24),
      container_(container),
      issue_(std::move(issue)),
      projectId_(std::move(projectId)),
      autosave_(std::make_unique<IssueDescriptionAutosave>(container, issue_->id.value_or(""))),
      latest_(IssueMetadata::stripMeta(issue_->description)) {
  set_name("task_detail_body");
  pack_start(description_, false, false);
  pack_start(children_, false, false);
  pack_start(quickAdd_, false, false);
  showDescription();
  showChildren();
  showQuickAdd();
  show_all();
}

// The autosave flushes as it goes, so an edit still inside its debounce is written.
TaskDetailBody::~TaskDetailBody() = default;

void TaskDetailBody::update(std::shared_ptr<tessarel::LineItem> issue) {
  // Compared before issue_ is replaced; afterwards both sides would be the same record.
  const bool described = issue->description != issue_->description;
  issue_ = std::move(issue);
  // During an edit only issue_ moves on and the typed text stays. A later "Cancel" therefore
  // returns to the newest description, not to the one the edit began with.
  if (!editing() && described) {
    latest_ = IssueMetadata::stripMeta(issue_->description);
    showDescription();
  }
  showChildren();
  showQuickAdd();
  // showQuickAdd() does not show the widgets it adds, so they depend on this call.
  show_all();
}

void TaskDetailBody::showDescription() {
  clearIssueBox(description_);
  // Clearing the box took the editor with it. Resetting the pointer avoids a dangling one and
  // makes editing() false again.
  editor_ = nullptr;
  description_.pack_start(*Gtk::make_managed<SectionLabel>("Description", "task_detail_description_label"), false,
                          false);
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  const std::string shown = IssueMetadata::stripMeta(issue_->description);
  if (shown.empty()) {
    content->pack_start(
        *Gtk::make_managed<IssueText>("Add description…", Role::mutedItalic, "task_detail_description_empty"), false,
        false);
  } else {
    auto* view = Gtk::make_managed<tessarel::MarkdownView>();
    view->set_name("task_detail_description_text");
    view->setMarkdown(shown);
    content->pack_start(*view, false, false);
  }
  Gtk::Button* tap = makeIssueTapTarget(*content, "task_detail_description");
  // The button goes with the section it rebuilds: not inside its own handler.
  tap->signal_clicked().connect([this] { tessarel::platform::runLater(scope_, [this] { startEditing(); }); });
  description_.pack_start(*tap, false, false);
  description_.show_all();
}

void TaskDetailBody::startEditing() {
  // Two quick clicks can queue this twice. Without the check the second run would replace an
  // editor that may already hold text.
  if (editing()) return;
  clearIssueBox(description_);
  description_.pack_start(*Gtk::make_managed<SectionLabel>("Description", "task_detail_description_label"), false,
                          false);
  // Opens with latest_, which holds the record's text without metadata or, after a save, the text
  // last written.
  editor_ = Gtk::make_managed<MarkdownEditor>(
      latest_,
      MarkdownEditor::Options{.placeholder = "Add a description...", .minLines = 4, .maxLines = 10, .autofocus = true});
  editor_->signalChanged().connect([this](const std::string& text) {
    latest_ = text;
    autosave_->edited(text);
  });
  description_.pack_start(*editor_, false, false);
  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* cancel = Gtk::make_managed<Gtk::Button>("Cancel");
  cancel->set_name("task_detail_description_cancel");
  cancel->set_relief(Gtk::RELIEF_NONE);
  // Put off because cancelEditing() rebuilds the section and destroys this very button.
  cancel->signal_clicked().connect([this] { tessarel::platform::runLater(scope_, [this] { cancelEditing(); }); });
  auto* saveButton = Gtk::make_managed<Gtk::Button>("Save");
  saveButton->set_name("task_detail_description_save");
  saveButton->get_style_context()->add_class("suggested-action");
  // Called directly: save() itself removes no widget. The rebuild follows in saving(), after the
  // write has been awaited.
  saveButton->signal_clicked().connect([this] { save(); });
  actions->pack_end(*saveButton, false, false);
  actions->pack_end(*cancel, false, false);
  description_.pack_start(*actions, false, false);
  description_.show_all();
}

// The waiting edit is dropped first, so it is not written after the editor closes. Resetting
// latest_ keeps the discarded text from coming back when the editor is next opened.
void TaskDetailBody::cancelEditing() {
  autosave_->discard();
  latest_ = IssueMetadata::stripMeta(issue_->description);
  showDescription();
}

void TaskDetailBody::save() {
  // A second click during a running write is ignored; saving() lifts the block again. Without an
  // editor there is no text to take.
  if (saving_ || !editor_) return;
  saving_ = true;
  latest_ = editor_->text();
  tessarel::platform::spawn(scope_, saving(this, scope_.token(), autosave_->save(latest_)));
}

// Static, with the token as its own argument, because the widget may be destroyed while this is
// suspended. `self` may be used only after the token has been checked.
tessarel::platform::Future<void> TaskDetailBody::saving(TaskDetailBody* self,
                                                        tessarel::platform::CancellationToken alive,
                                                        tessarel::platform::Future<void> written) {
  // Turns a thrown error into a value: null means the write succeeded.
  const std::exception_ptr failure = co_await tessarel::platform::failureOf(std::move(written));
  if (alive.isCancelled()) co_return;
  // Reset on success and failure alike, so "Save" can be tried again after an error.
  self->saving_ = false;
  // Returning before showDescription() is what keeps the editor and its text on screen after a
  // failure.
  if (failure) {
    showErrorToast(*self, "Failed to autosave task description: " + tessarel::describeException(failure).text);
    co_return;
  }
  self->showDescription();
}

void TaskDetailBody::showChildren() {
  clearIssueBox(children_);
  const tessarel::LineItemType type = tessarel::LineItemType::fromString(issueTypeText(*issue_));
  auto* heading = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  heading->pack_start(
      *Gtk::make_managed<SectionLabel>(LineItemTypeRules::childrenLabel(type), "task_detail_children_label"), false,
      false);
  // Without children the count is left out instead of showing a zero total; the heading and the
  // list box are still added.
  if (!issue_->childLineItems.empty()) {
    heading->pack_start(*Gtk::make_managed<IssueText>(childProgressText(childProgressOf(*issue_)), Role::muted,
                                                      "task_detail_children_count"),
                        false, false);
  }
  children_.pack_start(*heading, false, false);
  children_.pack_start(*Gtk::make_managed<SubIssuesBox>(issue_->childLineItems, projectId_), false, false);
  children_.show_all();
}

void TaskDetailBody::showQuickAdd() {
  const std::string type = issue_->lineItemType.value_or("");
  // The type alone does not settle it: quickAddType_ starts as "", which is also the value for an
  // issue without a type. On the first call such an issue would match and leave the box empty, so
  // the box must have content too.
  if (!quickAdd_.get_children().empty() && type == quickAddType_) return;
  quickAddType_ = type;
  clearIssueBox(quickAdd_);
  quickAdd_.pack_start(*Gtk::make_managed<QuickAddSubtaskRow>(container_, issue_, projectId_), false, false);
  // A type that allows no children keeps the quick add row but gets no "Subtask" button.
  if (LineItemTypeRules::childrenFor(tessarel::LineItemType::fromString(issue_->lineItemType)).empty()) return;
  Gtk::Button* add = makeIssueAddButton("Subtask", "add_subtask");
  add->set_halign(Gtk::ALIGN_START);
  add->set_margin_top(8);
  // issue_ is read at the click, so the dialog gets the current parent even though the button
  // outlives many updates.
  add->signal_clicked().connect([this, add] {
    tessarel::platform::spawn(
        scope_, addingSubtask(this, scope_.token(), showCreateTaskDialog(container_, *add, projectId_, issue_)));
  });
  quickAdd_.pack_start(*add, false, false);
}

tessarel::platform::Future<void> TaskDetailBody::addingSubtask(
    TaskDetailBody* self, tessarel::platform::CancellationToken alive,
    tessarel::platform::Future<std::optional<std::shared_ptr<tessarel::LineItem>>> dialog) {
  const std::optional<std::shared_ptr<tessarel::LineItem>> created = co_await dialog;
  // An empty result means that nothing was created, so there is nothing to fetch. The token is
  // checked before `self` is first used.
  if (alive.isCancelled() || !created) co_return;
  // The new child shows once the parent's detail is fetched again.
  tessarel::platform::Future<void> refreshing =
      self->container_.notifier(issueDetailProvider(self->issue_->id.value_or(""))).refresh();
  // Nothing touches `self` after this wait, so no second check of the token is needed.
  co_await refreshing;
}

}  // namespace cadix
