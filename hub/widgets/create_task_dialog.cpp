/*
 * Shows the form for a new task, optionally under a parent issue, and completes with the resulting
 * issue. The state lives in a controller found by project and parent ids; the card sends edits to
 * it and redraws from it. Fixed widgets are built once by buildForm, while showState rebuilds the
 * type, dates, assignee and attachment parts after each change. That redraw is deferred to a later
 * turn, because a change is often made by a handler of one of the widgets being replaced. Pickers
 * are coroutines that check the card's token after waiting.
 */
#include "hub/widgets/create_task_dialog.h"

#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>

#include <utility>
#include <vector>

#include "hub/providers/create_task_controller.h"
#include "hub/shared/cadix/cadix_attachment_picker.h"
#include "hub/shared/cadix/cadix_metrics.h"
#include "hub/shared/cadix/cadix_toasts.h"
#include "hub/widgets/assignee_avatars.h"
#include "hub/widgets/date_range_editor.h"
#include "hub/widgets/issue_badges.h"
#include "hub/widgets/issue_pickers.h"
#include "hub/widgets/issue_type_style.h"
#include "hub/widgets/markdown_editor.h"
#include "hub/widgets/section_label_text.h"
#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/user.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using Issue = std::shared_ptr<tessarel::LineItem>;
using TaskDialogComplete = tessarel::OverlayDialogComplete<Issue>;

// Used for the centred card, not in the compact layout, which takes its width from the window.
constexpr int kCreateTaskFormWidth = 480;

// Makes a small icon button with an accessible action text and a widget name. The glyph is drawn
// by a theme callback, so its colour comes from the theme given there. The icon name is captured
// by copy because that callback outlives the call.
Gtk::Button* createTaskIconButton(const std::string& icon, const std::string& action, const std::string& name) {
  auto* glyph = Gtk::make_managed<Gtk::Label>();
  tessarel::followScreenTheme(*glyph, [glyph, icon](const tessarel::ThemeData& theme) {
    glyph->set_markup(tessarel::materialIconMarkup(icon, 16, theme.colorScheme.onSurfaceVariant));
  });
  Gtk::Button* button = tessarel::makeIconButton(*glyph, action);
  button->set_name(name);
  return button;
}

// Lays out an icon followed by body, which takes the remaining width. Both the row and the icon
// are managed; body becomes a child of the row, and the caller has to add the row to a button.
Gtk::Box* createTaskButtonContent(const std::string& icon, Gtk::Widget& body) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  Gtk::Label* glyph = tessarel::makeMaterialIcon(icon, 16);
  tessarel::hideIconGlyph(*glyph);
  row->pack_start(*glyph, false, false);
  row->pack_start(body, true, true);
  return row;
}

