/*
 * Shows an issue's files in a card and runs the picks, deletes, previews and downloads started
 * there. The section binds two providers keyed by the issue id: the controller, for error notices
 * and the upload flag, and the attachment list, which rebuilds the tiles whenever it reports a
 * state. Uploads and deletes go through the controller, while a tile handles its own preview and
 * download. Coroutines are spawned on the scope of the widget that starts them and carry its
 * token, which they test after a wait before they touch that widget again.
 */
#include "hub/widgets/attachment_section.h"

#include <gtkmm/label.h>

#include <chrono>
#include <exception>
#include <optional>
#include <utility>

#include "hub/models/file_preview_item.h"
#include "hub/providers/attachment_notifier.h"
#include "hub/providers/issue_thread_controllers.h"
#include "hub/services/cadix_file_download.h"
#include "hub/shared/cadix/cadix_attachment_picker.h"
#include "hub/shared/cadix/cadix_config_scope.h"
#include "hub/shared/cadix/cadix_toasts.h"
#include "hub/widgets/issue_badges.h"
#include "hub/widgets/section_label_text.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/router/navigator.h"
#include "platform/state/async_value.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/files/installed_file_selector.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/app_card.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using tessarel::SupportedFileType;

// An upper limit only: downloading hides this toast itself when the save succeeds or fails.
constexpr auto kSavingToastLimit = std::chrono::seconds(60);
constexpr auto kSavedToastDuration = std::chrono::seconds(3);

enum class AttachmentTextRole { name, muted, error };

// Returns a managed label, owned by the container it is packed into. Text and role are captured by
// value because the markup is built anew in each theme callback. The muted role replaces the whole
// style and adds italics, while the error role changes only the colour and keeps the size of a
// name.
Gtk::Label* attachmentLabel(const std::string& text, AttachmentTextRole role, const std::string& name = {}) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  if (!name.empty()) label->set_name(name);
  label->set_xalign(0);
  label->set_ellipsize(Pango::ELLIPSIZE_END);
  tessarel::followScreenTheme(*label, [label, text, role](const tessarel::ThemeData& theme) {
    const auto& colors = theme.colorScheme;
    tessarel::SpanStyle style{.color = colors.onSurface, .points = pointsOf(13)};
    if (role == AttachmentTextRole::muted) style = {.color = colors.onSurfaceVariant, .points = pointsOf(12)};
    if (role == AttachmentTextRole::error) style.color = colors.error;
    const std::string markup = tessarel::textSpan(text, style);
    label->set_markup(role == AttachmentTextRole::muted ? "<i>" + markup + "</i>" : markup);
  });
  return label;
}

// The label is managed, so a caller that keeps the pointer, as the tile does to hide and show its
// icons, only borrows it and must not use it after the row that owns it is gone.
Gtk::Label* attachmentIcon(const std::string& icon, int size, bool primary) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  tessarel::hideIconGlyph(*label);
  tessarel::followScreenTheme(*label, [label, icon, size, primary](const tessarel::ThemeData& theme) {
    label->set_markup(tessarel::materialIconMarkup(
        icon, size, primary ? theme.colorScheme.primary : theme.colorScheme.onSurfaceVariant));
  });
  return label;
}

Gtk::Spinner* attachmentSpinner(Gtk::Spinner& spinner, const std::string& name) {
  spinner.set_name(name);
  spinner.set_size_request(16, 16);
  // Keeps show_all from revealing an idle spinner. Only showUploading and showDownloading make
  // these spinners visible, together with starting them.
  spinner.set_no_show_all(true);
  return &spinner;
}

}  // namespace

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// new file kind. The last three kinds leave the switch and share the plain document picture.
std::string attachmentKindIcon(SupportedFileType kind) {
  switch (kind) {
    case SupportedFileType::pdf:
    case SupportedFileType::markdown:
      return "picture_as_pdf";
    case SupportedFileType::xlsx:
    case SupportedFileType::xls:
    case SupportedFileType::csv:
      return "table_chart";
    case SupportedFileType::image:
      return "image";
    case SupportedFileType::audio:
      return "audiotrack";
    case SupportedFileType::msg:
      return "mail_outline";
    case SupportedFileType::html:
      return "code";
    case SupportedFileType::cad:
      return "architecture";
    case SupportedFileType::bim:
      return "view_in_ar";
    case SupportedFileType::docx:
    case SupportedFileType::doc:
    case SupportedFileType::unsupported:
      break;
  }
  return "description";
}

