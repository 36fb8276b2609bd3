#include "app/widgets/share/share_dialog.h"

#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>

#include <algorithm>
#include <utility>

#include "app/widgets/context_extensions.h"
#include "app/widgets/layouts/clipboard.h"
#include "app/widgets/navigation/material_icon.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {
namespace {

constexpr const char* kRestrictedId = "restricted";
constexpr const char* kPublicId = "public";

Gtk::Label* label(const std::string& text, const TextStyle& style, Color color, const std::string& name) {
  auto* made = Gtk::make_managed<Gtk::Label>();
  made->set_markup(styledText(text, style, color));
  made->set_halign(Gtk::ALIGN_START);
  made->set_xalign(0);
  made->set_line_wrap(true);
  made->set_name(name);
  return made;
}

Gtk::Box* section(const std::string& heading, const ThemeData& theme, const std::string& name) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  box->set_name(name);
  box->pack_start(*label(heading, theme.textTheme.titleSmall, theme.colorScheme.onSurface, name + "_heading"), false,
                  false);
  return box;
}

void toastOn(Gtk::Widget& context, UserNotificationSeverity severity, const std::string& text) {
  switch (severity) {
    case UserNotificationSeverity::success:
      showSuccessToast(context, text);
      break;
    case UserNotificationSeverity::warning:
      showWarningToast(context, text);
      break;
    case UserNotificationSeverity::error:
      showErrorToast(context, text);
      break;
    case UserNotificationSeverity::info:
      showInfoToast(context, text);
      break;
  }
}

}  // namespace

ShareDialog::ShareDialog(ShareConfig config, int height, std::function<void()> close)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      controller_(std::move(config), [this](UserNotificationSeverity severity,
                                            const std::string& text) { toastOn(*this, severity, text); }),
      close_(std::move(close)) {
  set_name("share_dialog");
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const ShareConfig& shown = controller_.config();
  const int dialogHeight = std::min(height, kMaxHeight);
  auto* card = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.color = theme.colorScheme.surface, .radius = BorderRadius::circular(16)});
  card->set_orientation(Gtk::ORIENTATION_VERTICAL);
  card->set_spacing(16);
  set_size_request(kMaxWidth, -1);
  pack_start(*card, true, true);

  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  header->set_margin_start(24);
  header->set_margin_end(16);
  header->set_margin_top(20);
  auto* title = label("Share \"" + shown.title + "\"", theme.textTheme.titleLarge, theme.colorScheme.onSurface,
                      "share_dialog_title");
  title->set_line_wrap(false);
  title->set_ellipsize(Pango::ELLIPSIZE_END);
  header->pack_start(*title, true, true);
  auto* closeButton = Gtk::make_managed<Gtk::Button>();
  closeButton->set_name("share_dialog_close");
  nameIconControl(*closeButton, "Close");
  closeButton->set_relief(Gtk::RELIEF_NONE);
  closeButton->add(*makeMaterialIcon("close", 20));
  closeButton->signal_clicked().connect([this] { close_(); });
  header->pack_start(*closeButton, false, false);
  card->pack_start(*header, false, false);

  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 20);
  body->set_margin_start(24);
  body->set_margin_end(24);
  body->set_margin_bottom(24);
  card->pack_start(*body, true, true);

  if (shown.access && shown.access->builder) {
    auto* people = section("People with access", theme, "share_dialog_people");
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller->set_name("share_dialog_access");
    scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroller->set_size_request(-1, std::clamp(static_cast<int>(0.38 * dialogHeight), 140, 360));
    if (Gtk::Widget* panel = shown.access->builder()) scroller->add(*panel);
    people->pack_start(*scroller, false, false);
    body->pack_start(*people, false, false);
  }

  if (shown.link) {
    auto* linkBox = section("Link", theme, "share_dialog_link_section");
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    if (shown.link->allowModeChange) {
      mode_ = Gtk::make_managed<Gtk::ComboBoxText>();
      mode_->set_name("share_dialog_mode");
      mode_->append(kRestrictedId, "Restricted");
      mode_->append(kPublicId, "Anyone with the link");
      mode_->signal_changed().connect([this] {
        if (syncing_) return;
        const ShareLinkMode chosen =
            mode_->get_active_id() == kPublicId ? ShareLinkMode::public_ : ShareLinkMode::restricted;
        platform::spawn(scope_, controller_.switchMode(chosen, [this] {
          return confirm(*this, {.title = "Remove public link?",
                                 .message = "Anyone with the current public link will lose access. This cannot be "
                                            "undone.",
                                 .confirmLabel = "Remove link",
                                 .name = "share_dialog_remove_link"});
        }));
        // Until the switch succeeds the menu shows the mode in force.
        sync();
      });
      row->pack_start(*mode_, false, false);
    }
    copy_ = Gtk::make_managed<Gtk::Button>("Copy link");
    copy_->set_name("share_dialog_copy");
    copy_->signal_clicked().connect([this] { copyLink(); });
    row->pack_end(*copy_, false, false);
    linkBox->pack_start(*row, false, false);
    description_ =
        label("", theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant, "share_dialog_link_description");
    linkBox->pack_start(*description_, false, false);
    link_ = label("", theme.textTheme.bodySmall, theme.colorScheme.primary, "share_dialog_link");
    link_->set_selectable(true);
    link_->set_no_show_all(true);
    linkBox->pack_start(*link_, false, false);
    body->pack_start(*linkBox, false, false);
  }

  if (shown.email && shown.email->send) {
    auto* mail = section("Send by email", theme, "share_dialog_email_section");
    email_ = Gtk::make_managed<Gtk::Entry>();
    email_->set_name("share_dialog_email");
    email_->set_placeholder_text("Email address");
    email_->set_input_purpose(Gtk::INPUT_PURPOSE_EMAIL);
    mail->pack_start(*email_, false, false);
    message_ = Gtk::make_managed<Gtk::Entry>();
    message_->set_name("share_dialog_message");
    message_->set_placeholder_text("Message (optional)");
    mail->pack_start(*message_, false, false);
    send_ = Gtk::make_managed<Gtk::Button>("Send");
    send_->set_name("share_dialog_send");
    send_->set_halign(Gtk::ALIGN_END);
    send_->get_style_context()->add_class("suggested-action");
    send_->signal_clicked().connect([this] { sendEmail(); });
    mail->pack_start(*send_, false, false);
    body->pack_start(*mail, false, false);
  }

  controller_.setOnChanged([this] { sync(); });
  show_all();
  sync();
  platform::spawn(scope_, controller_.loadInitialLinkState());
}