// The form and its frame; its state is the controller's, which the card binds, rebuilt after each change but for the
// two text fields.
class CreateTaskCard : public tessarel::DecoratedBox {
 public:
  // The initialiser order matters: bindTo sets controller_, and description_ then reads its first
  // text from it. The body builds the frame for one of two layouts, fills the form and ends with
  // showState.
  CreateTaskCard(platform::ProviderContainer& container, const ProjectIssueKey& key, Issue parent, bool compact,
                 TaskDialogComplete complete)
      : tessarel::DecoratedBox(tessarel::BoxDecoration{}),
        container_(container),
        controller_(&bindTo(container, key, std::move(parent))),
        compact_(compact),
        complete_(std::move(complete)),
        description_(controller_->description(),
                     MarkdownEditor::Options{.placeholder = "Add a description\u2026", .minLines = 8, .maxLines = 16}) {
    set_name("create_task_dialog");
    set_orientation(Gtk::ORIENTATION_VERTICAL);
    auto* title = Gtk::make_managed<Gtk::Label>();
    title->set_name("create_task_title");
    title->set_xalign(0);
    // The title is read from the controller once and kept by the callback, so later changes in the
    // controller do not alter it.
    tessarel::followScreenTheme(*title, [title, text = controller_->title()](const tessarel::ThemeData& theme) {
      title->set_markup(tessarel::textSpan(text, {.color = theme.colorScheme.onSurface, .points = 14, .weight = 600}));
    });
    confirm_.set_name("create_task_confirm");
    confirm_.get_style_context()->add_class("suggested-action");
    auto* confirmContent = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    confirmContent->pack_start(confirmText_, false, false);
    confirmSpinner_.set_size_request(16, 16);
    // Keeps show_all from revealing the spinner; showState sets its visibility.
    confirmSpinner_.set_no_show_all(true);
    confirmContent->pack_start(confirmSpinner_, false, false);
    confirm_.add(*confirmContent);
    confirm_.signal_clicked().connect([this] { submit(); });
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
    // The compact layout puts close, title and confirm in a bar at the top. The other one places
    // the title above the form and the cancel and confirm buttons below it, so close_ or cancel_
    // stays null depending on the layout.
    if (compact_) {
      auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
      bar->set_border_width(8);
      close_ = createTaskIconButton("close", "Cancel", "create_task_close");
      close_->signal_clicked().connect([this] { complete_(std::nullopt); });
      bar->pack_start(*close_, false, false);
      bar->pack_start(*title, true, true);
      bar->pack_end(confirm_, false, false);
      column->pack_start(*bar, false, false);
    } else {
      title->set_margin_start(24);
      title->set_margin_top(20);
      column->pack_start(*title, false, false);
    }
    form_.set_border_width(compact_ ? 16 : 24);
    // Runs before the first showState, which fills the holders that this call places in the form.
    buildForm();
    scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroller_.set_propagate_natural_height(true);
    scroller_.add(form_);
    // The centred card is 480 pixels wide and grows with its content until the form reaches 560
    // pixels, after which it scrolls. The compact card gets no such limit because it fills the
    // window.
    if (!compact_) {
      scroller_.set_size_request(kCreateTaskFormWidth, -1);
      scroller_.set_max_content_height(560);
    }
    column->pack_start(scroller_, true, true);
    if (!compact_) {
      auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
      actions->set_halign(Gtk::ALIGN_END);
      actions->set_margin_end(24);
      actions->set_margin_bottom(16);
      cancel_ = Gtk::make_managed<Gtk::Button>("Cancel");
      cancel_->set_name("create_task_cancel");
      cancel_->set_relief(Gtk::RELIEF_NONE);
      cancel_->signal_clicked().connect([this] { complete_(std::nullopt); });
      actions->pack_start(*cancel_, false, false);
      actions->pack_start(confirm_, false, false);
      column->pack_start(*actions, false, false);
    }
    pack_start(*column, true, true);
    if (compact_) {
      tessarel::fillWindow(*this);
    } else {
      set_halign(Gtk::ALIGN_CENTER);
      set_valign(Gtk::ALIGN_CENTER);
      // The rounded surface is set for the centred card alone; in the compact layout the card
      // keeps the empty decoration it was constructed with.
      tessarel::followScreenTheme(*this, [this](const tessarel::ThemeData& theme) {
        setDecoration(tessarel::BoxDecoration{.color = theme.colorScheme.surface,
                                              .radius = tessarel::BorderRadius::circular(16)});
      });
    }
    // From here on controller changes may redraw the card, as the widgets now exist. Changes
    // announced earlier are not lost, since showState below reads the current state.
    shown_ = true;
    // The overlay puts the focus on the first control once shown (the type drop-down): the name takes it after that.
    name_.signal_map().connect([this] { platform::runAfterFrame(scope_, [this] { name_.grab_focus(); }); });
    show_all();
    // Comes after show_all, which would otherwise leave the "Create" text visible next to the
    // spinner when the card opens during a running submit.
    showState();
  }

  ~CreateTaskCard() override = default;

 private:
  // Binds the parent's controller, before the fields are made from it.
  CreateTaskController& bindTo(platform::ProviderContainer& container, const ProjectIssueKey& key, Issue parent) {
    // Called from the initialiser list: the base widget is complete and can carry the binding, but
    // most members are not constructed yet. A show arriving now has to be ignored, which shown_
    // takes care of.
    CreateTaskController& controller = platform::bindController(*this, container, createTaskControllerProvider(key),
                                                                [this](CreateTaskController& task) {
                                                                  // The first show is the constructor's.
                                                                  if (shown_) show(task);
                                                                });
    // The key carries ids only, so the parent object itself is handed over separately, once the
    // controller is bound.
    controller.follow(std::move(parent));
    return controller;
  }

