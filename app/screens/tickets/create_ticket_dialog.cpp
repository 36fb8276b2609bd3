/*
 * Builds the bug report form and keeps it in step with the draft held by CreateTicketController.
 * Typing is written into the draft as it happens, while severity, steps and files are changed
 * through the controller and drawn again from the draft by show(). show() also displays notices,
 * locks the form during a submission and completes the dialog once the ticket is created. The
 * assessment row follows its own provider and is rebuilt apart from the rest. submit() turns the
 * form into a request, or points at the missing title.
 */
#include "app/screens/tickets/create_ticket_dialog.h"

#include <gtkmm/frame.h>
#include <gtkmm/label.h>
#include <gtkmm/progressbar.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>

#include <utility>

#include "app/screens/tickets/ticket_list_rules.h"
#include "app/screens/tickets/ticket_text_field.h"
#include "app/services/providers/all_assessments_provider.h"
#include "app/services/providers/ticket_notifier.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/models/assessment.h"
#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"
#include "shared/src/widgets/wrap_box.h"

namespace tessarel {
namespace {

using platform::Future;

// The text is captured by value because the theme callback can run again long after this function
// has returned.
Gtk::Label* sectionLabel(const std::string& text) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_xalign(0);
  followScreenTheme(*label, [label, text](const ThemeData& theme) {
    TextStyle style = theme.textTheme.labelMedium;
    style.fontWeight = 600;
    label->set_markup(styledText(text, style, theme.colorScheme.onSurface.withOpacity(0.75)));
  });
  return label;
}

}  // namespace

