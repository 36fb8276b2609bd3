/*
 * Shows one policy with its documents and lets the user edit it and upload, download or delete
 * documents. The lookup's state enters at show(), which either keeps the policy in policy_ and
 * draws the cards through showPolicy(), or drops it and draws a spinner, an error or a not-found
 * view. Each drawing empties body_ and builds it anew. The work itself is the controller's: clicks
 * hand it policy_ or a document, and its notices come back as toasts. Handlers that may run after
 * the page has gone check a token of scope_ before touching it.
 */
#include "app/screens/settings/policy_detail_screen.h"

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>
#include <gtkmm/textview.h>

#include <functional>
#include <utility>
#include <vector>

#include "app/core/route_paths.h"
#include "app/router/page_actions_provider.h"
#include "app/services/providers/policy_detail_controller.h"
#include "app/services/providers/policy_details.h"
#include "app/services/providers/policy_provider.h"
#include "app/services/providers/property_detail_header.h"
#include "app/services/providers/property_documents.h"
#include "platform/http/url_encoding.h"
#include "platform/router/navigator.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/files/installed_file_selector.h"
#include "shared/src/models/policy.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/theme/app_decorations.h"
#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/app_card.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/centred_state_views.h"
#include "shared/src/widgets/content_layout.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

namespace {

// Asked for at each use and not kept, so a redraw after a theme change takes the new colours.
const ThemeData& theme() { return ThemeStyleProvider::currentTheme(); }

Gtk::Box* box(Gtk::Orientation orientation, int spacing) { return Gtk::make_managed<Gtk::Box>(orientation, spacing); }

// xalign places the text within the label's width, justify lines up wrapped lines with one
// another; wrapped text needs both to sit at the left. Returns its argument so that calls can be
// nested.
Gtk::Label* leftAligned(Gtk::Label* label) {
  label->set_xalign(0);
  label->set_justify(Gtk::JUSTIFY_LEFT);
  return label;
}

// A square tinted with `color` holding the icon in it.
Gtk::Widget* iconSquare(const std::string& icon, Color color, int size) {
  auto* square = Gtk::make_managed<DecoratedBox>(
      dec(theme()).tintedSurface(color, {.fillAlpha = 0.12, .radius = BorderRadius::circular(8)}));
  auto* glyph = makeColoredIcon(icon, size, color);
  // Half the icon's size on each side makes the square twice the icon: 24 gets 12 around it, 48 in
  // all, and 16 gives 32. An odd size rounds the margin down.
  const int inset = size / 2;
  glyph->property_margin() = inset;
  square->pack_start(*glyph, true, true);
  // Keeps the square at its own height; filling would stretch it along a taller text beside it.
  square->set_valign(Gtk::ALIGN_START);
  return square;
}

Gtk::Widget* card(Gtk::Widget& content, const std::string& name) {
  auto* made = Gtk::make_managed<ContentCard>(content, theme(), ContentCardOptions{.padding = EdgeInsets::all(20)});
  made->set_name(name);
  return made;
}

// `name` is a stem for the labels' names, name + "_title" and name + "_line", so it should differ
// between the cards.
Gtk::Widget* cardHeader(const std::string& icon, const std::string& title, const std::string& line,
                        const std::string& name) {
  const ColorScheme& scheme = theme().colorScheme;
  auto* header = box(Gtk::ORIENTATION_HORIZONTAL, 12);
  header->pack_start(*iconSquare(icon, scheme.primary, 24), false, false);
  auto* texts = box(Gtk::ORIENTATION_VERTICAL, 2);
  texts->set_valign(Gtk::ALIGN_CENTER);
  texts->pack_start(
      *leftAligned(makeStyledLabel(title, theme().textTheme.titleMedium, scheme.onSurface, name + "_title")), false,
      false);
  texts->pack_start(
      *leftAligned(makeStyledLabel(line, theme().textTheme.bodySmall, scheme.onSurfaceVariant, name + "_line")), false,
      false);
  header->pack_start(*texts, true, true);
  return header;
}

Gtk::Widget* detailRow(const std::string& icon, const std::string& label, const std::string& value,
                       const std::string& name) {
  const ColorScheme& scheme = theme().colorScheme;
  auto* row = box(Gtk::ORIENTATION_HORIZONTAL, 12);
  row->pack_start(*iconSquare(icon, scheme.onSurfaceVariant, 16), false, false);
  auto* texts = box(Gtk::ORIENTATION_VERTICAL, 2);
  texts->pack_start(*leftAligned(makeStyledLabel(label, theme().textTheme.labelSmall, scheme.onSurfaceVariant)), false,
                    false);
  auto* shown = makeStyledLabel(value, theme().textTheme.bodyMedium, scheme.onSurface, name);
  // The page's scroller does not move sideways, so a long value has to wrap; on one line it would
  // widen the whole page.
  shown->set_line_wrap(true);
  shown->set_xalign(0);
  texts->pack_start(*shown, false, false);
  row->pack_start(*texts, true, true);
  return row;
}

// `icon` points to a string literal in kindLook(), so the struct owns nothing and can be returned
// by value.
struct KindLook {
  const char* icon;
  Color color;
};

// PDF and Word share an icon and differ by colour alone. With no default, a compiler that checks
// enum switches can report a new kind that has no case here.
KindLook kindLook(PolicyDocumentKind kind) {
  const ColorScheme& scheme = theme().colorScheme;
  switch (kind) {
    case PolicyDocumentKind::pdf:
      return {"description", scheme.error};
    case PolicyDocumentKind::word:
      return {"description", scheme.primary};
    case PolicyDocumentKind::other:
      break;
  }
  return {"insert_drive_file", scheme.onSurface.withOpacity(0.6)};
}

}  // namespace

