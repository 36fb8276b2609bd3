/*
 * Shows the user's file library and, on a narrow window, a chat page beside it in a stack, and
 * keeps them in step with the providers. A move changes navigation_ first and then calls
 * navigated(), which publishes the chat's folder and rebuilds header and view through
 * buildLevel(); a reload of the files merely refills the view through update(). An open preview
 * hides header and view but keeps them. Questions, uploads and deletions run as coroutines under
 * scope_ and test their token after each wait before they touch the screen again.
 */
#include "app/screens/files/global_files_screen.h"

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/stack.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/core/record_permissions.h"
#include "app/core/route_paths.h"
#include "app/screens/files/file_preview_screen.h"
#include "app/services/assessment_files/user_files_controller.h"
#include "app/services/providers/files_folder_providers.h"
#include "app/services/records/record_item.h"
#include "app/widgets/chat/screen_chat_adapters.h"
#include "app/widgets/files/file_share_dialog.h"
#include "app/widgets/files/persisted_pdf_thumbnail.h"
#include "app/widgets/files/supported_file_intake.h"
#include "platform/async/owned_work.h"
#include "platform/router/navigator.h"
#include "platform/state/container_ref_provider.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/files/platform_file.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/services/files/file_viewer_item.h"
#include "shared/src/storage/user_files_notifier.h"
#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/bundle_asset.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/chat/floating_chat_panel.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/files/files_glyphs.h"
#include "shared/src/widgets/files/files_view.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/line_icon.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/tab_bar.h"
#include "shared/src/widgets/tab_controller.h"
#include "shared/src/widgets/toast.h"

