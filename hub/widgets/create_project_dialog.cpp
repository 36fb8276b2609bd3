/*
 * Shows a modal form for a new project and returns the created project, or null when there is
 * none. The card is a view over a controller in the provider container: edits are written to the
 * controller's draft, and each change it announces leads back to show, which redraws the status,
 * the chips and the buttons. Submitting only starts the controller's work; the card closes when a
 * later show finds a created project to take. Pickers run as coroutines in the card's scope and
 * check its token before touching the card again.
 */
#include "hub/widgets/create_project_dialog.h"

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>

#include <utility>
#include <vector>

#include "hub/providers/create_project_controller.h"
#include "hub/shared/cadix/cadix_attachment_picker.h"
#include "hub/widgets/issue_badges.h"
#include "hub/widgets/issue_pickers.h"
#include "hub/widgets/markdown_editor.h"
#include "platform/async/cancellation.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/assessment.h"
#include "shared/src/theme/box_decoration.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"
#include "shared/src/widgets/toast.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using Project = std::shared_ptr<tessarel::Assessment>;
using ProjectDialogComplete = tessarel::OverlayDialogComplete<Project>;

// A minimum, as it is used as a size request; the height is left to the content.
constexpr int kCreateProjectWidth = 480;

// Builds the small semibold caption placed above or beside a field. The text is copied into the
// callback because the markup is made from the theme there, and the caller's string may be gone by
// then.
Gtk::Label* createProjectCaption(const std::string& text) {
  auto* label = tessarel::makeThemedMarkupLabel("create_project_caption", [text](const tessarel::ThemeData& theme) {
    return tessarel::textSpan(text, {.color = theme.colorScheme.onSurfaceVariant,
                                     .points = pointsOf(theme.textTheme.labelMedium.fontSize),
                                     .weight = 600});
  });
  label->set_xalign(0);
  return label;
}

// The dialog's content. The constructor binds the controller first, fills the fields from its
// draft and then connects their signals; from then on the controller holds the state and the
// widgets follow it.
class CreateProjectCard : public tessarel::DecoratedBox {
 public:
  CreateProjectCard(platform::ProviderContainer& container, ProjectDialogComplete complete)
      : tessarel::DecoratedBox(tessarel::BoxDecoration{}), complete_(std::move(complete)) {
    set_name("create_project_dialog");
    set_orientation(Gtk::ORIENTATION_VERTICAL);
    set_size_request(kCreateProjectWidth, -1);
    set_halign(Gtk::ALIGN_CENTER);
    set_valign(Gtk::ALIGN_CENTER);

    auto* title = tessarel::makeThemedMarkupLabel("create_project_title", [](const tessarel::ThemeData& theme) {
      return tessarel::textSpan("New Project", {.color = theme.colorScheme.onSurface,
                                                .points = pointsOf(theme.textTheme.titleLarge.fontSize),
                                                .weight = 600});
    });
    title->set_xalign(0);
    title->set_margin_start(24);
    title->set_margin_end(24);
    title->set_margin_top(20);
    title->set_margin_bottom(12);
    pack_start(*title, false, false);

    column_.set_margin_start(24);
    column_.set_margin_end(24);
    column_.pack_start(*createProjectCaption("Project name"), false, false);
    name_.set_name("project_name_field");
    name_.set_placeholder_text("e.g. Website Redesign");
    // Bound before the fields are made, because their first contents come from the draft. While
    // this call runs controller_ is still null, and the callback must not reach show then: it
    // reads through that pointer and needs widgets that do not exist yet.
    controller_ = &platform::bindController(*this, container, createProjectControllerProvider,
                                            [this](CreateProjectController& creating) {
                                              // The first show is the build below.
                                              if (controller_) show(creating);
                                            });
    // Filled before the changed signal is connected, so restoring the draft is not reported back
    // to the controller as an edit.
    name_.set_text(controller_->draft().name);
    name_.signal_changed().connect([this] { controller_->setName(name_.get_text()); });
    name_.signal_activate().connect([this] { submit(); });
    // After the overlay has moved the focus into the card on its own map.
    name_.signal_map().connect([this] { platform::runAfterFrame(scope_, [this] { name_.grab_focus(); }); });
    column_.pack_start(name_, false, false);

    auto* description = createProjectCaption("Description");
    description->set_margin_top(8);
    column_.pack_start(*description, false, false);
    // Created here and not as a plain member, because its first text comes from the draft, which
    // cannot be read before the bind.
    editor_ = Gtk::make_managed<MarkdownEditor>(
        controller_->draft().description,
        MarkdownEditor::Options{.placeholder = "What is this project about?", .minLines = 6, .maxLines = 14});
    editor_->set_name("create_project_description");
    editor_->signalChanged().connect([this](const std::string& text) { controller_->setDescription(text); });
    column_.pack_start(*editor_, false, false);

    auto* statusRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    statusRow->set_margin_top(8);
    statusRow->pack_start(*createProjectCaption("Status"), false, false);
    status_.set_name("create_project_status");
    status_.signal_clicked().connect([this] { pickStatus(); });
    statusRow->pack_start(status_, true, true);
    column_.pack_start(*statusRow, false, false);
    showStatus();

    auto* attachRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    attachRow->set_margin_top(8);
    attachRow->pack_start(*createProjectCaption("Attachments"), true, true);
    attach_.set_name("create_project_attach");
    attach_.set_relief(Gtk::RELIEF_NONE);
    auto* attachContent = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    attachContent->pack_start(*tessarel::makeMaterialIcon("attach_file", 16), false, false);
    attachContent->pack_start(*Gtk::make_managed<Gtk::Label>("Attach files"), false, false);
    attach_.add(*attachContent);
    attach_.signal_clicked().connect([this] { pickFiles(); });
    attachRow->pack_start(attach_, false, false);
    column_.pack_start(*attachRow, false, false);
    chips_.set_name("create_project_attachments");
    column_.pack_start(chips_, false, false);

    scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    // With the natural height propagated, the form takes the height it needs up to the 560 pixels
    // set below; a taller form, for instance one with many attachments, scrolls.
    scroller_.set_propagate_natural_height(true);
    scroller_.set_max_content_height(560);
    scroller_.add(column_);
    pack_start(scroller_, true, true);

    cancel_.set_name("create_project_cancel");
    cancel_.set_relief(Gtk::RELIEF_NONE);
    // An empty optional is the cancelled result, which showCreateProjectDialog turns into null.
    cancel_.signal_clicked().connect([this] { complete_(std::nullopt); });
    confirm_.set_name("create_project_confirm");
    confirm_.get_style_context()->add_class("suggested-action");
    confirm_.signal_clicked().connect([this] { submit(); });
    spinner_.set_size_request(16, 16);
    spinner_.set_name("create_project_spinner");
    actions_.set_halign(Gtk::ALIGN_END);
    actions_.set_margin_start(24);
    actions_.set_margin_end(24);
    actions_.set_margin_top(16);
    actions_.set_margin_bottom(20);
    actions_.pack_start(cancel_, false, false);
    actions_.pack_start(confirm_, false, false);
    pack_start(actions_, false, false);
    // Gives the confirm button its first child and builds the chips too, so a card opened with
    // attachments in the draft, or during a submit, starts out right.
    showSubmitting();

    tessarel::followScreenTheme(*this, [this](const tessarel::ThemeData& theme) {
      setDecoration(
          tessarel::BoxDecoration{.color = theme.colorScheme.surface, .radius = tessarel::BorderRadius::circular(16)});
    });
    show_all();
  }