// Widgets come first, then the controller and the saved draft, then the bindings. The signal
// handlers connected on the way use controller_, so no field they watch may change its text before
// the controller has been fetched.
CreateTicketDialog::CreateTicketDialog(platform::ProviderContainer& container,
                                       std::function<void(std::optional<bool>)> complete, ToastPlace place)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12),
      container_(container),
      complete_(std::move(complete)),
      place_(std::move(place)) {
  set_name("create_ticket_dialog");
  set_size_request(560, -1);
  auto* heading = Gtk::make_managed<Gtk::Label>();
  heading->set_xalign(0);
  heading->set_name("create_ticket_title");
  followScreenTheme(*heading, [heading](const ThemeData& theme) {
    heading->set_markup(styledText("New bug report", theme.textTheme.titleLarge, theme.colorScheme.onSurface));
  });
  pack_start(*heading, false, false);

  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  column->pack_start(*sectionLabel("Title"), false, false);
  title_.set_name("create_ticket_name_field");
  title_.set_placeholder_text("e.g. Login button is broken");
  // Enter in the title field does the same as the Create button, including the check for a missing
  // title.
  title_.signal_activate().connect([this] { submit(); });
  column->pack_start(title_, false, false);
  // Said at the field once a Create found it blank, and gone as soon as it holds a title.
  titleError_.set_name("create_ticket_name_error");
  titleError_.set_xalign(0);
  // Keeps the show_all() at the end of the constructor from revealing the error before a
  // submission has failed.
  titleError_.set_no_show_all(true);
  followScreenTheme(titleError_, [this](const ThemeData& theme) {
    titleError_.set_markup(styledText(kBugReportTitleRequired, theme.textTheme.bodySmall, theme.colorScheme.error));
  });
  // The draft gets the text as typed, blanks included. Spaces alone do not hide the error, since
  // they are still no title.
  title_.signal_changed().connect([this] {
    controller_->draft().title = title_.get_text();
    if (!isUnicodeBlank(std::string(title_.get_text()))) titleError_.hide();
  });
  column->pack_start(titleError_, false, false);

  column->pack_start(*sectionLabel("Description"), false, false);
  column->pack_start(*hintedTextField(description_, "create_ticket_description", "Describe the bug\u2026", 3, 6), false,
                     false);

  column->pack_start(*sectionLabel("Severity"), false, false);
  severityRow_.set_name("create_ticket_severity");
  column->pack_start(severityRow_, false, false);

  column->pack_start(*sectionLabel("Steps to reproduce"), false, false);
  stepsBox_.set_name("create_ticket_steps");
  column->pack_start(stepsBox_, false, false);
  auto* stepRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  newStep_.set_name("create_ticket_new_step");
  newStep_.set_placeholder_text("Add a step\u2026");
  newStep_.signal_activate().connect([this] { addStep(); });
  // Even a step not yet added is kept in the draft, so a rebuilt dialog can put the unfinished
  // text back.
  newStep_.signal_changed().connect([this] { controller_->draft().newStep = newStep_.get_text(); });
  stepRow->pack_start(newStep_, true, true);
  addStepButton_ = makeIconButton("create_ticket_add_step", "add", "Add step");
  addStepButton_->signal_clicked().connect([this] { addStep(); });
  stepRow->pack_start(*addStepButton_, false, false);
  column->pack_start(*stepRow, false, false);

  column->pack_start(*sectionLabel("Expected behavior"), false, false);
  column->pack_start(*hintedTextField(expected_, "create_ticket_expected", "What should happen?", 2, 5), false, false);
  column->pack_start(*sectionLabel("Actual behavior"), false, false);
  column->pack_start(*hintedTextField(actual_, "create_ticket_actual", "What actually happened?", 2, 5), false, false);

  column->pack_start(*sectionLabel("Link assessment (optional)"), false, false);
  assessmentRow_.set_name("create_ticket_assessment_row");
  column->pack_start(assessmentRow_, false, false);

  auto* attachRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  attachRow->pack_start(*sectionLabel("Attachments"), false, false);
  attachButton_ = Gtk::make_managed<Gtk::Button>();
  attachButton_->set_name("create_ticket_attach");
  auto* attachFace = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  attachFace->pack_start(*makeMaterialIcon("attach_file", 16), false, false);
  attachFace->pack_start(*Gtk::make_managed<Gtk::Label>("Attach files"), false, false);
  attachButton_->add(*attachFace);
  attachButton_->set_relief(Gtk::RELIEF_NONE);
  attachButton_->signal_clicked().connect([this] { pickAttachments(); });
  attachRow->pack_end(*attachButton_, false, false);
  column->pack_start(*attachRow, false, false);
  filesBox_.set_name("create_ticket_files");
  column->pack_start(filesBox_, false, false);

  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  // With no horizontal scrolling, long text has to wrap within the dialog's width. The height
  // follows the content up to the limit below: a 400-pixel form asks for 400, a 900-pixel one asks
  // for 620 and scrolls.
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->set_propagate_natural_height(true);
  scroller->set_max_content_height(620);
  scroller->add(*column);
  pack_start(*scroller, true, true);

  // Packed beside the scroller and not inside it, so Cancel and Create stay in view however long
  // the form grows.
  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  actions->set_halign(Gtk::ALIGN_END);
  cancelButton_ = Gtk::make_managed<Gtk::Button>("Cancel");
  cancelButton_->set_name("create_ticket_cancel");
  cancelButton_->set_relief(Gtk::RELIEF_NONE);
  // Cancelling completes with no value, which lets the caller tell it from the true of a created
  // ticket. The draft is not touched here.
  cancelButton_->signal_clicked().connect([this] { complete_(std::nullopt); });
  createButton_ = Gtk::make_managed<Gtk::Button>("Create");
  createButton_->set_name("create_ticket_confirm");
  createButton_->get_style_context()->add_class("suggested-action");
  createButton_->signal_clicked().connect([this] { submit(); });
  actions->pack_start(*cancelButton_, false, false);
  actions->pack_start(*createButton_, false, false);
  pack_start(*actions, false, false);

  assessmentField_.set_name("create_ticket_assessment_field");
  assessmentField_.set_icon_from_icon_name("text-x-generic-symbolic", Gtk::ENTRY_ICON_PRIMARY);
  assessmentField_.signal_changed().connect([this] {
    // Text set by the code itself is skipped; the places that set it update the draft on their own
    // or have just read from it.
    if (syncingAssessment_) return;
    BugReportDraft& draft = controller_->draft();
    draft.assessmentText = assessmentField_.get_text();
    assessmentField_.set_icon_from_icon_name(assessmentField_.get_text().empty() ? "" : "edit-clear-symbolic",
                                             Gtk::ENTRY_ICON_SECONDARY);
    // Emptying the field, or leaving just blanks in it, also drops the picked assessment, so no
    // link remains that the user cannot see.
    if (draft.assessment && isUnicodeBlank(draft.assessmentText)) draft.assessment.reset();
    rebuildAssessmentOptions();
  });
  assessmentField_.set_icon_tooltip_text("Clear", Gtk::ENTRY_ICON_SECONDARY);
  assessmentField_.signal_icon_release().connect([this](Gtk::EntryIconPosition position, const GdkEventButton*) {
    // The entry reports both of its icons through this signal, and the document icon at the start
    // must do nothing. The test for a running submission keeps the link from changing under it.
    if (position != Gtk::ENTRY_ICON_SECONDARY || submitting()) return;
    // Changing the text runs the handler above, which stores the empty text and offers the options
    // again.
    assessmentField_.set_text("");
    controller_->draft().assessment.reset();
  });
  assessmentField_.signal_focus_in_event().connect([this](GdkEventFocus*) {
    // Offers the options as soon as the field is entered, before anything is typed.
    rebuildAssessmentOptions();
    // False lets the entry go on with its own focus handling, such as showing the caret.
    return false;
  });
  assessmentOptions_.set_name("create_ticket_assessment_options");

  // A dialog built again while the draft is kept shows it as typed.
  controller_ = &container_.notifier(createTicketControllerProvider);
  // A reference into the controller's draft, not a copy. Filling the title and new-step fields
  // runs their handlers, which write the same text back, so the draft comes out unchanged.
  const BugReportDraft& draft = controller_->draft();
  title_.set_text(draft.title);
  description_.get_buffer()->set_text(draft.description);
  expected_.get_buffer()->set_text(draft.expected);
  actual_.get_buffer()->set_text(draft.actual);
  newStep_.set_text(draft.newStep);
  // Without the flag, filling in the saved text would count as typing and build the option list
  // while the dialog is still being set up.
  syncingAssessment_ = true;
  assessmentField_.set_text(draft.assessmentText);
  syncingAssessment_ = false;
  // Connected after the buffers are filled, so restoring the three long texts does not write to
  // the draft.
  description_.get_buffer()->signal_changed().connect(
      [this] { controller_->draft().description = textOf(description_); });
  expected_.get_buffer()->signal_changed().connect([this] { controller_->draft().expected = textOf(expected_); });
  actual_.get_buffer()->signal_changed().connect([this] { controller_->draft().actual = textOf(actual_); });

  platform::bindProvider(assessmentRow_, container_, allAssessmentsProvider,
                         [this](const auto&) { rebuildAssessmentRow(); });
  // Fills the row from the provider's present state, so it has content before the dialog is first
  // shown.
  rebuildAssessmentRow();
  show_all();
  // Bound last because show() reaches the buttons, the chip rows and the assessment field, all of
  // which must exist by then.
  platform::bindController(*this, container_, createTicketControllerProvider,
                           [this](CreateTicketController& controller) { show(controller); });
  // Once the overlay has placed the dialog and taken the focus inside it.
  platform::runLater(scope_, [this] { title_.grab_focus(); });
}