namespace tessarel {
namespace {

constexpr char32_t kBackGlyph = U'\uE048';
constexpr char32_t kNewFolderGlyph = U'\uE0D9';

// A card asking for one text: the title, the field's label and the field ("<prefix>_field"); what goes below the
// field is packed into `body` before finishAsking adds "Cancel" and the confirming button.
struct TextQuestion {
  // Owns the whole widget tree. `body` and `field` point into it, so they stay valid when the
  // question is moved, but not once the card is destroyed.
  std::unique_ptr<DecoratedBox> card;
  Gtk::Box* body = nullptr;
  Gtk::Entry* field = nullptr;
};

TextQuestion askText(const std::string& prefix, const std::string& title, const std::string& label,
                     const std::string& placeholder) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  TextQuestion question;
  question.card =
      std::make_unique<DecoratedBox>(BoxDecoration{.color = theme.colorScheme.surface, .radius = AppShape::xlBorder});
  question.card->set_name(prefix + "_dialog");
  question.body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  question.body->set_border_width(24);
  question.body->pack_start(
      *makeStyledLabel(title, theme.textTheme.titleLarge, theme.colorScheme.onSurface, prefix + "_title"), false,
      false);
  question.body->pack_start(*makeStyledLabel(label, theme.textTheme.labelMedium, theme.colorScheme.onSurfaceVariant),
                            false, false);
  question.field = Gtk::make_managed<Gtk::Entry>();
  question.field->set_name(prefix + "_field");
  question.field->set_placeholder_text(placeholder);
  question.field->set_width_chars(36);
  question.body->pack_start(*question.field, false, false);
  question.card->pack_start(*question.body, true, true);
  return question;
}

// "Cancel" ("<prefix>_cancel") gives none; the confirming button ("<prefix>_confirm") and the field's submit give
// the trimmed text, and do nothing while it is blank.
std::unique_ptr<Gtk::Widget> finishAsking(TextQuestion question, const std::string& prefix,
                                          const std::string& confirmLabel,
                                          const OverlayDialogComplete<std::string>& complete) {
  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  actions->set_halign(Gtk::ALIGN_END);
  auto* cancel = Gtk::make_managed<Gtk::Button>("Cancel");
  cancel->set_name(prefix + "_cancel");
  auto* confirm = Gtk::make_managed<Gtk::Button>(confirmLabel);
  confirm->set_name(prefix + "_confirm");
  confirm->get_style_context()->add_class("suggested-action");
  actions->pack_start(*cancel, false, false);
  actions->pack_start(*confirm, false, false);
  question.body->pack_start(*actions, false, false);
  // Holds the field as a plain pointer, which works because the handlers using it sit on widgets
  // of the same card. One function serves both Enter and the button, so the two cannot differ in
  // what they accept.
  const auto submit = [field = question.field, complete] {
    // Kept in a named string because `trimmed` is a view into it.
    const std::string text = field->get_text();
    const std::string_view trimmed = trimText(text);
    if (!trimmed.empty()) complete(std::string(trimmed));
  };
  question.field->signal_activate().connect(submit);
  confirm->signal_clicked().connect(submit);
  // An empty optional stands for a cancelled question, which the callers tell apart from an
  // answer; a blank answer cannot arrive, as submit holds it back.
  cancel->signal_clicked().connect([complete] { complete(std::nullopt); });
  question.card->show_all();
  question.field->grab_focus();
  return std::unique_ptr<Gtk::Widget>(std::move(question.card));
}

// "New Folder": the folder's name, "Cancel" and "Create".
platform::Future<std::optional<std::string>> askFolderName(Gtk::Widget& context) {
  // Measured once, before the dialog opens, so that the card's size and the dialog's placement
  // follow the same answer.
  const bool narrow = isMobile(context);
  return showOverlayDialog<std::string>(
      context,
      [narrow](OverlayDialogComplete<std::string> complete) {
        TextQuestion question = askText("files_new_folder", "New Folder", "Folder name", "Enter folder name");
        if (narrow) fillWindow(*question.card);
        return finishAsking(std::move(question), "files_new_folder", "Create", complete);
      },
      {.placement = dialogPlacement(narrow)});
}

// "Upload File": the destination folder, with the library's folders that hold the typed text offered below it;
// "Choose File" goes on with it.
platform::Future<std::optional<std::string>> askUploadFolder(Gtk::Widget& context, std::vector<std::string> names) {
  const bool narrow = isMobile(context);
  OverlayDialogBuilder<std::string> builder = [names = std::move(names),
                                               narrow](OverlayDialogComplete<std::string> complete) {
    const ThemeData& theme = ThemeStyleProvider::currentTheme();
    TextQuestion question = askText("files_upload", "Upload File", "Destination folder", "e.g. invoices");
    if (narrow) fillWindow(*question.card);
    // Taken out here because `question` is moved into finishAsking while the field is still needed
    // by the suggestions.
    Gtk::Entry* field = question.field;
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller->set_name("files_upload_suggestions");
    scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    // The list takes the height of its rows up to 150 pixels and scrolls beyond that, so a long
    // list of folders does not stretch the dialog.
    scroller->set_propagate_natural_height(true);
    scroller->set_max_content_height(150);
    auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    scroller->add(*list);
    question.body->pack_start(*scroller, false, false);
    // Copies the names and the colour instead of referring to the builder's variables, as it runs
    // on edits made long after the builder has returned.
    const auto suggest = [field, list, scroller, names, ink = theme.colorScheme.onSurface] {
      discardChildren(*list);
      const std::vector<std::string> shown = uploadFolderSuggestions(names, field->get_text());
      for (const std::string& name : shown) {
        auto* row = Gtk::make_managed<Gtk::Button>();
        row->set_name("files_upload_suggestion");
        row->set_relief(Gtk::RELIEF_NONE);
        auto* face = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
        face->pack_start(*makeLineIcon(kFilesFolderGlyph, 16, ink), Gtk::PACK_SHRINK);
        auto* label = Gtk::make_managed<Gtk::Label>(name);
        label->set_xalign(0);
        face->pack_start(*label, Gtk::PACK_EXPAND_WIDGET);
        row->add(*face);
        nameControl(*row, name);
        row->signal_clicked().connect([field, name] {
          field->set_text(name);
          field->set_position(-1);
        });
        list->pack_start(*row, Gtk::PACK_SHRINK);
      }
      // With no match the scroller is hidden and leaves no gap. The show_all below is called on
      // the list and not on the scroller, so it does not undo this.
      scroller->set_visible(!shown.empty());
      list->show_all();
    };
    field->signal_changed().connect(suggest);
    std::unique_ptr<Gtk::Widget> card = finishAsking(std::move(question), "files_upload", "Choose File", complete);
    // Has to follow finishAsking, whose show_all would make an empty scroller visible again. The
    // field is still blank here, so this first run offers every folder name.
    suggest();
    return card;
  };
  return showOverlayDialog<std::string>(context, std::move(builder), {.placement = dialogPlacement(narrow)});
}

Gtk::Button* headerIconButton(char32_t glyph, Color color, const std::string& action, const char* name) {
  Gtk::Button* button = makeIconButton(*makeLineIcon(glyph, 20, color), action);
  button->set_name(name);
  return button;
}

}  // namespace