// The order of the setup counts. body_ exists before anything can draw into it, and the controller
// is bound before the policy because documentsCard() and documentRow() read controller_ as soon as
// there is a policy to draw. `policyId` has been moved from, so the id is read from policyId_.
PolicyDetailScreen::PolicyDetailScreen(platform::ProviderContainer& container, std::string policyId)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), policyId_(std::move(policyId)) {
  set_name("policy_detail_screen");
  body_ = box(Gtk::ORIENTATION_VERTICAL, 0);
  pack_start(*body_, true, true);
  // The page's writes are its controller's: a page built again finds them running and offers none of them again.
  controller_ = &platform::bindController(*this, container_, policyDetailControllerProvider(policyId_),
                                          [this](PolicyDetailController& controller) {
                                            // Notices are taken whether or not a policy is on
                                            // show. The handler works on its argument, as
                                            // controller_ is assigned only once bindController has
                                            // returned.
                                            for (const ScreenNotice& notice : controller.takeNotices()) {
                                              showNoticeToast(*this, notice);
                                            }
                                            // The spinner, error and not-found views show nothing
                                            // of the controller's state, so without a policy there
                                            // is nothing to redraw.
                                            if (policy_) rebuildLater_.request();
                                          });
  platform::bindProvider(*this, container_, policyByIdProvider(policyId_),
                         [this](const platform::AsyncValue<std::shared_ptr<Policy>>& state) { show(state); });
  followScreenTheme(*this, [this](const ThemeData&) {
    if (policy_) rebuildLater_.request();
  });
  show_all();
}