ShareDialog::~ShareDialog() = default;

void ShareDialog::sync() {
  const ShareConfig& shown = controller_.config();
  const bool busy = controller_.busy();
  if (shown.link) {
    const bool isPublic = controller_.mode() == ShareLinkMode::public_;
    if (mode_ != nullptr) {
      syncing_ = true;
      mode_->set_active_id(isPublic ? kPublicId : kRestrictedId);
      mode_->set_sensitive(!busy);
      syncing_ = false;
    }
    const ThemeData& theme = ThemeStyleProvider::currentTheme();
    description_->set_markup(styledText(isPublic ? shown.link->publicDescription : shown.link->restrictedDescription,
                                        theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant));
    const std::optional<std::string>& known = controller_.publicLink();
    link_->set_text(isPublic && known ? *known : "");
    link_->set_visible(isPublic && known.has_value());
    copy_->set_sensitive(!busy);
  }
  if (send_ != nullptr) send_->set_sensitive(!busy);
}

void ShareDialog::copyLink() { platform::spawn(scope_, runCopy(this, scope_.token())); }

platform::Future<void> ShareDialog::runCopy(ShareDialog* self, platform::CancellationToken token) {
  platform::Future<std::optional<std::string>> finding = self->controller_.linkToCopy();
  const std::optional<std::string> link = co_await finding;
  if (token.isCancelled() || !link) co_return;
  try {
    platform::Future<void> copying = copyToClipboard(*link);
    co_await copying;
  } catch (...) {
    if (!token.isCancelled())
      showErrorToast(*self, "Failed to copy link: " + describeException(std::current_exception()).text);
    co_return;
  }
  if (!token.isCancelled()) showSuccessToast(*self, "Link copied");
}

void ShareDialog::sendEmail() { platform::spawn(scope_, runSend(this, scope_.token())); }

platform::Future<void> ShareDialog::runSend(ShareDialog* self, platform::CancellationToken token) {
  platform::Future<bool> sending = self->controller_.sendEmail(self->email_->get_text(), self->message_->get_text());
  const bool sent = co_await sending;
  if (token.isCancelled() || !sent) co_return;
  self->email_->set_text("");
  self->message_->set_text("");
}

platform::Future<void> ShareDialog::show(Gtk::Widget& context, ShareConfig config) {
  const Gtk::Widget* window = context.get_toplevel();
  const int height = window ? window->get_allocated_height() : kMaxHeight;
  platform::Future<std::optional<bool>> shown = showOverlayDialog<bool>(
      context, [config = std::move(config), height](OverlayDialogComplete<bool> complete) mutable {
        return std::make_unique<ShareDialog>(std::move(config), height, [complete] { complete(true); });
      });
  co_await shown;
}

}  // namespace tessarel