CreateTicketDialog::~CreateTicketDialog() = default;

// Reads the texts from the widgets and takes severity and steps from the draft, as those two have
// no widget that holds their value. Files and the linked assessment are not part of this input;
// they stay in the draft.
BugReportInput CreateTicketDialog::input() const {
  const BugReportDraft& draft = controller_->draft();
  return BugReportInput{.title = title_.get_text(),
                        .description = textOf(description_),
                        .severity = draft.severity,
                        .steps = draft.steps,
                        .expected = textOf(expected_),
                        .actual = textOf(actual_)};
}

// Throws the chips away and builds them again, so selection, colours and sensitivity come from the
// current draft, theme and submission state.
void CreateTicketDialog::rebuildSeverity() {
  discardChildren(severityRow_);
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  for (const std::string& severity : bugSeverities()) {
    const bool selected = controller_->draft().severity == severity;
    const Color color = ticketSeverityColor(severity, semanticColors(theme));
    auto* chip = Gtk::make_managed<Gtk::Button>();
    chip->set_name("create_ticket_severity_" + severity);
    chip->set_relief(Gtk::RELIEF_NONE);
    // The selected chip is filled with its severity colour at 50/255, about 20 percent opacity,
    // and bordered in the full colour. The others get a plain outline and no fill.
    auto* face = Gtk::make_managed<DecoratedBox>(
        selected
            ? BoxDecoration{.color = color.withOpacity(50.0 / 255),
                            .border = BoxBorder{color, 1},
                            .radius = AppShape::pillBorder}
            : BoxDecoration{.border = BoxBorder{theme.colorScheme.outlineVariant, 1}, .radius = AppShape::pillBorder});
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    row->set_margin_start(10);
    row->set_margin_end(10);
    row->set_margin_top(4);
    row->set_margin_bottom(4);
    if (selected) {
      auto* check = Gtk::make_managed<Gtk::Label>();
      check->set_markup(materialIconMarkup("check", 14, color));
      row->pack_start(*check, false, false);
    }
    TextStyle style = theme.textTheme.labelMedium;
    if (selected) style.fontWeight = 700;
    auto* label = Gtk::make_managed<Gtk::Label>();
    label->set_name("create_ticket_severity_label");
    label->set_markup(styledText(ticketSeverityLabel(severity), style, selected ? color : theme.colorScheme.onSurface));
    row->pack_start(*label, false, false);
    face->pack_start(*row, false, false);
    chip->add(*face);
    chip->set_sensitive(!submitting());
    // Severity is captured by value, so the handler has its own string after the loop ends. The
    // draft's severity is read at the moment of the click, and toggledSeverity works out the new
    // one from both.
    chip->signal_clicked().connect(
        [this, severity] { controller_->setSeverity(toggledSeverity(controller_->draft().severity, severity)); });
    severityRow_.pack_start(*chip, false, false);
  }
  severityRow_.show_all();
}