// Picks the view in a fixed order: a policy, loading, an error, nothing found. A null policy
// pointer counts as an answer without a match and reaches the not-found view once the state is
// neither loading nor failed.
void PolicyDetailScreen::show(const platform::AsyncValue<std::shared_ptr<Policy>>& state) {
  const ColorScheme& scheme = theme().colorScheme;
  // The first test asks whether there is a value, the second whether it points to a policy. Coming
  // before the other tests, it keeps a loaded policy on screen when the same state is also loading
  // or failed.
  if (state.value() && *state.value()) {
    policy_ = *state.value();
    showPolicy();
    return;
  }
  // From here on edit(), upload() and remove() do nothing. That covers page actions posted
  // earlier, which are not withdrawn here.
  policy_.reset();
  discardChildren(*body_);
  // A state that is loading but still holds an error goes on to the error view, so the message
  // stays during a new attempt.
  if (state.isLoading() && !state.hasError()) {
    body_->pack_start(*makeCentredProgress("policy_detail_spinner"), true, true);
  } else if (state.hasError()) {
    Gtk::Box* column = makeCentredColumn("policy_detail_error");
    column->set_spacing(16);
    column->pack_start(*makeColoredIcon("error_outline", 48, scheme.error), false, false);
    auto* text = makeStyledLabel("Error loading policy: " + state.error()->message(), theme().textTheme.bodyMedium,
                                 scheme.onSurface, "policy_detail_error_text");
    text->set_line_wrap(true);
    text->set_justify(Gtk::JUSTIFY_CENTER);
    column->pack_start(*text, false, false);
    auto* retry = makeIconTextButton("policy_detail_retry", "refresh", "Retry");
    retry->set_halign(Gtk::ALIGN_CENTER);
    // The lookup follows the list: fetching the list again asks anew.
    retry->signal_clicked().connect([this] { container_.invalidate(policyProvider); });
    column->pack_start(*retry, false, false);
    body_->pack_start(*column, true, true);
  } else {
    Gtk::Box* column = makeCentredColumn("policy_not_found");
    column->set_spacing(12);
    column->pack_start(*makeColoredIcon("verified_user", 64, scheme.onSurfaceVariant), false, false);
    column->pack_start(
        *makeStyledLabel("Policy not found", theme().textTheme.titleLarge, scheme.onSurface, "policy_not_found_title"),
        false, false);
    column->pack_start(*makeStyledLabel("The policy you're looking for doesn't exist.", theme().textTheme.bodyMedium,
                                        scheme.onSurfaceVariant),
                       false, false);
    auto* back = makeIconTextButton("policy_not_found_back", "arrow_back", "Back to Settings");
    back->get_style_context()->add_class("suggested-action");
    back->set_halign(Gtk::ALIGN_CENTER);
    back->signal_clicked().connect([this] { platform::Navigator::of(*this).go(kSettingsLocation); });
    column->pack_start(*back, false, false);
    body_->pack_start(*column, true, true);
  }
  // Serves the three message views. showPolicy() shows its own widgets, since show() returns early
  // on that path.
  body_->show_all();
}

void PolicyDetailScreen::showPolicy() {
  // Both cards dereference policy_, so nothing may be drawn without one.
  if (!policy_) return;
  discardChildren(*body_);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_name("policy_detail_scroller");
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto* column = box(Gtk::ORIENTATION_VERTICAL, 16);
  column->pack_start(*overviewCard(), false, false);
  column->pack_start(*documentsCard(), false, false);
  scroller->add(*column);
  body_->pack_start(*Gtk::make_managed<ContentLayout>(*scroller), true, true);
  body_->show_all();
  // Repeated at each drawing because the upload action has its busy state fixed when it is made.
  publishPageActions();
}

// Hands the page's actions to a provider as factories, each building a new button when called. The
// write is put off with runLater, so it does not happen in the midst of the drawing that asked for
// it.
void PolicyDetailScreen::publishPageActions() {
  platform::runLater(scope_, [this] {
    // The handlers keep a copy of the token, which can still be asked when the page and its scope_
    // are gone.
    const platform::CancellationToken token = scope_.token();
    // Turns a member function into a click handler that asks the token first. The factories are
    // held by a provider and not by this widget, so a click may come when `this` is no longer
    // valid; the test has to stand before the call.
    const auto guarded = [this, token](void (PolicyDetailScreen::*action)()) {
      return [this, token, action] {
        if (!token.isCancelled()) (this->*action)();
      };
    };
    std::vector<PageAction> actions;
    actions.push_back([click = guarded(&PolicyDetailScreen::edit)]() -> Gtk::Widget* {
      auto* button = makeIconButton("policy_edit_action", "edit", "Edit policy");
      button->signal_clicked().connect(click);
      button->show_all();
      return button;
    });
    // `busy` is read now and stays fixed in this factory. The button changes its form only when
    // the actions are posted again.
    actions.push_back(
        [click = guarded(&PolicyDetailScreen::upload), busy = controller_->uploading()]() -> Gtk::Widget* {
          Gtk::Button* button = nullptr;
          if (busy) {
            auto* spinner = Gtk::make_managed<Gtk::Spinner>();
            spinner->set_size_request(18, 18);
            spinner->start();
            // The busy form keeps the usual name and tooltip but has no click handler and is
            // insensitive, so pressing it does nothing.
            button = Gtk::make_managed<Gtk::Button>();
            button->add(*spinner);
            button->set_relief(Gtk::RELIEF_NONE);
            button->set_tooltip_text("Upload documents");
            button->set_size_request(40, 40);
            button->set_valign(Gtk::ALIGN_CENTER);
            button->set_name("policy_upload_action");
            button->set_sensitive(false);
          } else {
            button = makeIconButton("policy_upload_action", "cloud_upload", "Upload documents");
            button->signal_clicked().connect(click);
          }
          button->show_all();
          return button;
        });
    // Keyed by this policy's location, so the pages of two policies do not overwrite each other's
    // actions.
    container_.notifier(pageActionsProvider(policyLocation(policyId_))).setState(std::move(actions));
  });
}

