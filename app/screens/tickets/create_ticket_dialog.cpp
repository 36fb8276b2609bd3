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
#include "shared/src/api/write_outcome.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/files/file_picker_lock.h"
#include "shared/src/files/installed_file_selector.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/line_item.h"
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
  title_.signal_activate().connect([this] { submit(); });
  column->pack_start(title_, false, false);
  // Said at the field once a Create found it blank, and gone as soon as it holds a title.
  titleError_.set_name("create_ticket_name_error");
  titleError_.set_xalign(0);
  titleError_.set_no_show_all(true);
  followScreenTheme(titleError_, [this](const ThemeData& theme) {
    titleError_.set_markup(styledText(kBugReportTitleRequired, theme.textTheme.bodySmall, theme.colorScheme.error));
  });
  title_.signal_changed().connect([this] {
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
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->set_propagate_natural_height(true);
  scroller->set_max_content_height(620);
  scroller->add(*column);
  pack_start(*scroller, true, true);

  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  actions->set_halign(Gtk::ALIGN_END);
  cancelButton_ = Gtk::make_managed<Gtk::Button>("Cancel");
  cancelButton_->set_name("create_ticket_cancel");
  cancelButton_->set_relief(Gtk::RELIEF_NONE);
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
    if (syncingAssessment_) return;
    assessmentField_.set_icon_from_icon_name(assessmentField_.get_text().empty() ? "" : "edit-clear-symbolic",
                                             Gtk::ENTRY_ICON_SECONDARY);
    if (assessment_ && isUnicodeBlank(std::string(assessmentField_.get_text()))) assessment_.reset();
    rebuildAssessmentOptions();
  });
  assessmentField_.set_icon_tooltip_text("Clear", Gtk::ENTRY_ICON_SECONDARY);
  assessmentField_.signal_icon_release().connect([this](Gtk::EntryIconPosition position, const GdkEventButton*) {
    if (position != Gtk::ENTRY_ICON_SECONDARY || submitting_) return;
    assessmentField_.set_text("");
    assessment_.reset();
  });
  assessmentField_.signal_focus_in_event().connect([this](GdkEventFocus*) {
    rebuildAssessmentOptions();
    return false;
  });
  assessmentOptions_.set_name("create_ticket_assessment_options");

  platform::bindProvider(assessmentRow_, container_, allAssessmentsProvider,
                         [this](const auto&) { rebuildAssessmentRow(); });
  rebuildSeverity();
  rebuildSteps();
  rebuildAssessmentRow();
  rebuildFiles();
  show_all();
  // Once the overlay has placed the dialog and taken the focus inside it.
  platform::runLater(scope_, [this] { title_.grab_focus(); });
}

CreateTicketDialog::~CreateTicketDialog() = default;

BugReportInput CreateTicketDialog::input() const {
  return BugReportInput{.title = title_.get_text(),
                        .description = textOf(description_),
                        .severity = severity_,
                        .steps = steps_,
                        .expected = textOf(expected_),
                        .actual = textOf(actual_)};
}

void CreateTicketDialog::rebuildSeverity() {
  discardChildren(severityRow_);
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  for (const std::string& severity : bugSeverities()) {
    const bool selected = severity_ == severity;
    const Color color = ticketSeverityColor(severity, semanticColors(theme));
    auto* chip = Gtk::make_managed<Gtk::Button>();
    chip->set_name("create_ticket_severity_" + severity);
    chip->set_relief(Gtk::RELIEF_NONE);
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
    chip->set_sensitive(!submitting_);
    chip->signal_clicked().connect([this, severity] {
      if (submitting_) return;
      severity_ = toggledSeverity(severity_, severity);
      rebuildSeverity();
    });
    severityRow_.pack_start(*chip, false, false);
  }
  severityRow_.show_all();
}

void CreateTicketDialog::rebuildSteps() {
  discardChildren(stepsBox_);
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  for (std::size_t index = 0; index < steps_.size(); ++index) {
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
    auto* text = Gtk::make_managed<Gtk::Label>(steps_[index]);
    text->set_name("create_ticket_step_text");
    text->set_xalign(0);
    text->set_line_wrap(true);
    row->pack_start(*text, true, true);
    Gtk::Button* remove = makeIconButton("create_ticket_remove_step", "close", "Remove step");
    remove->set_sensitive(!submitting_);
    remove->signal_clicked().connect([this, index] {
      if (submitting_ || index >= steps_.size()) return;
      steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(index));
      rebuildSteps();
    });
    row->pack_start(*remove, false, false);
    stepsBox_.pack_start(*row, false, false);
  }
  stepsBox_.show_all();
}

void CreateTicketDialog::addStep() {
  if (submitting_) return;
  const std::optional<std::string> step = stepToAdd(std::string(newStep_.get_text()));
  if (!step) return;
  steps_.push_back(*step);
  newStep_.set_text("");
  rebuildSteps();
}

void CreateTicketDialog::rebuildAssessmentRow() {
  for (Gtk::Widget* child : assessmentRow_.get_children()) {
    if (child == &assessmentField_ || child == &assessmentOptions_) {
      assessmentRow_.remove(*child);
    } else {
      discardChild(assessmentRow_, *child);
    }
  }
  const auto& state = container_.read(allAssessmentsProvider);
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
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
    assessmentField_.set_sensitive(!submitting_);
    assessmentRow_.pack_start(assessmentField_, false, false);
    assessmentRow_.pack_start(assessmentOptions_, false, false);
  }
  assessmentRow_.show_all();
  assessmentOptions_.set_visible(false);
}