GlobalFilesScreen::GlobalFilesScreen(platform::ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      chatAdapter_(std::make_shared<const FilesChatAdapter>()),
      chatHost_(container) {
  set_name("global_files_screen");
  // Set before buildLevel() runs, because the update() inside it asks the controller whether an
  // upload is going on.
  controller_ = &container_.notifier(userFilesControllerProvider);
  pages_ = Gtk::make_managed<Gtk::Stack>();
  // The page not on show asks for no room.
  pages_->set_hhomogeneous(false);
  pages_->set_vhomogeneous(false);
  library_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  library_->set_name("files_library_page");
  chatPage_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  chatPage_->set_name("files_chat_page");
  // The embedded panel asks for more height than a short window has while its strips fill: it scrolls rather than
  // grow the window past the screen.
  auto* chatScroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  chatScroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  chatScroller->add(*chatPage_);
  pages_->add(*library_, "files");
  pages_->add(*chatScroller, "chat");
  pack_start(*pages_, Gtk::PACK_EXPAND_WIDGET);
  bottomBar_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  pack_start(*bottomBar_, Gtk::PACK_SHRINK);
  buildLevel();
  show_all();
  platform::bindProvider(*this, container_, filesPreviewProvider, [this](const auto&) { showPreview(); });
  // Run once directly, so that a preview already chosen when the screen is made is shown without
  // waiting for the next change.
  showPreview();
  platform::bindController(*this, container_, userFilesControllerProvider,
                           [this](UserFilesController& controller) { show(controller); });
  signal_size_allocate().connect([this](Gtk::Allocation&) {
    // A size change asks for a layout only when it crosses between narrow and wide. The work is
    // put off through layOutLater_ because adding or removing children while sizes are being
    // handed out would disturb that pass.
    if (isMobile(*this) != mobile_) layOutLater_.request();
  });
  // The first layout is requested whatever the width, so the chat is set up even if the window
  // never crosses the limit.
  layOutLater_.request();
}

GlobalFilesScreen::~GlobalFilesScreen() {
  chatHost_.deactivate();
  // The chat's current folder and the preview are this screen's: they go with it.
  if (navigation_.currentFolderPath()) {
    container_.notifier(currentFilesFolderProvider).set(std::nullopt);
  }
  // Tested first, like the folder above, so a screen that leaves from the root without a preview
  // sets neither provider.
  if (container_.read(filesPreviewProvider)) container_.notifier(filesPreviewProvider).set(std::nullopt);
}

void GlobalFilesScreen::show_all_vfunc() {
  // The base call shows every child, including the header and view that lie behind an open
  // preview, so both are set again afterwards. The header may be null, as the assessment levels
  // have none.
  Gtk::Box::show_all_vfunc();
  if (header_) header_->set_visible(!preview_);
  if (view_) view_->set_visible(!preview_);
}

void GlobalFilesScreen::on_parent_changed(Gtk::Widget* previousParent) {
  Gtk::Box::on_parent_changed(previousParent);
  // True when the screen was taken out of its parent, and not when it is first put into one. The
  // chat is let go at once, as the widget itself may live on for a while.
  if (previousParent && !get_parent()) chatHost_.deactivate();
}

void GlobalFilesScreen::on_map() {
  Gtk::Box::on_map();
  // Shown again once a page over it went: the conversation is the page's again.
  scheduleChatSync();
}

void GlobalFilesScreen::layOut() {
  // Stored for the size handler, which compares later widths with the state of this last layout.
  mobile_ = isMobile(*this);
  // A wide window has no tab bar, so a chat tab left selected would keep the files out of reach.
  if (!mobile_) mobileTab_ = 0;
  // Only one panel holds the conversation: the page's own on a narrow window, else the shell's.
  if (mobile_ && !chatPanel_) {
    chatPanel_ = Gtk::make_managed<FloatingChatPanel>(
        container_,
        FloatingChatPanelOptions{.embedded = true, .assetsDir = bundleAssetPath(""), .name = "files_chat_panel"});
    chatPage_->pack_start(*chatPanel_, Gtk::PACK_EXPAND_WIDGET);
    chatPanel_->setConversation(FilesChatContext::sessionKey(), chatAdapter_);
    chatPanel_->show_all();
  } else if (!mobile_ && chatPanel_) {
    discardChild(*chatPage_, *chatPanel_);
    // Cleared together with the widget, because the tests above take a set pointer to mean that
    // the panel exists; narrowing the window again then makes a new one.
    chatPanel_ = nullptr;
  }
  pages_->set_visible_child(mobileTab_ == 1 ? "chat" : "files");
  // The old bar goes in every case: a wide window needs none, and a narrow one gets a new bar that
  // starts at the current tab.
  discardChildren(*bottomBar_);
  if (mobile_) {
    bottomBar_->pack_start(*buildTabBar(), Gtk::PACK_SHRINK);
    bottomBar_->show_all();
  }
  // Comes last, so the chat is synced after the page's own panel has been made or removed.
  scheduleChatSync();
}

Gtk::Widget* GlobalFilesScreen::buildTabBar() {
  // The bar is built again with every layout; its controller lives with it and hands a press to the screen.
  auto controller = std::make_shared<TabController>(2, mobileTab_);
  // The handler is stored in the controller itself, so a shared pointer in it would keep the
  // controller alive for good. The weak one lets it go with the bar.
  controller->signalChanged().connect([this, tabs = std::weak_ptr<TabController>(controller)] {
    const auto held = tabs.lock();
    if (!held || held->index() == mobileTab_) return;
    mobileTab_ = held->index();
    // Requested rather than called, because layOut() discards the very bar whose signal is being
    // handled.
    layOutLater_.request();
  });
  return makeBottomTabBar(std::move(controller), {{"Files", "folder"}, {"Chat", "chat"}},
                          ThemeStyleProvider::currentTheme(), "files_tab_", "files_bottom_tabs");
}

void GlobalFilesScreen::scheduleChatSync() {
  // Read when the sync is asked for and not when it runs, so the host receives the generation this
  // request belongs to.
  const std::int64_t generation = chatHost_.generation();
  platform::runAfterFrame(scope_, [this, generation] {
    chatHost_.syncGlobalChat(
        chatAdapter_, mobile_,
        {.sessionKey = FilesChatContext::sessionKey(), .mode = ChatPanelMode::primary, .shellHosted = true},
        generation);
  });
}

void GlobalFilesScreen::showPreview() {
  const std::optional<FilesPreviewState>& state = container_.read(filesPreviewProvider);
  std::string key;
  // Names the file and its page, so file "f7" at page 3 gives "f7#3". Even a file without an id
  // gives "#0", which leaves the empty key to mean that there is no preview.
  if (state && state->file) key = state->file->id.value_or("") + "#" + std::to_string(state->pageIndex);
  // The same key with the panel already in the matching state means nothing to do, so a repeated
  // notice does not rebuild the viewer and lose the user's place in it. A new page of the same
  // file has another key and does rebuild it.
  if (key == previewKey_ && (preview_ != nullptr) == !key.empty()) return;
  previewKey_ = key;
  if (preview_) {
    discardChild(*library_, *preview_);
    preview_ = nullptr;
  }
  if (!key.empty()) {
    const std::shared_ptr<AssessmentFile>& file = state->file;
    // The close callback does no more than clear the provider; the binding made in the constructor
    // then leads back here, where the panel is removed. Closing by button and clearing from
    // elsewhere thus take one path.
    preview_ = Gtk::make_managed<FilePreviewScreen>(
        FileViewerItem::fromAssessmentFile(file), file->assessmentId.value_or(""), static_cast<int>(state->pageIndex),
        [this] { container_.notifier(filesPreviewProvider).set(std::nullopt); });
    library_->pack_start(*preview_, Gtk::PACK_EXPAND_WIDGET);
    preview_->show_all();
    // A citation followed from the narrow window's chat shows its file.
    if (mobileTab_ != 0) {
      // The number alone does not turn the page: layOut() chooses the stack's visible child from
      // it.
      mobileTab_ = 0;
      layOutLater_.request();
    }
  }
  // The library is hidden and not discarded, so closing the preview brings back the same view
  // without a rebuild.
  if (header_) header_->set_visible(!preview_);
  if (view_) view_->set_visible(!preview_);
}

std::function<void()> GlobalFilesScreen::filesChanged() {
  // A dialog may outlive the screen: once the screen went, its scope is cancelled and nothing reloads through it.
  return [this, alive = scope_.token()] {
    if (!alive.isCancelled()) platform::spawn(scope_, container_.notifier(userFilesProvider).refresh());
  };
}

void GlobalFilesScreen::navigated() {
  // Outside a custom folder the path is none, so this also clears the chat's folder when the user
  // leaves one. It has to run after navigation_ has changed, as it reads the new state.
  container_.notifier(currentFilesFolderProvider).set(navigation_.currentFolderPath());
  buildLevel();
}

void GlobalFilesScreen::askForNewFolder() {
  // The lambda takes its values as parameters because its closure ends with this statement, while
  // the coroutine goes on waiting for the dialog. The other spawned lambdas here do the same.
  platform::spawn(scope_, [](GlobalFilesScreen* self, platform::CancellationToken alive) -> platform::Future<void> {
    const std::optional<std::string> name = co_await askFolderName(*self);
    // The token is tested before `self` is used: the dialog may be answered or dropped after the
    // screen has gone.
    if (alive.isCancelled() || !name) co_return;
    if (self->navigation_.createFolder(*name)) self->navigated();
  }(this, scope_.token()));
}

void GlobalFilesScreen::say(const std::string& text, bool isError) {
  (void)showToast(*this, text,
                  {.severity = isError ? UserNotificationSeverity::error : UserNotificationSeverity::success});
}

void GlobalFilesScreen::deleteFile(std::shared_ptr<AssessmentFile> file) {
  platform::spawn(scope_,
                  [](GlobalFilesScreen* self, platform::CancellationToken alive,
                     std::shared_ptr<AssessmentFile> file) -> platform::Future<void> {
                    platform::Future<bool> asking = confirm(
                        *self, {.title = "Delete File",
                                .message = "Are you sure you want to delete \"" + file->name.value_or("") + "\"?",
                                .confirmLabel = "Delete",
                                .name = "files_delete_file"});
                    const bool confirmed = co_await asking;
                    if (alive.isCancelled() || !confirmed) co_return;
                    // The controller is read after the wait and not captured before it, because
                    // show() may have put another one in place while the dialog was open.
                    self->controller_->deleteFile(std::move(file));
                  }(this, scope_.token(), std::move(file)));
}

// Takes the name by value, since the folder it was read from may be closed or replaced while the
// question is open.
void GlobalFilesScreen::deleteFolder(std::string name) {
  platform::spawn(
      scope_,
      [](GlobalFilesScreen* self, platform::CancellationToken alive, std::string name) -> platform::Future<void> {
        platform::Future<bool> asking = confirm(*self, {.title = "Delete Folder",
                                                        .message = "Are you sure you want to delete \"" + name +
                                                                   "\" and all its contents? This cannot be undone.",
                                                        .confirmLabel = "Delete",
                                                        .name = "files_delete_folder"});
        const bool confirmed = co_await asking;
        if (alive.isCancelled() || !confirmed) co_return;
        // The navigation is left alone here. The open folder closes when show() finds its name
        // among the controller's deleted folders, so the user stays in the folder until then.
        self->controller_->deleteFolder(std::move(name));
      }(this, scope_.token(), std::move(name)));
}

void GlobalFilesScreen::show(UserFilesController& controller) {
  controller_ = &controller;
  for (const ScreenNotice& notice : controller.takeNotices()) {
    (void)showToast(*this, notice.text, {.severity = notice.severity});
  }
  // Kept in a variable because it is used twice, for the loop and for the test after it.
  const std::vector<std::string> deleted = controller.takeDeletedFolders();
  for (const std::string& name : deleted) navigation_.folderDeleted(name);
  // Any deletion rebuilds the level, also when the deleted folder was not the open one and
  // folderDeleted changed nothing.
  if (!deleted.empty()) navigated();
  // Follows navigated(), which may have replaced the view; set earlier, the busy state would go to
  // the discarded one.
  if (view_) view_->setBusy(controller.uploading());
  updateLater_.request();
}

platform::Future<void> GlobalFilesScreen::uploadFromRoot() {
  std::vector<std::string> names;
  // Without loaded files the pointer is null and the dialog simply offers no suggestions; a
  // destination can still be typed.
  if (const AssessmentFileList* files = container_.read(userFilesProvider).value()) {
    for (const FolderItem& folder : deriveUserFolders(*files)) names.push_back(folder.name);
  }
  // Taken before the first wait, because scope_ belongs to the screen and must not be read after
  // the screen has gone. The copy can still tell that it was cancelled.
  const platform::CancellationToken alive = scope_.token();
  platform::Future<std::optional<std::string>> asking = askUploadFolder(*this, std::move(names));
  const std::optional<std::string> folder = co_await asking;
  // Ends quietly both when the screen went and when the user cancelled the question.
  if (alive.isCancelled() || !folder) co_return;
  platform::Future<void> picking = pickAndUpload(*folder);
  co_await picking;
}

platform::Future<void> GlobalFilesScreen::pickAndUpload(std::string folder) {
  const platform::CancellationToken alive = scope_.token();
  platform::Future<std::vector<PlatformFile>> picking = pickSupportedFiles(*this, alive);
  std::vector<PlatformFile> picked = co_await picking;
  // An empty choice stops here, so the controller is not asked to upload nothing.
  if (alive.isCancelled() || picked.empty()) co_return;
  controller_->upload(std::move(picked), std::move(folder));
}

void GlobalFilesScreen::uploadDropped(std::vector<std::string> paths) {
  // A drop has no question for its destination, so without an open custom folder there is nowhere
  // to put the files and they are ignored.
  if (!navigation_.openFolder()) return;
  // The folder's name is copied at the moment of the drop. If the user moves elsewhere while the
  // files are being checked, they still go to the folder they were dropped on.
  platform::spawn(scope_,
                  [](GlobalFilesScreen* self, platform::CancellationToken alive, std::vector<std::string> paths,
                     std::string folder) -> platform::Future<void> {
                    platform::Future<std::vector<PlatformFile>> accepting =
                        acceptDroppedFiles(*self, alive, std::move(paths));
                    std::vector<PlatformFile> files = co_await accepting;
                    if (alive.isCancelled() || files.empty()) co_return;
                    self->controller_->upload(std::move(files), std::move(folder));
                  }(this, scope_.token(), std::move(paths), navigation_.openFolder()->name));
}

Gtk::Widget* GlobalFilesScreen::buildHeader() {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  header->set_name("files_library_header");
  header->set_margin_start(16);
  header->set_margin_end(16);
  header->set_margin_top(8);
  switch (navigation_.level()) {
    case FilesLibraryLevel::root: {
      auto* button = Gtk::make_managed<Gtk::Button>();
      button->set_name("files_new_folder");
      auto* face = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
      face->pack_start(*makeLineIcon(kNewFolderGlyph, 16, theme.colorScheme.onSurface), Gtk::PACK_SHRINK);
      face->pack_start(*Gtk::make_managed<Gtk::Label>("New Folder"), Gtk::PACK_SHRINK);
      button->add(*face);
      nameControl(*button, "New Folder");
      button->signal_clicked().connect([this] { askForNewFolder(); });
      header->pack_end(*button, Gtk::PACK_SHRINK);
      return header;
    }
    case FilesLibraryLevel::customFolder: {
      Gtk::Button* back = headerIconButton(kBackGlyph, theme.colorScheme.onSurface, "Back", "files_folder_back");
      back->signal_clicked().connect([this] {
        navigation_.goBack();
        navigated();
      });
      header->pack_start(*back, Gtk::PACK_SHRINK);
      header->pack_start(*makeSingleLineLabel(navigation_.openFolder()->name, theme.textTheme.titleSmall,
                                              theme.colorScheme.onSurface, "files_folder_path"),
                         Gtk::PACK_EXPAND_WIDGET);
      Gtk::Button* remove =
          headerIconButton(kFilesDeleteGlyph, theme.colorScheme.error, "Delete folder", "files_folder_delete");
      // The name is read at the press. The button exists only in a custom folder's header, which
      // buildLevel() replaces after a move, so a folder is open then.
      remove->signal_clicked().connect([this] { deleteFolder(navigation_.openFolder()->name); });
      header->pack_end(*remove, Gtk::PACK_SHRINK);
      return header;
    }
    case FilesLibraryLevel::assessments:
    case FilesLibraryLevel::assessmentFolder:
      break;
  }
  // The assessment levels have no header of their own; their way back comes from the view's onBack
  // and onBreadcrumb callbacks, so callers must expect null.
  return nullptr;
}

void GlobalFilesScreen::buildLevel() {
  // The old header and view leave before new ones are made, because both members are overwritten
  // below and would no longer lead to the old widgets.
  if (header_) discardChild(*library_, *header_);
  if (view_) discardChild(*library_, *view_);
  header_ = buildHeader();
  const FilesLibraryLevel level = navigation_.level();
  FilesViewOptions options{.capabilities = filesLibraryCapabilities(level),
                           .emptyState = {.title = "No files or images",
                                          .message = "Uploaded images and files will appear here.",
                                          .uploadLabel = "Upload files",
                                          .dropHint = "Drag and drop files here, or click to browse"},
                           .thumbnailBuilder = tessarelPersistingPdfThumbnailBuilder};
  // Refers into `options`, so every callback has to be set before the options are moved into the
  // view further down.
  FilesCallbacks& callbacks = options.callbacks;
  const bool customFolder = level == FilesLibraryLevel::customFolder;
  callbacks.onOpenEntry = [this, customFolder](Gtk::Widget& context, const FilesEntry& entry) {
    const auto* held = std::get_if<std::shared_ptr<AssessmentFile>>(&entry.item);
    // Entries that hold something other than a file, or a null file, do not open.
    if (!held || !*held) return;
    const std::shared_ptr<AssessmentFile>& file = *held;
    // Tested ahead of the level, so a record opens on its own page from a custom folder as well as
    // from the root.
    if (RecordItem::isRecordFile(*file)) {
      const RecordItem record = RecordItem::fromAssessmentFile(file);
      platform::Navigator::of(context).push(recordLocation(record.id()), record);
      return;
    }
    if (!customFolder) {
      // The panel is not built here: the change of provider reaches showPreview(), which also
      // serves previews chosen elsewhere.
      container_.notifier(filesPreviewProvider).set(FilesPreviewState{.file = file, .pageIndex = 0});
      return;
    }
    // A custom folder's preview is a page of its own, without assessment.
    auto item = std::make_shared<FileViewerItem>(FileViewerItem::fromAssessmentFile(file));
    platform::Navigator::of(context).push(kFilePreviewLocation,
                                          platform::RoutePayloadMap{{"item", item}, {"assessmentId", std::string()}});
  };
  callbacks.onRefresh = [this] { return container_.notifier(userFilesProvider).refresh(); };
  callbacks.onMessage = [this](const std::string& text, bool isError) { say(text, isError); };
  // Where the level forbids deleting, neither the check for single entries nor the delete callback
  // is set.
  if (options.capabilities.canDelete) {
    // The level's switch is not the last word: each entry is asked for by itself, with the
    // permissions read at that moment.
    options.capabilities.canDeleteEntry = [this](const FilesEntry& entry) {
      return canManageFilesEntry(entry, container_.read(platform::containerRefProvider));
    };
    callbacks.onDeleteEntry = [this](Gtk::Widget&, const FilesEntry& entry) {
      if (const auto* file = std::get_if<std::shared_ptr<AssessmentFile>>(&entry.item); file && *file) {
        deleteFile(*file);
      }
    };
  }
  switch (level) {
    case FilesLibraryLevel::root:
      callbacks.onUpload = [this](Gtk::Widget&) { return uploadFromRoot(); };
      callbacks.onOpenFolder = [this](const FolderItem& folder) {
        // Copies the folder into navigation_ before navigated() discards the view, which may own
        // the one referred to.
        navigation_.open(folder);
        navigated();
      };
      callbacks.onDeleteFolder = [this](const FolderItem& folder) { deleteFolder(folder.name); };
      break;
    case FilesLibraryLevel::assessments:
      callbacks.onOpenFolder = [this](const FolderItem& folder) {
        navigation_.openAssessmentFolder(folder);
        navigated();
      };
      // The container shares Back and the breadcrumbs with its folders; opening a folder is all it
      // has of its own.
      [[fallthrough]];
    case FilesLibraryLevel::assessmentFolder:
      callbacks.onBack = [this] {
        navigation_.goBack();
        navigated();
      };
      callbacks.onBreadcrumb = [this](int index) {
        // From an assessment folder, 0 leads to the root and 1 to the container, while 2 is the
        // folder itself: navigation_ stays as it is and the same level is built again.
        navigation_.navigateToBreadcrumb(index);
        navigated();
      };
      break;
    case FilesLibraryLevel::customFolder:
      // Goes straight to the file picker, as the open folder already gives the destination that
      // uploadFromRoot() has to ask for.
      callbacks.onUpload = [this](Gtk::Widget&) { return pickAndUpload(navigation_.openFolder()->name); };
      callbacks.onFilesDropped = [this](std::vector<std::string> paths) { uploadDropped(std::move(paths)); };
      // "Files" does what the header's Back does.
      callbacks.onBreadcrumb = [this](int index) {
        // The breadcrumbs here are "Files" and the folder itself, so index 1 would lead where the
        // user already is.
        if (index != 0) return;
        navigation_.goBack();
        navigated();
      };
      break;
  }
  if (options.capabilities.canShare) {
    // The dialogs open over the screen, not over the panel or tile that asked: those are rebuilt when the files
    // reload.
    callbacks.onShareFile = [this](Gtk::Widget&, std::shared_ptr<AssessmentFile> file) {
      if (!file) return;
      // Worked out in a statement of its own, since `file` is moved away in the call that follows.
      const bool canManage = canManageAssessmentFile(*file, container_.read(platform::containerRefProvider));
      platform::spawn(scope_, showFileShareDialog(*this, container_, canManage, std::move(file), filesChanged()));
    };
    callbacks.onShareSelection = [this, level](const std::vector<FilesEntry>& entries,
                                               const std::vector<FolderItem>& folders) {
      LibraryShareSelection selection = selectedLibraryFiles(level, entries, folders);
      // Set when the selection gave no file, for instance when only empty folders were chosen; no
      // dialog opens then.
      if (selection.warning) {
        (void)showToast(*this, *selection.warning, {.severity = UserNotificationSeverity::warning});
        return;
      }
      SharedFiles files = std::move(selection.files);
      const platform::Ref& ref = container_.read(platform::containerRefProvider);
      bool canManage = true;
      // One file that the user may not manage is enough to turn the whole batch to false: with
      // three files of which two are allowed, canManage ends as false. The pointers need no test,
      // as selectedLibraryFiles leaves out null ones.
      for (const auto& file : files) canManage = canManage && canManageAssessmentFile(*file, ref);
      platform::spawn(scope_, showFileBatchShareDialog(*this, container_, canManage, std::move(files), filesChanged()));
    };
  }
  // Differs for each level and folder: the root gives "global_files:0::" and a custom folder
  // "invoices" gives "global_files:1:invoices:".
  options.key = "global_files:" + std::to_string(static_cast<int>(navigation_.level())) + ":" +
                (navigation_.openFolder() ? navigation_.openFolder()->name : std::string()) + ":" +
                (navigation_.openAssessmentFolder() ? navigation_.openAssessmentFolder()->name : std::string());
  view_ = Gtk::make_managed<FilesView>(container_, std::move(options));
  if (header_) library_->pack_start(*header_, Gtk::PACK_SHRINK);
  library_->pack_start(*view_, Gtk::PACK_EXPAND_WIDGET);
  // Bound to the view and not to the screen, because this method runs for each move and would
  // otherwise add one more binding to the screen every time.
  platform::bindProvider(*view_, container_, userFilesProvider, [this](const auto&) { updateLater_.request(); });
  // Called directly, so the new view has its content before it is shown instead of appearing empty
  // until a later update.
  update();
  if (header_) header_->show_all();
  view_->show_all();
  // The show_all calls have just made both visible. When a level is rebuilt behind an open
  // preview, for example after a folder was deleted, they must be hidden again.
  if (header_) header_->set_visible(!preview_);
  view_->set_visible(!preview_);
}

void GlobalFilesScreen::update() {
  const auto& files = container_.read(userFilesProvider);
  // The read state goes to the view first, and its answer decides whether data is handed over at
  // all.
  if (!view_->showRead(files.error(), files.isLoading(), files.value() != nullptr, controller_->uploading())) return;
  // The level's content is worked out anew from the full list and the present navigation, so a
  // delayed update shows where the user is now and not where the request was made.
  if (const AssessmentFileList* list = files.value()) view_->setData(filesLibraryData(navigation_, *list));
}

}  // namespace tessarel