Gtk::Widget* PolicyDetailScreen::overviewCard() {
  auto* content = box(Gtk::ORIENTATION_VERTICAL, 16);
  content->pack_start(
      *cardHeader("verified_user", "Policy Overview", "Basic information about this policy", "policy_overview"), false,
      false);
  const Policy& policy = *policy_;
  // value_or stands in for an absent name only; a name that is present but empty is shown as it
  // is.
  content->pack_start(*detailRow("verified_user", "Policy Name", policy.name.value_or("Unnamed Policy"), "policy_name"),
                      false, false);
  content->pack_start(*detailRow("description", "Description", policy.description.value_or("No description provided"),
                                 "policy_description"),
                      false, false);
  content->pack_start(*detailRow("event", "Created", policyTimeText(policy.createdAt), "policy_created"), false, false);
  // The creation row is drawn for every policy, this one only when there is an update time.
  if (policy.updatedAt) {
    content->pack_start(*detailRow("update", "Last Updated", policyTimeText(policy.updatedAt), "policy_updated"), false,
                        false);
  }
  return card(*content, "policy_overview_card");
}

Gtk::Widget* PolicyDetailScreen::documentsCard() {
  const ColorScheme& scheme = theme().colorScheme;
  // A reference into policy_, good for this call only. show() may replace the policy later, so the
  // row handlers hold their own document and not this list.
  const std::vector<std::shared_ptr<S3Object>>& documents = policy_->documents;
  auto* content = box(Gtk::ORIENTATION_VERTICAL, 16);
  auto* top = box(Gtk::ORIENTATION_HORIZONTAL, 8);
  top->pack_start(
      *cardHeader("folder_open", "Documents", policyDocumentCountText(documents.size()), "policy_documents"), true,
      true);
  // The button is left out, not greyed, while an upload runs; a drawing made after the upload has
  // it again.
  if (!controller_->uploading()) {
    auto* add = makeIconTextButton("policy_add_document", "add", "Add Document");
    add->set_valign(Gtk::ALIGN_CENTER);
    add->signal_clicked().connect([this] { upload(); });
    top->pack_start(*add, false, false);
  }
  content->pack_start(*top, false, false);
  if (documents.empty()) {
    auto* empty = box(Gtk::ORIENTATION_VERTICAL, 8);
    empty->set_name("policy_documents_empty");
    empty->set_margin_top(16);
    empty->set_margin_bottom(16);
    empty->pack_start(*makeColoredIcon("cloud_upload", 48, scheme.onSurfaceVariant), false, false);
    empty->pack_start(*makeStyledLabel("No documents yet", theme().textTheme.titleSmall, scheme.onSurface), false,
                      false);
    empty->pack_start(*makeStyledLabel("Upload policy documents to get started", theme().textTheme.bodySmall,
                                       scheme.onSurfaceVariant),
                      false, false);
    auto* start = makeIconTextButton("policy_upload_documents", "cloud_upload", "Upload Documents");
    start->set_halign(Gtk::ALIGN_CENTER);
    start->signal_clicked().connect([this] { upload(); });
    empty->pack_start(*start, false, false);
    content->pack_start(*empty, false, false);
  } else {
    auto* rows = box(Gtk::ORIENTATION_VERTICAL, 8);
    for (std::size_t i = 0; i < documents.size(); ++i) {
      if (i > 0) rows->pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
      // documentRow() dereferences its argument, so a null entry gets no row.
      if (documents[i]) rows->pack_start(*documentRow(documents[i]), false, false);
    }
    content->pack_start(*rows, false, false);
  }
  return card(*content, "policy_documents_card");
}