  // The outcome of a submit that ended, then the state. The menu and the chips are rebuilt: never inside one of their
  // own handlers.
  void show(CreateTaskController& task) {
    for (const ControllerNotice& notice : task.takeNotices()) showErrorToast(*this, notice.text);
    // The optional and not the pointer inside it tells whether a submit has finished, so a
    // finished submit closes the card even if its issue is null. The return keeps a completed card
    // from queueing another redraw.
    if (std::optional<Issue> done = task.takeDone()) {
      complete_(std::move(*done));
      return;
    }
    // The redraw reads the controller when it runs, so several changes made before then all lead
    // to the same latest state. Being queued in the card's scope ties it to the card's life.
    platform::runLater(scope_, [this] { showState(); });
  }

  // Places everything that stays for the card's whole life. The two text inputs are among it, so a
  // redraw does not disturb the cursor or the text being typed. The type, dates, assignee and file
  // containers are added empty, in the order they appear.
  void buildForm() {
    form_.pack_start(typeHolder_, false, false);
    auto* nameCaption = Gtk::make_managed<SectionLabelText>("Name");
    form_.pack_start(*nameCaption, false, false);
    name_.set_name("create_task_name_field");
    name_.set_placeholder_text("e.g. Fix login button");
    // Set before the changed signal is connected, so filling in the held name does not count as
    // typing.
    name_.set_text(controller_->name());
    name_.signal_changed().connect([this] { controller_->typeName(name_.get_text()); });
    name_.signal_activate().connect([this] { submit(); });
    description_.signalChanged().connect([this](const std::string& text) { controller_->typeDescription(text); });
    form_.pack_start(name_, false, false);
    form_.pack_start(*Gtk::make_managed<SectionLabelText>("Description"), false, false);
    form_.pack_start(description_, false, false);
    form_.pack_start(*Gtk::make_managed<SectionLabelText>("Dates"), false, false);
    form_.pack_start(datesRow_, false, false);
    form_.pack_start(*Gtk::make_managed<SectionLabelText>("Assignee"), false, false);
    form_.pack_start(assigneeRow_, false, false);
    auto* attachHeader = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    attachHeader->pack_start(*Gtk::make_managed<SectionLabelText>("Attachments"), false, false);
    attach_.set_name("create_task_attach");
    attach_.set_relief(Gtk::RELIEF_NONE);
    attach_.add(*createTaskButtonContent("attach_file", *Gtk::make_managed<Gtk::Label>("Attach files")));
    attach_.signal_clicked().connect([this] { pickFiles(); });
    attachHeader->pack_end(attach_, false, false);
    form_.pack_start(*attachHeader, false, false);
    // The chips are not a choice list, so selecting is turned off; up to eight sit on a line
    // before the next begins.
    files_.set_selection_mode(Gtk::SELECTION_NONE);
    files_.set_max_children_per_line(8);
    form_.pack_start(files_, false, false);
  }