AttachmentSection::AttachmentSection(platform::ProviderContainer& container, std::string issueId)
    : tessarel::DecoratedBox(tessarel::BoxDecoration{}), container_(container), issueId_(std::move(issueId)) {
  set_name("attachment_section");
  tessarel::followScreenTheme(
      *this, [this](const tessarel::ThemeData& theme) { setDecoration(tessarel::ContentCard::decorationFor(theme)); });
  column_.set_border_width(16);
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  header->pack_start(*Gtk::make_managed<SectionHeadingText>("Attachments", "attachment_section_heading"), false, false);
  attach_.set_name("attachment_attach");
  attach_.set_relief(Gtk::RELIEF_NONE);
  attach_.add(*attachmentIcon("attach_file", 18, false));
  tessarel::nameIconControl(attach_, "Attach file");
  // The pick runs in the section's scope and gets its token, because the file dialog may still be
  // open when the section is destroyed.
  attach_.signal_clicked().connect([this] { platform::spawn(scope_, picking(this, scope_.token())); });
  header->pack_end(attach_, false, false);
  header->pack_end(*attachmentSpinner(uploading_, "attachment_uploading"), false, false);
  column_.pack_start(*header, false, false);
  list_.set_name("attachment_list");
  column_.pack_start(list_, false, false);
  pack_start(column_, true, true);
  // The callback can run before bindController returns, while controller_ is still null. Notices
  // are shown even then, but showUploading reads controller_ and has to wait for the assignment.
  controller_ = &platform::bindController(*this, container_, attachmentSectionControllerProvider(issueId_),
                                          [this](AttachmentSectionController& section) {
                                            for (const ControllerNotice& notice : section.takeNotices()) {
                                              showErrorToast(*this, notice.text);
                                            }
                                            // The first show is the constructor's.
                                            if (controller_) showUploading();
                                          });
  platform::bindProvider(
      list_, container_, attachmentProvider(issueId_), [this](const platform::AsyncValue<AttachmentList>& state) {
        // Each state rebuilds the list from nothing, so a tile lives only until the next one.
        // Pointers to tiles must not be kept outside the list.
        tessarel::discardChildren(list_);
        // A real error is shown even if the state still holds a value. A cancelled load does not
        // count as a failure: it falls through to the spinner, or to the files if there is a
        // value.
        if (state.hasError() && !state.error()->isCancellation()) {
          list_.pack_start(
              *attachmentLabel("Failed to load attachments", AttachmentTextRole::error, "attachment_section_error"),
              false, false);
        } else if (!state.hasValue()) {
          auto* spinner = Gtk::make_managed<Gtk::Spinner>();
          spinner->set_name("attachment_section_loading");
          spinner->set_size_request(18, 18);
          spinner->set_halign(Gtk::ALIGN_CENTER);
          spinner->start();
          list_.pack_start(*spinner, false, false);
        } else if (state.value()->empty()) {
          list_.pack_start(*attachmentLabel("No attachments", AttachmentTextRole::muted, "attachment_section_empty"),
                           false, false);
        } else {
          for (const auto& file : *state.value()) {
            // The tile's constructor dereferences its file, so null entries must be dropped here.
            if (!file) continue;
            // The removal runs in the section's scope, not the tile's, so it does not depend on
            // the tile surviving the next rebuild. The captured pointer keeps the file record
            // alive for it.
            list_.pack_start(*Gtk::make_managed<AttachmentTile>(
                                 file, [this, file] { platform::spawn(scope_, controller_->remove(file)); }),
                             false, false);
          }
        }
        // New GTK widgets start hidden, so every rebuild has to show its children again.
        list_.show_all();
      });
  show_all();
  // Must follow show_all, which would otherwise bring the attach button back while an upload is
  // already running, as when the view is opened again on the same issue.
  showUploading();
}