// The file name decides the icon, the colour and the badge, and completes the names of the row and
// its buttons.
Gtk::Widget* PolicyDetailScreen::documentRow(const std::shared_ptr<S3Object>& document) {
  const ColorScheme& scheme = theme().colorScheme;
  const std::string name = documentFileName(*document);
  const KindLook look = kindLook(policyDocumentKind(name));
  auto* row = Gtk::make_managed<DecoratedBox>(dec(theme()).card());
  row->set_name("policy_document_" + name);
  auto* line = box(Gtk::ORIENTATION_HORIZONTAL, 12);
  line->property_margin() = 12;
  line->pack_start(*iconSquare(look.icon, look.color, 20), false, false);
  auto* middle = box(Gtk::ORIENTATION_VERTICAL, 4);
  middle->set_valign(Gtk::ALIGN_CENTER);
  middle->pack_start(*makeSingleLineLabel(name, theme().textTheme.bodyMedium, scheme.onSurface), false, false);
  auto* facts = box(Gtk::ORIENTATION_HORIZONTAL, 8);
  facts->pack_start(*leftAligned(makeStyledLabel(policyDocumentSizeText(document->size), theme().textTheme.bodySmall,
                                                 scheme.onSurfaceVariant, "policy_document_size")),
                    false, false);
  facts->pack_start(
      *makeTintedPill("", policyDocumentBadge(name), look.color, theme().textTheme.labelSmall, "policy_document_badge"),
      false, false);
  middle->pack_start(*facts, false, false);
  line->pack_start(*middle, true, true);
  auto* download =
      makeColoredIconButton("policy_document_download_" + name, "download", scheme.onSurfaceVariant, "Download");
  // `this->` is needed because the local button hides the method of the same name, as `remove`
  // does below. The captured shared_ptr keeps the document alive after a new lookup has replaced
  // policy_.
  download->signal_clicked().connect([this, document] { this->download(document); });
  line->pack_start(*download, false, false);
  auto* remove = makeColoredIconButton("policy_document_delete_" + name, "delete", scheme.error, "Delete");
  // Asks by id, or by key for a document without one: id "a1" is asked as "a1", no id and key
  // "docs/a.pdf" as "docs/a.pdf". The answer is that of the drawing, so the button changes with
  // the next one.
  remove->set_sensitive(!controller_->deleting(document->id.value_or(document->key)));
  remove->signal_clicked().connect([this, document] { this->remove(document); });
  line->pack_start(*remove, false, false);
  row->pack_start(*line, true, true);
  return row;
}

// Does nothing when no file selector is installed or no policy is on show. The second can happen
// through a page action posted before policy_ was dropped.
void PolicyDetailScreen::upload() {
  platform::FileSelectorClient* selector = InstalledFileSelector::get();
  if (!selector || !policy_) return;
  controller_->upload(*selector, policy_);
}