  // Redraws everything that depends on the controller except the text inputs. It discards widgets
  // whose handlers call the controller, so it must not run inside one of those handlers; show
  // defers it for that reason, and the constructor calls it directly.
  void showState() {
    const bool idle = !controller_->submitting();
    tessarel::discardChildren(typeHolder_);
    const auto& allowed = controller_->allowedTypes();
    // A drop-down makes sense only with at least two types to choose from. With one or none, the
    // controller's current type is shown as a fixed tag.
    if (allowed.size() > 1) {
      auto* dropdown = Gtk::make_managed<Gtk::ComboBoxText>();
      dropdown->set_name("create_task_type_dropdown");
      dropdown->set_tooltip_text("Type");
      for (std::size_t i = 0; i < allowed.size(); ++i) {
        // The row's id is the type's JSON form and its text the readable label; the handler below
        // turns the id back into a type.
        dropdown->append(std::string(allowed[i].toJson()), IssueTypeStyle::labelFor(allowed[i]));
      }
      dropdown->set_active_id(std::string(controller_->type().toJson()));
      dropdown->set_sensitive(idle);
      // Connected after the active row is set. The other way round, each redraw would report its
      // own preselection as a choice, and the change could cause yet another redraw.
      dropdown->signal_changed().connect([this, dropdown] {
        const std::string chosen = dropdown->get_active_id();
        // The id is empty when no row is active, and that is not a choice to pass on.
        if (!chosen.empty()) controller_->chooseType(tessarel::LineItemType::fromString(chosen));
      });
      typeHolder_.pack_start(*dropdown, false, false);
    } else {
      const std::string type(controller_->type().toJson());
      auto* tag = Gtk::make_managed<tessarel::DecoratedBox>(tessarel::BoxDecoration{});
      tag->set_name("create_task_type_tag");
      tag->set_orientation(Gtk::ORIENTATION_HORIZONTAL);
      tag->set_spacing(6);
      auto* content = Gtk::make_managed<Gtk::Label>();
      content->set_margin_start(10);
      content->set_margin_end(10);
      content->set_margin_top(4);
      content->set_margin_bottom(4);
      tag->pack_start(*content, false, false);
      tag->set_halign(Gtk::ALIGN_START);
      // One colour serves the whole tag: at 12 percent opacity as the background and in full for
      // the icon and text.
      const tessarel::Color color = IssueTypeStyle::colorFor(type);
      tag->setDecoration(tessarel::BoxDecoration{.color = color.withOpacity(0.12), .radius = 6});
      content->set_markup(tessarel::materialIconMarkup(IssueTypeStyle::iconFor(type), 14, color) + "  " +
                          tessarel::textSpan(IssueTypeStyle::labelFor(controller_->type()),
                                             {.color = color, .points = pointsOf(13), .weight = 600}));
      typeHolder_.pack_start(*tag, false, false);
    }
    typeHolder_.show_all();

    tessarel::discardChildren(datesRow_);
    auto* dates = Gtk::make_managed<Gtk::Button>();
    dates->set_name("create_task_dates");
    auto* datesText =
        Gtk::make_managed<Gtk::Label>(createTaskDatesText(controller_->startDate(), controller_->dueDate()));
    datesText->set_name("create_task_dates_text");
    datesText->set_xalign(0);
    datesText->set_ellipsize(Pango::ELLIPSIZE_END);
    dates->add(*createTaskButtonContent("calendar_today", *datesText));
    dates->set_sensitive(idle);
    // The button is passed along as the anchor, so the editor opens at the control that was
    // clicked.
    dates->signal_clicked().connect([this, dates] { pickDates(*dates); });
    datesRow_.pack_start(*dates, true, true);
    // One date is enough for the clear button to appear, and it removes both at once.
    if (controller_->startDate() || controller_->dueDate()) {
      Gtk::Button* clear = createTaskIconButton("close", "Clear dates", "create_task_clear_dates");
      clear->set_sensitive(idle);
      clear->signal_clicked().connect([this] { controller_->setDates(std::nullopt, std::nullopt); });
      datesRow_.pack_start(*clear, false, false);
    }
    datesRow_.show_all();

    tessarel::discardChildren(assigneeRow_);
    auto* assignee = Gtk::make_managed<Gtk::Button>();
    assignee->set_name("create_task_assignee");
    // These are the people the task would get as things stand, which can include some the user did
    // not pick; the picks alone are read further down.
    const auto effective = controller_->effectiveAssignees();
    if (effective.empty()) {
      auto* text = Gtk::make_managed<Gtk::Label>("Unassigned");
      text->set_xalign(0);
      assignee->add(*createTaskButtonContent("person_off", *text));
    } else {
      assignee->add(*Gtk::make_managed<AssigneeInline>(effective, 11));
    }
    assignee->set_sensitive(idle);
    assignee->signal_clicked().connect([this, assignee] { pickAssignees(*assignee); });
    assigneeRow_.pack_start(*assignee, true, true);
    // The cross undoes an explicit pick, so it needs one. If the button shows an assignee while
    // assigneesTouched is false, there is no cross; after the user picks someone it appears, and
    // with an empty pick it is gone again.
    if (controller_->assigneesTouched() && !controller_->pickedAssignees().empty()) {
      Gtk::Button* unassign = createTaskIconButton("close", "Unassign", "create_task_unassign");
      unassign->set_sensitive(idle);
      unassign->signal_clicked().connect([this] { controller_->unassign(); });
      assigneeRow_.pack_start(*unassign, false, false);
    }
    assigneeRow_.show_all();

    attach_.set_sensitive(idle);
    // The file chips carry their position in their names and handlers, so they are all made anew:
    // when file 0 of three is removed, the other two become 0 and 1.
    tessarel::discardChildren(files_);
    const auto& files = controller_->files();
    for (std::size_t i = 0; i < files.size(); ++i) {
      auto* chip = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
      chip->set_name("create_task_file_" + std::to_string(i));
      chip->pack_start(*Gtk::make_managed<Gtk::Label>(files[i].name()), false, false);
      Gtk::Button* remove =
          createTaskIconButton("close", "Remove " + files[i].name(), "create_task_file_remove_" + std::to_string(i));
      remove->set_sensitive(idle);
      // Calling the controller straight from the click is possible because show puts off the
      // rebuild that destroys this button.
      remove->signal_clicked().connect([this, i] { controller_->removeFile(i); });
      chip->pack_start(*remove, false, false);
      files_.add(*chip);
    }
    files_.show_all();

    // Just one of these two exists, depending on the layout, hence the null checks.
    if (cancel_) cancel_->set_sensitive(idle);
    if (close_) close_->set_sensitive(idle);
    confirm_.set_sensitive(idle);
    // Text and spinner both stay inside the button and trade visibility, so exactly one of them is
    // seen.
    confirmText_.set_visible(idle);
    confirmSpinner_.set_visible(!idle);
    if (idle) {
      confirmSpinner_.stop();
    } else {
      confirmSpinner_.start();
    }
  }