// Numbers follow from position and are not stored. With three steps, removing the first makes the
// old second and third show as 1 and 2 after the rebuild.
void CreateTicketDialog::rebuildSteps() {
  discardChildren(stepsBox_);
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const std::vector<std::string>& steps = controller_->draft().steps;
  for (std::size_t index = 0; index < steps.size(); ++index) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    row->set_name("create_ticket_step_" + std::to_string(index + 1));
    auto* number = Gtk::make_managed<Gtk::Label>();
    number->set_name("create_ticket_step_number");
    TextStyle style = theme.textTheme.labelSmall;
    style.fontWeight = 700;
    number->set_markup(styledText(std::to_string(index + 1), style, theme.colorScheme.onPrimary));
    number->set_size_request(22, 22);
    auto* circle = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = theme.colorScheme.primary, .circle = true});
    circle->pack_start(*number, true, true);
    circle->set_valign(Gtk::ALIGN_START);
    row->pack_start(*circle, false, false);
    auto* text = Gtk::make_managed<Gtk::Label>(steps[index]);
    text->set_name("create_ticket_step_text");
    text->set_xalign(0);
    text->set_line_wrap(true);
    row->pack_start(*text, true, true);
    Gtk::Button* remove = makeIconButton("create_ticket_remove_step", "close", "Remove step");
    remove->set_sensitive(!submitting());
    // The index fits the list this row was built from. Rows therefore have to be rebuilt after a
    // change to the steps, or a button would remove the wrong one.
    remove->signal_clicked().connect([this, index] { controller_->removeStep(index); });
    row->pack_start(*remove, false, false);
    stepsBox_.pack_start(*row, false, false);
  }
  stepsBox_.show_all();
}

void CreateTicketDialog::addStep() {
  // The new-step field stays enabled during a submission, so Enter can still arrive here although
  // the add button is off.
  if (submitting()) return;
  std::optional<std::string> step = stepToAdd(std::string(newStep_.get_text()));
  // When stepToAdd gives nothing, the field keeps its text and the steps stay as they are.
  if (!step) return;
  // Clearing the field also clears draft.newStep through its changed handler. Done before the step
  // is added, so the draft never holds the same text both as a step and as unfinished input.
  newStep_.set_text("");
  controller_->addStep(std::move(*step));
}