AttachmentSection::~AttachmentSection() = default;

// Shows either the attach button or the spinner, never both. Needs controller_ to be set.
void AttachmentSection::showUploading() {
  const bool uploading = controller_->uploading();
  attach_.set_visible(!uploading);
  uploading_.set_visible(uploading);
  if (uploading) {
    uploading_.start();
  } else {
    uploading_.stop();
  }
}

// Static, with the widget passed as a pointer, because the coroutine may still be waiting when the
// section is gone. The upload flag is read first, so no dialog opens while a file is going up.
platform::Future<void> AttachmentSection::picking(AttachmentSection* self, platform::CancellationToken alive) {
  if (self->controller_->uploading()) co_return;
  platform::Future<std::optional<tessarel::PlatformFile>> choosing = pickAttachmentFile(*self);
  const std::optional<tessarel::PlatformFile> file = co_await choosing;
  // The token comes before any further use of self. An empty result means that there is nothing to
  // upload, and the pick ends silently.
  if (alive.isCancelled() || !file) co_return;
  platform::Future<void> uploading = self->controller_->upload(*file);
  // Nothing of self is used after this wait, so no second token test is needed.
  co_await uploading;
}

// The file must not be null; its fields may be. A missing id leaves the widget names with their
// bare prefix, and a missing name is shown as "Unnamed file".
AttachmentTile::AttachmentTile(std::shared_ptr<tessarel::AssessmentFile> file, std::function<void()> onDelete)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 4), file_(std::move(file)) {
  const std::string id = file_->id.value_or("");
  set_name("attachment_tile_" + id);
  const std::shared_ptr<tessarel::S3Object>& stored = file_->file;
  // Detection gets the file name, the stored content type and the storage key; without a stored
  // object it has only the name to go by.
  const SupportedFileType kind = tessarel::FileTypeUtils::detect(
      file_->name, stored ? stored->contentType : std::nullopt, stored ? std::optional(stored->key) : std::nullopt);
  kindIcon_ = attachmentIcon(attachmentKindIcon(kind), 20, true);
  kindIcon_->set_name("attachment_kind_" + id);
  previewRow_.pack_start(*kindIcon_, false, false);
  previewRow_.pack_start(*attachmentSpinner(previewSpinner_, "attachment_preview_spinner_" + id), false, false);
  previewRow_.pack_start(
      *attachmentLabel(file_->name.value_or("Unnamed file"), AttachmentTextRole::name, "attachment_name_" + id), true,
      true);
  preview_.set_name("attachment_preview_" + id);
  preview_.set_relief(Gtk::RELIEF_NONE);
  preview_.set_tooltip_text("Preview");
  tessarel::nameControl(preview_, "Preview " + file_->name.value_or("Unnamed file"));
  preview_.add(previewRow_);
  preview_.signal_clicked().connect([this] { openPreview(); });
  pack_start(preview_, true, true);
  downloadIcon_ = attachmentIcon("download", 18, false);
  auto* downloadRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  downloadRow->pack_start(*downloadIcon_, false, false);
  downloadRow->pack_start(*attachmentSpinner(downloadSpinner_, "attachment_download_spinner_" + id), false, false);
  download_.set_name("attachment_download_" + id);
  download_.set_relief(Gtk::RELIEF_NONE);
  download_.add(*downloadRow);
  tessarel::nameIconControl(download_, "Download");
  download_.signal_clicked().connect([this] { download(); });
  pack_start(download_, false, false);
  Gtk::Button* remove = tessarel::makeIconButton(*attachmentIcon("delete_outline", 18, false), "Delete");
  remove->set_name("attachment_delete_" + id);
  remove->signal_clicked().connect([onDelete = std::move(onDelete)] { onDelete(); });
  pack_start(*remove, false, false);
  show_all();
  // Runs after show_all to set the starting state: icons visible, spinners hidden, and the buttons
  // enabled according to whether there is a stored object.
  showDownloading();
}