  // The outcome comes back through the controller.
  void submit() { platform::spawn(scope_, controller_->submit()); }

  // Opens the date editor at anchor with the current dates and passes the edited pair to the
  // controller, which announces the change and so brings the new text onto the button.
  void pickDates(Gtk::Widget& anchor) {
    platform::Future<std::optional<DateRangeEditResult>> editing = showDateRangeEditor(
        anchor, controller_->dueDate(), DateRangeEditorOptions{.initialStart = controller_->startDate()});
    // The lambda captures nothing on purpose. Its object is a temporary that ends with this
    // statement, but the coroutine resumes later; what it needs is passed as parameters, which
    // live in the coroutine's frame.
    platform::spawn(scope_,
                    [](CreateTaskCard* self, platform::CancellationToken alive,
                       platform::Future<std::optional<DateRangeEditResult>> editing) -> platform::Future<void> {
                      const std::optional<DateRangeEditResult> result = co_await editing;
                      // Cancellation is checked first because self may no longer exist after the
                      // wait. No result means the editor was dismissed, and the dates stay as they
                      // are.
                      if (alive.isCancelled() || !result) co_return;
                      self->controller_->setDates(result->start, result->end);
                    }(this, scope_.token(), std::move(editing)));
  }

  // Opens the user picker at anchor. It starts from the explicit picks and not from the effective
  // assignees shown on the button, and it is also given the controller's project users.
  void pickAssignees(Gtk::Widget& anchor) {
    platform::Future<std::optional<PickedUsers>> picking =
        showUserPicker(anchor, container_, controller_->pickedAssignees(), controller_->projectUsers());
    platform::spawn(scope_,
                    [](CreateTaskCard* self, platform::CancellationToken alive,
                       platform::Future<std::optional<PickedUsers>> picking) -> platform::Future<void> {
                      const std::optional<PickedUsers> picked = co_await picking;
                      // Dismissing the picker and confirming an empty selection differ: the first
                      // ends here, while the second goes on and sets an empty list of assignees.
                      if (alive.isCancelled() || !picked) co_return;
                      self->controller_->setAssignees(picked->users);
                    }(this, scope_.token(), std::move(picking)));
  }

  // Asks for files and appends them to the controller's list. It has no check for a running submit
  // because showState makes the attach button insensitive then.
  void pickFiles() {
    platform::Future<std::vector<tessarel::PlatformFile>> picking = pickAttachmentFiles(*this);
    platform::spawn(scope_,
                    [](CreateTaskCard* self, platform::CancellationToken alive,
                       platform::Future<std::vector<tessarel::PlatformFile>> picking) -> platform::Future<void> {
                      std::vector<tessarel::PlatformFile> files = co_await picking;
                      // An empty list means nothing was chosen, so there is no change to announce.
                      if (alive.isCancelled() || files.empty()) co_return;
                      self->controller_->addFiles(std::move(files));
                    }(this, scope_.token(), std::move(picking)));
  }