// Shows one of three things: the load error, a progress bar, or the search field with its options.
// Called by the constructor and again for new states of the assessments provider.
void CreateTicketDialog::rebuildAssessmentRow() {
  for (Gtk::Widget* child : assessmentRow_.get_children()) {
    // The field and the option box are members of the dialog and are used again, so they are just
    // taken out of the row. Labels and progress bars were made for one state and are discarded.
    if (child == &assessmentField_ || child == &assessmentOptions_) {
      assessmentRow_.remove(*child);
    } else {
      discardChild(assessmentRow_, *child);
    }
  }
  const auto& state = container_.read(allAssessmentsProvider);
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  // An error counts once loading has ended. During a retry the row shows the search field if an
  // earlier value is still there, and the progress bar if not.
  if (state.hasError() && !state.isLoading()) {
    auto* label = Gtk::make_managed<Gtk::Label>();
    label->set_name("create_ticket_assessments_error");
    label->set_xalign(0);
    label->set_line_wrap(true);
    label->set_markup(styledText("Could not load assessments: " + describeException(state.error()->exception).text,
                                 theme.textTheme.bodySmall, theme.colorScheme.error));
    assessmentRow_.pack_start(*label, false, false);
  } else if (!state.value()) {
    auto* bar = Gtk::make_managed<Gtk::ProgressBar>();
    bar->set_name("create_ticket_assessments_loading");
    bar->pulse();
    assessmentRow_.pack_start(*bar, false, false);
  } else {
    const bool none = state.value()->empty();
    assessmentField_.set_placeholder_text(none ? "No assessments available" : "Type to search\u2026");
    // The list may arrive while a ticket is being submitted, so the field must not become editable
    // merely because the row was rebuilt.
    assessmentField_.set_sensitive(!submitting());
    assessmentRow_.pack_start(assessmentField_, false, false);
    assessmentRow_.pack_start(assessmentOptions_, false, false);
  }
  assessmentRow_.show_all();
  // show_all() has just revealed the option box too; it is hidden again until focus or typing asks
  // for options.
  assessmentOptions_.set_visible(false);
}

void CreateTicketDialog::rebuildAssessmentOptions() {
  discardChildren(assessmentOptions_);
  const auto& state = container_.read(allAssessmentsProvider);
  if (!state.value() || submitting()) return;
  const std::string text = assessmentField_.get_text();
  const std::shared_ptr<Assessment>& picked = controller_->draft().assessment;
  // The field still shows the picked assessment's name, so the choice is made and a list would
  // just repeat it. Once the text differs, options are offered again.
  if (picked && text == assessmentNameOrId(*picked)) {
    assessmentOptions_.set_visible(false);
    return;
  }
  for (const std::shared_ptr<Assessment>& option : assessmentOptions(*state.value(), text)) {
    auto* button = Gtk::make_managed<Gtk::Button>();
    button->set_name("create_ticket_assessment_option");
    button->set_relief(Gtk::RELIEF_NONE);
    auto* label = Gtk::make_managed<Gtk::Label>(assessmentNameOrId(*option));
    label->set_xalign(0);
    label->set_ellipsize(Pango::ELLIPSIZE_END);
    label->set_max_width_chars(50);
    button->add(*label);
    // Capturing the shared pointer keeps the assessment alive for the click, even if the provider
    // has replaced its list since.
    button->signal_clicked().connect([this, option] {
      BugReportDraft& draft = controller_->draft();
      draft.assessment = option;
      draft.assessmentText = assessmentNameOrId(*option);
      // The draft already has its new values, so the changed handler is held off; it would
      // otherwise rebuild the options in the middle of this click. For the same reason the clear
      // icon is set here by hand.
      syncingAssessment_ = true;
      assessmentField_.set_text(draft.assessmentText);
      assessmentField_.set_icon_from_icon_name("edit-clear-symbolic", Gtk::ENTRY_ICON_SECONDARY);
      syncingAssessment_ = false;
      // Hidden and not emptied, since the button whose click is being handled is one of its
      // children.
      assessmentOptions_.set_visible(false);
    });
    assessmentOptions_.pack_start(*button, false, false);
  }
  assessmentOptions_.show_all();
  // With no match the box is hidden, so the form shows no empty gap under the field.
  assessmentOptions_.set_visible(!assessmentOptions_.get_children().empty());
}

// Draws one chip per attached file. During a submission the remove buttons are left out
// altogether, unlike the steps, whose buttons are there but disabled.
void CreateTicketDialog::rebuildFiles() {
  discardChildren(filesBox_);
  const std::vector<PlatformFile>& files = controller_->draft().files;
  for (std::size_t index = 0; index < files.size(); ++index) {
    auto* chip = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 2);
    chip->set_name("create_ticket_file");
    chip->pack_start(*Gtk::make_managed<Gtk::Label>(files[index].name()), false, false);
    if (!submitting()) {
      Gtk::Button* remove = makeIconButton("create_ticket_remove_file", "close", "Remove");
      remove->signal_clicked().connect([this, index] { controller_->removeFile(index); });
      chip->pack_start(*remove, false, false);
    }
    filesBox_.pack_start(*chip, false, false);
  }
  filesBox_.show_all();
}