// Brings both icon and spinner pairs and the button states in line with downloading_, so it must
// be called after every change of that flag. A running download disables only the download button;
// the preview stays usable.
void AttachmentTile::showDownloading() {
  const bool stored = file_->file != nullptr;
  kindIcon_->set_visible(!downloading_);
  previewSpinner_.set_visible(downloading_);
  downloadIcon_->set_visible(!downloading_);
  downloadSpinner_.set_visible(downloading_);
  for (Gtk::Spinner* spinner : {&previewSpinner_, &downloadSpinner_}) {
    if (downloading_) {
      spinner->start();
    } else {
      spinner->stop();
    }
  }
  // Inert without a stored object: nothing to show or save.
  preview_.set_sensitive(stored);
  download_.set_sensitive(stored && !downloading_);
}

void AttachmentTile::openPreview() {
  const FilePreviewItem item = FilePreviewItem::fromAssessmentFile(*file_);
  // Without a stored object there is nothing to open, so the click ends before any navigation.
  if (!item.s3Object) return;
  // The pushed screen gets its own shared copy of the item, since the local one ends with this
  // function.
  platform::Navigator::of(*this).push(CadixConfigScope::of(*this).resolve("/file-preview"),
                                      std::make_shared<FilePreviewItem>(item));
}

void AttachmentTile::download() {
  if (!file_->file || downloading_) return;
  // Set before the coroutine is spawned, so a second click stops at the guard above instead of
  // opening another save dialog.
  downloading_ = true;
  showDownloading();
  platform::spawn(scope_, downloading(this, scope_.token(), file_));
}

// Asks for a target, saves, and reports the outcome in toasts. The file is passed as a shared
// pointer by value, so the record stays alive in the coroutine even if the tile does not.
platform::Future<void> AttachmentTile::downloading(AttachmentTile* self, platform::CancellationToken alive,
                                                   std::shared_ptr<tessarel::AssessmentFile> file) {
  const std::string name = file->name.value_or("file");
  showProgressToast(*self, "Saving " + name + "...", kSavingToastLimit);
  // The inner coroutine takes its values as parameters, which are copied into its frame; captures
  // would dangle, because the lambda object is gone after this statement. Throwing inside it turns
  // a missing file dialog into a failed future, handled below like any failed save.
  platform::Future<std::optional<std::string>> asking =
      [](std::shared_ptr<tessarel::S3Object> object, std::string name) -> platform::Future<std::optional<std::string>> {
    platform::FileSelectorClient* selector = tessarel::InstalledFileSelector::get();
    if (!selector) throw std::runtime_error("No file dialog is available");
    platform::Future<std::optional<std::string>> saving =
        saveS3ObjectWithDialog(*selector, std::move(object), std::move(name));
    co_return co_await saving;
  }(file->file, name);
  if (const std::exception_ptr failure = co_await platform::failureOf(asking, platform::Cancellation::returned)) {
    if (platform::isCancellation(failure)) co_return;
    const std::string error = tessarel::describeException(failure).text;
    // Logged before the token test, so a failure is recorded even when the tile that started the
    // save no longer exists.
    tessarel::logError("Attachment download failed: " + error);
    if (alive.isCancelled()) co_return;
    hideToast(*self);
    showErrorToast(*self, "Save failed: " + error);
  } else {
    if (alive.isCancelled()) co_return;
    hideToast(*self);
    // An empty result means that no file was saved because the user closed the dialog, so the
    // progress toast goes without a success message.
    if (asking.get()) showSuccessToast(*self, "Saved " + name, kSavedToastDuration);
  }
  if (alive.isCancelled()) co_return;
  self->downloading_ = false;
  self->showDownloading();
}

}  // namespace cadix