 private:
  // A button holds a single child, so the old badge has to be discarded before the new one is
  // added.
  void showStatus() {
    tessarel::discardChildren(status_);
    status_.add(*Gtk::make_managed<StatusBadge>(controller_->draft().status, 11));
    status_.show_all();
  }

  // Rebuilds every chip from the draft. The names and the remove handlers use positions, so a
  // partial update would leave them pointing at the wrong file: after removing 0 from files 0, 1
  // and 2, the former 1 and 2 must become 0 and 1.
  void showChips() {
    tessarel::discardChildren(chips_);
    const std::vector<tessarel::PlatformFile>& attachments = controller_->draft().attachments;
    const bool submitting = controller_->submitting();
    for (std::size_t index = 0; index < attachments.size(); ++index) {
      auto* chip = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
      chip->set_name("create_project_attachment_" + std::to_string(index));
      chip->get_style_context()->add_class("create-project-chip");
      auto* name = Gtk::make_managed<Gtk::Label>(attachments[index].name());
      // Cutting in the middle keeps the start of the file name and its extension readable.
      name->set_ellipsize(Pango::ELLIPSIZE_MIDDLE);
      name->set_xalign(0);
      chip->pack_start(*name, true, true);
      auto* remove = Gtk::make_managed<Gtk::Button>();
      remove->set_name("create_project_attachment_remove_" + std::to_string(index));
      remove->set_relief(Gtk::RELIEF_NONE);
      remove->set_tooltip_text("Remove");
      remove->add(*tessarel::makeMaterialIcon("close", 14));
      remove->set_sensitive(!submitting);
      // Not inside the cross's own click: removing rebuilds the chips.
      remove->signal_clicked().connect(
          [this, index] { platform::runLater(scope_, [this, index] { controller_->removeAttachment(index); }); });
      chip->pack_start(*remove, false, false);
      chips_.pack_start(*chip, false, false);
    }
    chips_.show_all();
  }

  // What the controller holds now: its picks, whether it submits, and the outcome of a submit that ended.
  void show(CreateProjectController& creating) {
    // Notices come before the outcome, so a failed submit shows its message and then falls through
    // to make the form usable again.
    for (const ControllerNotice& notice : creating.takeNotices()) {
      (void)tessarel::showToast(*this, notice.text, {.severity = notice.severity, .name = "create_project_error"});
    }
    // Completing ends the dialog's job, so the method returns at once and redraws nothing on a
    // card that may be going away.
    if (CreateProjectController::Project created = creating.takeCreated()) {
      complete_(std::move(created));
      return;
    }
    showStatus();
    showSubmitting();
  }