void CreateTicketDialog::rebuildAssessmentOptions() {
  discardChildren(assessmentOptions_);
  const auto& state = container_.read(allAssessmentsProvider);
  if (!state.value() || submitting_) return;
  const std::string text = assessmentField_.get_text();
  if (assessment_ && text == assessmentNameOrId(*assessment_)) {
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
    button->signal_clicked().connect([this, option] {
      assessment_ = option;
      syncingAssessment_ = true;
      assessmentField_.set_text(assessmentNameOrId(*option));
      assessmentField_.set_icon_from_icon_name("edit-clear-symbolic", Gtk::ENTRY_ICON_SECONDARY);
      syncingAssessment_ = false;
      assessmentOptions_.set_visible(false);
    });
    assessmentOptions_.pack_start(*button, false, false);
  }
  assessmentOptions_.show_all();
  assessmentOptions_.set_visible(!assessmentOptions_.get_children().empty());
}

void CreateTicketDialog::rebuildFiles() {
  discardChildren(filesBox_);
  for (std::size_t index = 0; index < files_.size(); ++index) {
    auto* chip = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 2);
    chip->set_name("create_ticket_file");
    chip->pack_start(*Gtk::make_managed<Gtk::Label>(files_[index].name()), false, false);
    if (!submitting_) {
      Gtk::Button* remove = makeIconButton("create_ticket_remove_file", "close", "Remove");
      remove->signal_clicked().connect([this, index] {
        if (submitting_ || index >= files_.size()) return;
        files_.erase(files_.begin() + static_cast<std::ptrdiff_t>(index));
        rebuildFiles();
      });
      chip->pack_start(*remove, false, false);
    }
    filesBox_.pack_start(*chip, false, false);
  }
  filesBox_.show_all();
}

void CreateTicketDialog::pickAttachments() {
  if (submitting_) return;
  platform::spawn(scope_, picking(scope_.token(), this));
}

Future<void> CreateTicketDialog::picking(platform::CancellationToken token, CreateTicketDialog* self) {
  platform::FileSelectorClient* selector = InstalledFileSelector::get();
  if (!selector) co_return;
  Future<std::vector<PlatformFile>> choosing = FilePickerLock::pickFiles(*selector, PickFilesOptions{});
  std::vector<PlatformFile> picked = co_await choosing;
  if (token.isCancelled() || picked.empty()) co_return;
  for (PlatformFile& file : picked) self->files_.push_back(std::move(file));
  self->rebuildFiles();
}

void CreateTicketDialog::setSubmitting(bool on) {
  submitting_ = on;
  cancelButton_->set_sensitive(!on);
  createButton_->set_sensitive(!on);
  addStepButton_->set_sensitive(!on);
  attachButton_->set_sensitive(!on);
  assessmentField_.set_sensitive(!on);
  if (on) {
    createButton_->remove();
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_name("create_ticket_progress");
    spinner->start();
    createButton_->add(*spinner);
    spinner->show();
  } else {
    createButton_->remove();
    createButton_->set_label("Create");
  }
  rebuildSeverity();
  rebuildSteps();
  rebuildFiles();
}

void CreateTicketDialog::submit() {
  if (submitting_) return;
  std::optional<BugReportRequest> request = bugReportRequestOf(input());
  if (!request) {
    titleError_.show();
    title_.grab_focus();
    return;
  }
  setSubmitting(true);
  platform::spawn(scope_,
                  creating(scope_.token(), this, &container_, std::move(*request), assessment_, files_, place_));
}

Future<void> CreateTicketDialog::creating(platform::CancellationToken token, CreateTicketDialog* self,
                                          platform::ProviderContainer* container, BugReportRequest request,
                                          std::shared_ptr<Assessment> assessment, std::vector<PlatformFile> files,
                                          ToastPlace place) {
  // The store's work is not the dialog's: a dialog closed meanwhile does not cancel it.
  Future<std::shared_ptr<LineItem>> creating =
      container->notifier(ticketProvider)
          .createTicket(std::move(request.name), std::move(request.description), std::move(assessment),
                        std::move(files));
  const std::exception_ptr failure = co_await platform::failureOf(creating);
  if (!failure) {
    if (!token.isCancelled()) self->complete_(true);
    co_return;
  }
  const std::string text = describeException(failure).text;
  try {
    std::rethrow_exception(failure);
  } catch (const TicketAttachmentError&) {
    logError("Failed to add attachment: " + text);
    if (!token.isCancelled()) self->complete_(true);
    showErrorToast(place, "Failed to add attachment: " + text);
    co_return;
  } catch (...) {
  }
  logError("Failed to create ticket: " + text);
  if (token.isCancelled()) co_return;
  self->setSubmitting(false);
  // A lost answer, found out: its own words say whether it may be filed again.
  showErrorToast(place, notConfirmed(failure) ? text : "Failed to create ticket: " + text);
}

Future<std::optional<bool>> showCreateTicketDialog(Gtk::Widget& context, platform::ProviderContainer& container) {
  ToastPlace place(context);
  platform::ProviderContainer* owner = &container;
  OverlayDialogBuilder<bool> builder = [owner, place](OverlayDialogComplete<bool> complete) {
    auto card = std::make_unique<DecoratedBox>(BoxDecoration{});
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