  // Kept for the user picker, which is opened long after the constructor has ended.
  platform::ProviderContainer& container_;
  // Past the constructor: the controller's changes show. Before the controller, which binds in its initialiser.
  bool shown_ = false;
  // The parent's, in the container; it outlives the card.
  CreateTaskController* controller_ = nullptr;
  // Fixed when the card is built; the layout does not change while the dialog is open.
  bool compact_;
  // Gets an empty optional from cancel or close, and the issue from show once a submit is done.
  TaskDialogComplete complete_;
  Gtk::ScrolledWindow scroller_;
  Gtk::Box form_{Gtk::ORIENTATION_VERTICAL, 8};
  Gtk::Box typeHolder_{Gtk::ORIENTATION_HORIZONTAL, 0};
  Gtk::Entry name_;
  // Has to stay below controller_: members are initialised in declaration order, and its first
  // text is read through that pointer.
  MarkdownEditor description_;
  Gtk::Box datesRow_{Gtk::ORIENTATION_HORIZONTAL, 4};
  Gtk::Box assigneeRow_{Gtk::ORIENTATION_HORIZONTAL, 4};
  Gtk::Button attach_;
  Gtk::FlowBox files_;
  // Set in the centred layout only, and owned by the row it is packed into.
  Gtk::Button* cancel_ = nullptr;
  // The counterpart of cancel_ in the compact bar.
  Gtk::Button* close_ = nullptr;
  Gtk::Button confirm_;
  Gtk::Label confirmText_{"Create"};
  Gtk::Spinner confirmSpinner_;
  // Declared last and therefore destroyed first, before the members that queued redraws and
  // waiting pickers refer to.
  platform::CancellationScope scope_;
};

}  // namespace

// Gives the text on the dates button. The case with both dates is tested first, since either
// single test would also match it and drop the other date. A start alone reads "From" and the
// date, a due date alone "Due" and the date, and with neither the text is an invitation to set
// them.
std::string createTaskDatesText(const std::optional<tessarel::DateTime>& start,
                                const std::optional<tessarel::DateTime>& due) {
  if (start && due) return formatShortDate(*start) + " \u2192 " + formatShortDate(*due);
  if (start) return "From " + formatShortDate(*start);
  if (due) return "Due " + formatShortDate(*due);
  return "Set start / due dates";
}

// Not a coroutine: it prepares the options and returns the overlay's future directly, so an empty
// result passes through unchanged to the caller.
platform::Future<std::optional<Issue>> showCreateTaskDialog(platform::ProviderContainer& container, Gtk::Widget& anchor,
                                                            std::string projectId, Issue parent) {
  // Reads the parent's id before parent is moved into the builder below. Without a parent, or with
  // one that has no id, the second part is an empty string, so such dialogs in one project share a
  // key and with it the controller.
  const ProjectIssueKey key{std::move(projectId), parent ? parent->id.value_or("") : std::string()};
  // Decided once from the anchor and used for both the card and its placement, so that the two
  // agree.
  const bool compact = CadixMetrics::isCompact(anchor);
  tessarel::OverlayDialogOptions options{
      .barrierMayDismiss =
          [&container, key] {
            // A click outside is refused while this key's controller is submitting. Testing exists
            // first avoids asking for a notifier that is not there. The key is captured by copy
            // because the check runs after this function has returned.
            return !container.exists(createTaskControllerProvider(key)) ||
                   !container.notifier(createTaskControllerProvider(key)).submitting();
          },
      .placement = tessarel::dialogPlacement(compact)};
  return tessarel::showOverlayDialog<Issue>(
      anchor,
      [&container, key, parent = std::move(parent), compact](TaskDialogComplete complete) {
        // The builder is not mutable, so the captured parent is const and is copied as a shared
        // pointer; complete is the builder's own parameter and can be moved.
        return std::unique_ptr<Gtk::Widget>(
            std::make_unique<CreateTaskCard>(container, key, parent, compact, std::move(complete)));
      },
      std::move(options));
}

}  // namespace cadix