  // Switches the buttons between idle and submitting, swaps the content of the confirm button and
  // rebuilds the chips, whose crosses depend on the same flag.
  void showSubmitting() {
    const bool submitting = controller_->submitting();
    for (Gtk::Widget* control : std::vector<Gtk::Widget*>{&cancel_, &confirm_, &status_, &attach_}) {
      control->set_sensitive(!submitting);
    }
    // Both are the card's own: taken out and put back, never destroyed.
    if (confirm_.get_child()) confirm_.remove();
    if (submitting) {
      confirm_.add(spinner_);
      spinner_.start();
    } else {
      spinner_.stop();
      confirm_.add(createLabel_);
    }
    // The child just put in may not have been shown yet: the constructor's show_all reaches just
    // the one that was inside the button at that time.
    confirm_.show_all();
    showChips();
  }

  // Opens the status picker at the button with the draft's status preselected. The choice goes to
  // the controller, and the badge changes when the controller announces it.
  void pickStatus() {
    if (controller_->submitting()) return;
    // The coroutine gets the card, the token and the future as parameters because parameters are
    // copied or moved into its frame. Captures would live in the lambda object, a temporary that
    // is gone once this statement ends, while the coroutine may still be waiting.
    platform::spawn(scope_,
                    [](CreateProjectCard* self, platform::CancellationToken alive,
                       platform::Future<std::optional<tessarel::ProcessingStatus>> picking) -> platform::Future<void> {
                      const std::optional<tessarel::ProcessingStatus> picked = co_await picking;
                      // The token is tested before self is used, since the card may have been
                      // destroyed during the wait. An empty result means nothing was picked and
                      // leaves the status as it was.
                      if (alive.isCancelled() || !picked) co_return;
                      self->controller_->setStatus(*picked);
                    }(this, scope_.token(), showStatusPicker(status_, controller_->draft().status)));
  }

  // Works like pickStatus, with parameters in place of captures for the same reason, but expects a
  // list of files.
  void pickFiles() {
    if (controller_->submitting()) return;
    platform::spawn(scope_,
                    [](CreateProjectCard* self, platform::CancellationToken alive,
                       platform::Future<std::vector<tessarel::PlatformFile>> picking) -> platform::Future<void> {
                      std::vector<tessarel::PlatformFile> picked = co_await picking;
                      // An empty list means no file was chosen, so the controller is not told.
                      // Otherwise the files are added to those already in the draft.
                      if (alive.isCancelled() || picked.empty()) co_return;
                      self->controller_->addAttachments(std::move(picked));
                    }(this, scope_.token(), pickAttachmentFiles(*this)));
  }

  // The outcome comes back through the controller.
  void submit() {
    // The result of the wrapped submit is not read here. Success and failure both reach the card
    // through show, as a created project or as a notice.
    platform::spawn(scope_, platform::failureOf(controller_->submit(), platform::Cancellation::returned));
  }

  // The dialog's, in the container; it outlives the card.
  CreateProjectController* controller_ = nullptr;
  // Called with an empty optional from the cancel button and with the project from show.
  ProjectDialogComplete complete_;
  Gtk::ScrolledWindow scroller_;
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 6};
  Gtk::Entry name_;
  // Owned by the column it is packed into, as a managed widget.
  MarkdownEditor* editor_ = nullptr;
  Gtk::Button status_;
  Gtk::Button attach_;
  Gtk::Box chips_{Gtk::ORIENTATION_VERTICAL, 4};
  Gtk::Box actions_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Button cancel_{"Cancel"};
  Gtk::Button confirm_;
  // Takes turns with createLabel_ as the child of confirm_; at most one of them is inside the
  // button.
  Gtk::Spinner spinner_;
  Gtk::Label createLabel_{"Create"};
  // Declared last so that it is destroyed first, while the widgets and the controller pointer used
  // by the scope's pending work still exist.
  platform::CancellationScope scope_;
};

}  // namespace

// A coroutine with reference parameters: its frame keeps references and not copies, so the
// container has to live until the future completes.
platform::Future<Project> showCreateProjectDialog(Gtk::Widget& context, platform::ProviderContainer& container) {
  platform::Future<std::optional<Project>> asking = tessarel::showOverlayDialog<Project>(
      context,
      [&container](ProjectDialogComplete complete) {
        return std::unique_ptr<Gtk::Widget>(std::make_unique<CreateProjectCard>(container, std::move(complete)));
      },
      tessarel::OverlayDialogOptions{.barrierMayDismiss = [&container] {
        // A click outside the card closes it unless a submit is running. The existence test comes
        // first, so the notifier is not asked for when there is none; in that case dismissal is
        // allowed.
        return !container.exists(createProjectControllerProvider) ||
               !container.notifier(createProjectControllerProvider).submitting();
      }});
  const std::optional<Project> project = co_await asking;
  // Folds the two layers into one: no answer at all becomes null, and an answer is returned as the
  // project it holds.
  co_return project ? *project : nullptr;
}

}  // namespace cadix