void CreateTicketDialog::pickAttachments() { controller_->pickFiles(); }

// Brings the dialog in line with the controller. Title, description and the other typed texts are
// not written back here, so an update does not disturb the caret or selection while the user
// types.
void CreateTicketDialog::show(CreateTicketController& controller) {
  controller_ = &controller;
  // Once the dialog has been completed with true, further updates are ignored, so complete_ is not
  // called a second time from here.
  if (completed_) return;
  // Notices come before the check for a created ticket, so those that belong to a successful
  // creation are shown as well.
  for (const ScreenNotice& notice : controller.takeNotices()) {
    place_.show(notice.text, ToastOptions{.severity = notice.severity});
  }
  if (controller.created()) {
    // Set before the call, so an update that arrives while complete_ runs finds the dialog
    // finished. The return then leaves the widgets alone, as completing may take the dialog down.
    completed_ = true;
    complete_(true);
    return;
  }
  const bool on = controller.submitting();
  // The buttons are changed when the submission state flips and not on other updates, so a running
  // spinner is not restarted by a notice or a draft change.
  if (shownSubmitting_ != on) {
    shownSubmitting_ = on;
    cancelButton_->set_sensitive(!on);
    createButton_->set_sensitive(!on);
    addStepButton_->set_sensitive(!on);
    attachButton_->set_sensitive(!on);
    assessmentField_.set_sensitive(!on);
    // A GTK button holds a single child, so the label or spinner has to go before the other can
    // take its place.
    createButton_->remove();
    if (on) {
      auto* spinner = Gtk::make_managed<Gtk::Spinner>();
      spinner->set_name("create_ticket_progress");
      spinner->start();
      createButton_->add(*spinner);
      spinner->show();
    } else {
      createButton_->set_label("Create");
    }
  }
  // Rebuilt on each update, since these rows depend on the draft and also on whether a submission
  // is running.
  rebuildSeverity();
  rebuildSteps();
  rebuildFiles();
}

void CreateTicketDialog::submit() {
  // Enter in the title field gets here even while the Create button is disabled; this keeps it
  // from starting a second submission.
  if (submitting()) return;
  std::optional<BugReportRequest> request = bugReportRequestOf(input());
  // Nothing is sent without a title: the error appears under the field and the focus moves there,
  // and the other entries stay as typed.
  if (!request) {
    titleError_.show();
    title_.grab_focus();
    return;
  }
  controller_->create(std::move(request->name), std::move(request->description));
}

// Opens the dialog over the given widget. The result is true once a ticket has been created and
// empty after Cancel. The container is held by address, so it must outlive the dialog.
Future<std::optional<bool>> showCreateTicketDialog(Gtk::Widget& context, platform::ProviderContainer& container) {
  // Taken from the context now and copied into the builder, so the dialog can show its notices
  // without holding on to the context widget.
  ToastPlace place(context);
  platform::ProviderContainer* owner = &container;
  OverlayDialogBuilder<bool> builder = [owner, place](OverlayDialogComplete<bool> complete) {
    auto card = std::make_unique<DecoratedBox>(BoxDecoration{});
    // The callback gets the plain pointer because the owning one is returned from the builder; the
    // card starts without decoration and receives its colour and corners here.
    followScreenTheme(*card, [card = card.get()](const ThemeData& theme) {
      card->setDecoration(BoxDecoration{.color = theme.colorScheme.surface, .radius = AppShape::lgBorder});
    });
    auto* dialog = Gtk::make_managed<CreateTicketDialog>(*owner, std::move(complete), place);
    dialog->set_margin_start(24);
    dialog->set_margin_end(24);
    dialog->set_margin_top(20);
    dialog->set_margin_bottom(20);
    card->pack_start(*dialog, true, true);
    card->show_all();
    return card;
  };
  return showOverlayDialog<bool>(context, std::move(builder));
}

}  // namespace tessarel