// The edit is a draft in the controller: beginEdit() starts it, the fields write to it, Save sends
// it, and the dialog watches the controller to learn that it was saved.
void PolicyDetailScreen::edit() {
  if (!policy_) return;
  // Has to come before the dialog, whose fields are filled from editName() and editDescription().
  controller_->beginEdit(*policy_);
  // Open while the dialog shows; the save's answer closes it only then.
  auto open = std::make_shared<bool>(true);
  // The dialog may outlive the page (its route changed): its handlers touch the page only while it is there.
  const platform::CancellationToken alive = scope_.token();
  OverlayDialogBuilder<bool> builder = [this, open, alive](OverlayDialogComplete<bool> complete) {
    const ColorScheme& scheme = theme().colorScheme;
    // Held by the unique_ptr until it is returned; the widgets inside are managed and belong to
    // their parents.
    auto card = std::make_unique<DecoratedBox>(BoxDecoration{.color = scheme.surface, .radius = AppShape::xlBorder});
    card->set_name("policy_edit_dialog");
    auto* body = box(Gtk::ORIENTATION_VERTICAL, 16);
    body->property_margin() = 24;
    body->set_size_request(400, -1);
    body->pack_start(*makeStyledLabel("Edit Policy", theme().textTheme.titleLarge, scheme.onSurface), false, false);
    body->pack_start(*makeStyledLabel("Policy Name *", theme().textTheme.labelMedium, scheme.onSurfaceVariant), false,
                     false);
    auto* name = Gtk::make_managed<Gtk::Entry>();
    name->set_name("policy_edit_name");
    // Filled before the handler is connected, so the initial text is not written back as an edit.
    name->set_text(controller_->editName());
    // Each change goes straight into the draft, because Save passes on policy_ and no text. raw()
    // gives the UTF-8 bytes as a std::string.
    name->signal_changed().connect([this, alive, name] {
      if (!alive.isCancelled()) controller_->setEditName(name->get_text().raw());
    });
    body->pack_start(*name, false, false);
    body->pack_start(*makeStyledLabel("Description", theme().textTheme.labelMedium, scheme.onSurfaceVariant), false,
                     false);
    auto* description = Gtk::make_managed<Gtk::TextView>();
    description->set_name("policy_edit_description");
    description->set_wrap_mode(Gtk::WRAP_WORD_CHAR);
    // Filled first and watched afterwards, as with the name.
    description->get_buffer()->set_text(controller_->editDescription());
    description->get_buffer()->signal_changed().connect([this, alive, description] {
      if (!alive.isCancelled()) controller_->setEditDescription(description->get_buffer()->get_text().raw());
    });
    auto* frame = Gtk::make_managed<Gtk::ScrolledWindow>();
    frame->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    frame->set_shadow_type(Gtk::SHADOW_IN);
    // Three lines show; more scroll.
    frame->set_size_request(-1, 66);
    frame->add(*description);
    body->pack_start(*frame, false, false);
    auto* actions = box(Gtk::ORIENTATION_HORIZONTAL, 8);
    actions->set_halign(Gtk::ALIGN_END);
    auto* cancel = Gtk::make_managed<Gtk::Button>("Cancel");
    cancel->set_name("policy_edit_cancel");
    // The answer's value is not read after the dialog: false here and true after a save both just
    // end it.
    cancel->signal_clicked().connect([complete] { complete(false); });
    auto* save = Gtk::make_managed<Gtk::Button>("Save");
    save->set_name("policy_edit_save");
    save->get_style_context()->add_class("suggested-action");
    // Sends policy_ as it is at the click, which may be newer than the one the dialog opened with,
    // or gone. The dialog stays open here; the binding below closes it.
    save->signal_clicked().connect([this, alive] {
      if (!alive.isCancelled() && policy_) controller_->save(policy_);
    });
    // The dialog follows the save: off while it runs, closed once it saved.
    platform::bindController(
        *card, container_, policyDetailControllerProvider(policyId_),
        [save, complete, open, savedBefore = controller_->editsSaved()](PolicyDetailController& controller) {
          // savedBefore is the count from when the dialog was built. If that was 2, the dialog
          // closes once the count reaches 3, while earlier saves do not close it. As long as the
          // count does not rise, the dialog stays open with the text as typed.
          save->set_sensitive(!controller.saving());
          // Testing `*open` keeps complete() from being called a second time when a save ends
          // after the user has cancelled.
          if (*open && controller.editsSaved() > savedBefore) complete(true);
        });
    actions->pack_start(*cancel, false, false);
    actions->pack_start(*save, false, false);
    body->pack_start(*actions, false, false);
    card->pack_start(*body, true, true);
    card->show_all();
    return std::unique_ptr<Gtk::Widget>(std::move(card));
  };
  platform::Future<std::optional<bool>> shown = showOverlayDialog<bool>(*this, std::move(builder));
  // Runs however the dialog ended. It holds only the shared flag and not the page, so it may come
  // after the page has gone.
  shown.onComplete([open](const platform::Future<std::optional<bool>>&) { *open = false; });
}

void PolicyDetailScreen::remove(std::shared_ptr<S3Object> document) {
  if (!policy_) return;
  // The coroutine takes its data as parameters and captures nothing. Parameters are copied into
  // its frame, whereas captures would stay in the lambda object, which is destroyed at the end of
  // this statement, while the coroutine may still be waiting for the answer.
  platform::spawn(scope_,
                  [](PolicyDetailScreen* self, platform::CancellationToken alive,
                     std::shared_ptr<S3Object> document) -> platform::Future<void> {
                    platform::Future<bool> asking =
                        confirm(*self, ConfirmOptions{.title = "Delete Document",
                                                      .message = policyDocumentDeletionPrompt(*document),
                                                      .confirmLabel = "Delete",
                                                      .filledConfirm = true,
                                                      .name = "policy_document_delete_confirm"});
                    const bool yes = co_await asking;
                    // The page or the policy may have gone while the question stood open. The
                    // token is tested first because `self` may be read only while the page exists.
                    // The policy passed on is the one held at the answer, not the one held at the
                    // question.
                    if (alive.isCancelled() || !yes || !self->policy_) co_return;
                    self->controller_->remove(self->policy_, std::move(document));
                  }(this, scope_.token(), std::move(document)));
}

// Unlike upload() and remove() it does not look at policy_: the document alone is passed on.
// Without an installed file selector the click has no effect.
void PolicyDetailScreen::download(std::shared_ptr<S3Object> document) {
  platform::FileSelectorClient* selector = InstalledFileSelector::get();
  if (!selector) return;
  controller_->download(*selector, std::move(document));
}

}  // namespace tessarel
