/*
 * Shows the brand-logo list from brandLogosProvider and runs upload and delete for it. Each state
 * from the provider goes to show(), which rebuilds the body from nothing; the operations act
 * through the provider's notifier, so their effect on the list comes back by the same route.
 * Thumbnails load separately, are cached by URL and cause a redraw of the last state when they
 * arrive. Upload and delete are coroutines that may outlast the section: they copy what they need
 * before they first wait, and test a token of scope_ before they touch the section or raise a
 * toast.
 */
#include "shared/src/widgets/company_brand_logos_section.h"

#include <gdkmm/general.h>
#include <glibmm/main.h>
#include <glibmm/markup.h>
#include <gtkmm/dialog.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/entry.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/icontheme.h>
#include <gtkmm/spinner.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <utility>

#include "platform/async/owned_work.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/app_card.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/brand_logo_image.h"
#include "shared/src/widgets/fitted_picture.h"
#include "shared/src/widgets/gradient_painting.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/overlay_dialog.h"

namespace tessarel {
namespace {

constexpr int kThumbnailSize = 40;
constexpr int kWideWindow = 600;

// The text is escaped because it can hold anything, error messages included; a bare "&" or "<"
// would make the markup invalid and the label would not show it.
std::string coloured(const std::string& text, Color color) {
  return "<span foreground=\"" + color.css() + "\">" + Glib::Markup::escape_text(text) + "</span>";
}

// A logo's 40 x 40 thumbnail: the image scaled to cover, clipped to small corners, or an image icon.
class Thumbnail : public Gtk::DrawingArea {
 public:
  Thumbnail(Glib::RefPtr<Gdk::Pixbuf> image, Color iconColor) : image_(std::move(image)), iconColor_(iconColor) {
    set_size_request(kThumbnailSize, kThumbnailSize);
    set_valign(Gtk::ALIGN_CENTER);
  }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    const double width = get_allocated_width(), height = get_allocated_height();
    if (!image_) {
      Glib::RefPtr<Gdk::Pixbuf> icon =
          Gtk::IconTheme::get_default()->load_icon("image-x-generic-symbolic", 24, Gtk::ICON_LOOKUP_FORCE_SIZE);
      if (!icon) return true;
      setColorSource(cr, iconColor_);
      // Uses the icon only as a stencil for the colour set above, so it follows the theme. In a 40
      // pixel square the offset is (40 - 24) / 2 = 8 on both axes.
      cr->mask(Gdk::Cairo::create_surface_from_pixbuf(icon, 1), (width - 24) / 2, (height - 24) / 2);
      return true;
    }
    roundedRectanglePath(cr, {0, 0, width, height}, AppShape::xsBorder);
    // A covering image can reach past the square, so the clip has to be in place before it is
    // painted.
    cr->clip();
    paintFittedPicture(cr, image_, {0, 0, width, height}, PictureFit::cover);
    return true;
  }

 private:
  Glib::RefPtr<Gdk::Pixbuf> image_;
  Color iconColor_;
};

// A small modal question over the anchor's window; it frees itself once answered.
struct Question {
  Gtk::Dialog dialog;
  platform::Completer<int> answer;

  // Only sets up the dialog. The caller adds fields and buttons and then calls ask(), which shows
  // it.
  Question(Gtk::Widget& anchor, const std::string& name, const std::string& title) {
    dialog.set_name(name);
    dialog.set_title(title);
    dialog.set_modal(true);
    if (auto* window = dynamic_cast<Gtk::Window*>(anchor.get_toplevel()); window && window->get_is_toplevel()) {
      dialog.set_transient_for(*window);
    }
  }

  // Any way of closing it (a button, Escape, the window's close) answers once.
  platform::Future<int> ask() {
    dialog.signal_response().connect([this](int response) {
      // Only the first response gets past this line. A second one would otherwise hand the same
      // object to destroyLater() again.
      if (!answer.complete(response)) return;
      dialog.hide();
      // Takes ownership of `this`, so a Question must be created with new and not be deleted by
      // its creator. The deletion is put off because the dialog is still emitting the signal being
      // handled.
      platform::destroyLater(std::unique_ptr<Question>(this));
    });
    platform::Future<int> answered = answer.future();
    dialog.show_all();
    return answered;
  }
};

Gtk::Button& addButton(Gtk::Dialog& dialog, const std::string& label, int response, const std::string& name) {
  Gtk::Button* button = dialog.add_button(label, response);
  button->set_name(name);
  return *button;
}

}  // namespace

// "crest.v2.png" gives "crest.v2", while ".png" and "crest" come back whole.
std::string CompanyBrandLogosSection::brandLogoNameFromFile(std::string_view fileName) {
  const auto dot = fileName.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::string(fileName);
  return std::string(fileName.substr(0, dot));
}

CompanyBrandLogosSection::CompanyBrandLogosSection(platform::ProviderContainer& container,
                                                   CompanyBrandLogosSectionOptions options, const ThemeData& theme)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), options_(std::move(options)), theme_(theme) {
  set_name("company_brand_logos_section");
  heading_.set_name("brand_logos_heading");
  heading_.set_markup("<span weight=\"600\">Brand Logos</span>");
  heading_.set_xalign(0);
  subtitle_.set_name("brand_logos_subtitle");
  subtitle_.set_markup(coloured("Manage the logos available for use on reports.", theme_.colorScheme.onSurfaceVariant));
  subtitle_.set_xalign(0);
  subtitle_.set_line_wrap(true);
  content_.pack_start(heading_, Gtk::PACK_SHRINK);
  content_.pack_start(subtitle_, Gtk::PACK_SHRINK);
  content_.pack_start(body_, Gtk::PACK_SHRINK);
  if (options_.showCard) {
    // The card is a frame around the same content_, so the rest of the class works alike with and
    // without it; card_ being null is also how on_size_allocate() knows there is no padding to
    // adapt.
    card_ = std::make_unique<AppCard>(content_, theme_);
    pack_start(*card_, Gtk::PACK_SHRINK);
  } else {
    pack_start(content_, Gtk::PACK_SHRINK);
  }
  show_all();
  // Bound last, when body_ is in its place and ready to be filled by show().
  platform::bindProvider(*this, container_, brandLogosProvider,
                         [this](const platform::AsyncValue<BrandLogosState>& state) { show(state); });
}

CompanyBrandLogosSection::~CompanyBrandLogosSection() {
  // The binding goes first, so no change arrives while the rows are taken down.
  platform::unbindProviders(*this);
  discardChildren(body_);
}

// Adapts the card's inner margin to the width of the window, not of the section: at 600 pixels or
// more it is 24, below that 16, so 599 gives 16. padding_ starts at 0, which matches neither
// value, so the first allocation sets a margin.
void CompanyBrandLogosSection::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  if (!card_) return;
  const Gtk::Widget* window = get_toplevel();
  const int padding = window && window->get_allocated_width() >= kWideWindow ? 24 : 16;
  // Setting the margin causes another allocation; this test ends that cycle once the wanted
  // padding is in force.
  if (padding == padding_) return;
  // GTK takes no new layout from inside an allocation; change it in the next turn.
  platform::runLater(scope_, [this, padding] {
    padding_ = padding;
    setWidgetMargin(content_, EdgeInsets::all(padding));
  });
}

void CompanyBrandLogosSection::toast(BrandLogoToastLevel level, const std::string& message) const {
  if (options_.onToast) options_.onToast(level, message);
}

// Replaces the whole body, so no pointer to a row or button may be kept across a call. Handlers in
// the rows hold their own copies of the logo for the same reason.
void CompanyBrandLogosSection::show(const platform::AsyncValue<BrandLogosState>& state) {
  // Kept so that a thumbnail arriving later can redraw the same state without a new one from the
  // provider.
  shown_ = state;
  discardChildren(body_);
  const ColorScheme& scheme = theme_.colorScheme;
  state.when(
      [&](const BrandLogosState& data) {
        if (data.logos.empty()) {
          auto* empty = Gtk::make_managed<Gtk::Label>("No saved logos yet.");
          empty->set_name("brand_logos_empty");
          empty->set_xalign(0);
          body_.pack_start(*empty, Gtk::PACK_SHRINK);
        }
        for (const BrandLogo& logo : data.logos)
          body_.pack_start(*buildBrandLogoRow(logo, data.isBusy), Gtk::PACK_SHRINK);
        if (options_.canEdit) {
          auto* upload = Gtk::make_managed<Gtk::Button>("Upload new logo");
          upload->set_name("brand_logos_upload");
          upload->set_halign(Gtk::ALIGN_START);
          // Uploading is blocked while the list is busy, and the spinner below takes the icon's
          // place for that time.
          upload->set_sensitive(!data.isBusy);
          if (data.isBusy) {
            auto* spinner = Gtk::manage(new Gtk::Spinner());
            spinner->set_size_request(16, 16);
            spinner->start();
            upload->set_image(*spinner);
          } else {
            upload->set_image_from_icon_name("document-send-symbolic");
          }
          upload->set_always_show_image(true);
          // The member keeps the future of the running upload after this handler has returned.
          upload->signal_clicked().connect([this] { uploading_ = uploadBrandLogo(); });
          body_.pack_start(*upload, Gtk::PACK_SHRINK);
        }
      },
      [&](const platform::AsyncError& error) {
        auto* label = Gtk::make_managed<Gtk::Label>();
        label->set_name("brand_logos_error");
        label->set_markup(coloured("Could not load brand logos: " + error.message(), scheme.error));
        label->set_xalign(0);
        label->set_line_wrap(true);
        body_.pack_start(*label, Gtk::PACK_SHRINK);
      },
      [&] {
        auto* spinner = new Gtk::Spinner();
        spinner->set_name("brand_logos_loading");
        spinner->set_halign(Gtk::ALIGN_CENTER);
        spinner->start();
        body_.pack_start(*spinner, Gtk::PACK_SHRINK);
      });
  body_.show_all();
}

// Returns an unparented row that the caller must pack. A box has no window of its own to receive
// clicks, so the row is an event box with an invisible one.
Gtk::Widget* CompanyBrandLogosSection::buildBrandLogoRow(const BrandLogo& logo, bool busy) {
  auto* row = new Gtk::EventBox();
  row->set_name("brand_logo_row_" + logo.id);
  row->set_visible_window(false);
  row->add_events(Gdk::BUTTON_RELEASE_MASK);
  // Captures the logo by value, since the reference belongs to the state being shown and the row
  // stays on screen after show() returns.
  row->signal_button_release_event().connect([this, logo](GdkEventButton* event) {
    // Returning false for the other mouse buttons lets GTK go on handling the event.
    if (event->button != 1) return false;
    openBrandLogo(logo);
    return true;
  });
  auto* line = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 12));
  Glib::RefPtr<Gdk::Pixbuf> image;
  if (logo.imageUrl && !logo.imageUrl->empty()) {
    // On the first build nothing is cached, so the row gets a null image and draws the icon. When
    // the load completes, show() builds the row again and this lookup succeeds.
    if (auto found = thumbnails_.find(*logo.imageUrl); found != thumbnails_.end()) image = found->second;
    requestThumbnail(*logo.imageUrl);
  }
  line->pack_start(*Gtk::manage(new Thumbnail(image, theme_.colorScheme.onSurfaceVariant)), Gtk::PACK_SHRINK);
  auto* name = Gtk::manage(new Gtk::Label(logo.name && !logo.name->empty() ? *logo.name : "Untitled logo"));
  name->set_name("brand_logo_name_" + logo.id);
  name->set_xalign(0);
  name->set_ellipsize(Pango::ELLIPSIZE_END);
  line->pack_start(*name, Gtk::PACK_EXPAND_WIDGET);
  if (options_.canEdit) {
    auto* remove = Gtk::manage(new Gtk::Button());
    remove->set_name("brand_logo_delete_" + logo.id);
    remove->set_image_from_icon_name("user-trash-symbolic");
    remove->set_relief(Gtk::RELIEF_NONE);
    nameIconControl(*remove, "Delete");
    remove->override_color(Gdk::RGBA(theme_.colorScheme.error.css()));
    remove->set_sensitive(!busy);
    remove->signal_clicked().connect([this, logo] { deleting_ = deleteBrandLogo(logo); });
    line->pack_start(*remove, Gtk::PACK_SHRINK);
  }
  row->add(*line);
  return row;
}

// Asks for a URL at most once in the section's life. The mark is set before the outcome is known,
// so a redraw during loading starts no second request, and a failed URL keeps its icon instead of
// being tried again on every redraw.
void CompanyBrandLogosSection::requestThumbnail(const std::string& url) {
  if (thumbnailRequested_[url]) return;
  thumbnailRequested_[url] = true;
  std::shared_ptr<BrandLogoService> service = container_.read(brandLogoServiceProvider);
  if (!service) return;
  platform::Future<Glib::RefPtr<Gdk::Pixbuf>> loading = loadBrandLogoImage(service, url);
  // The token is captured by value because the load can finish after the section is gone. The
  // failure branch uses no member, so it may run before the token is checked.
  loading.onComplete([this, url, gone = scope_.token()](const auto& done) {
    // A thumbnail that fails keeps the image icon.
    if (std::exception_ptr failure = done.error()) {
      logWarning("CompanyBrandLogosSection: thumbnail load error: " + describeException(failure).text);
      return;
    }
    // Has to precede any use of `this`, which may no longer exist once the token is cancelled.
    if (gone.isCancelled()) return;
    thumbnails_[url] = done.get();
    // Rebuilds all rows, which calls requestThumbnail() again for them; the marks keep that from
    // loading anything twice.
    if (shown_) show(*shown_);
  });
}

// The dialog's work is tied to scope_, so it does not outlive the section.
void CompanyBrandLogosSection::openBrandLogo(const BrandLogo& logo) {
  platform::spawn(
      scope_, openBrandLogoDetailDialog(
                  *this, container_, BrandLogoDetailDialogOptions{logo, options_.canEdit, options_.onToast}, theme_));
}

// Gives no value when the question is not confirmed, and otherwise a name: "  Crest " becomes
// "Crest", and blank text falls back to the default. The parameter is taken by value because the
// coroutine still needs it after waiting.
platform::Future<std::optional<std::string>> CompanyBrandLogosSection::promptForBrandLogoName(std::string defaultName) {
  auto* question = new Question(*this, "brand_logo_name_dialog", "Name this logo");
  auto* field = Gtk::manage(new Gtk::Entry());
  field->set_name("brand_logo_name_field");
  field->set_text(defaultName);
  field->set_placeholder_text("Logo name");
  // Enter in the field does not confirm the question; the upload takes the button.
  field->set_activates_default(false);
  question->dialog.get_content_area()->set_border_width(12);
  question->dialog.get_content_area()->pack_start(*field, Gtk::PACK_SHRINK);
  addButton(question->dialog, "Cancel", Gtk::RESPONSE_CANCEL, "brand_logo_name_cancel");
  addButton(question->dialog, "Upload", Gtk::RESPONSE_OK, "brand_logo_name_upload");
  // The text is read when the answer comes; the field goes with the dialog.
  auto typed = std::make_shared<std::string>(defaultName);
  // The handler and the coroutine share the string, so it stays readable after the dialog and its
  // field are destroyed.
  field->signal_changed().connect([field, typed] { *typed = field->get_text(); });
  platform::Future<int> asked = question->ask();
  // Comes after ask(), which is what shows the dialog.
  field->grab_focus();
  const int response = co_await asked;
  if (response != Gtk::RESPONSE_OK) co_return std::nullopt;
  const std::string name = std::string(trimText(*typed));
  co_return name.empty() ? defaultName : name;
}

// Picks a file, asks for a name, stores the image and then creates the logo from the stored
// object's id. Leaving the picker or the name question ends it silently, since nothing has been
// sent by then.
platform::Future<void> CompanyBrandLogosSection::uploadBrandLogo() {
  // These copies are made before the first wait. After the name question only they and other
  // locals are used, so the rest can run without the section.
  const platform::CancellationToken gone = scope_.token();
  platform::ProviderContainer* container = &container_;
  const std::string companyId = options_.companyId;
  const BrandLogoToast onToast = options_.onToast;
  std::shared_ptr<BrandLogoService> service = container_.read(brandLogoServiceProvider);
  if (!service) {
    logError("CompanyBrandLogosSection: upload error: no brand-logo service");
    co_return;
  }
  std::optional<PickedLogoFile> file;
  try {
    platform::Future<std::optional<PickedLogoFile>> picking = service->pickImageFile();
    file = co_await picking;
  } catch (...) {
    // The picker reports its own failures; there is nothing to upload.
    logError("CompanyBrandLogosSection: upload error: " + describeException(std::current_exception()).text);
  }
  // An empty file means that nothing was picked or that the picker failed. The token is tested
  // here because the next step uses `this` as the dialog's anchor.
  if (!file || gone.isCancelled()) co_return;
  platform::Future<std::optional<std::string>> naming = promptForBrandLogoName(brandLogoNameFromFile(file->name));
  const std::optional<std::string> name = co_await naming;
  if (!name || gone.isCancelled()) co_return;

  // From here the section may go at any time: that cancels the upload, which then ends quietly.
  std::optional<std::string> failure;
  try {
    // The file is moved away here, so its name had to be read for the question above. The token
    // goes along so that the upload can be cancelled with the section.
    platform::Future<S3Object> storing = service->uploadCompanyLogo(std::move(*file), companyId, gone);
    const S3Object stored = co_await storing;
    platform::Future<BrandLogo> creating =
        container->notifier(brandLogosProvider).createBrandLogo(stored.id.value_or(""), *name, gone);
    co_await creating;
    if (!gone.isCancelled() && onToast) onToast(BrandLogoToastLevel::success, "Logo uploaded.");
  } catch (const platform::CancelledError&) {
    co_return;
  } catch (...) {
    failure = describeException(std::current_exception()).text;
  }
  if (!failure) co_return;
  logError("CompanyBrandLogosSection: upload error: " + *failure);
  // The failure is logged in any case, but the host hears of it only while the section exists.
  if (!gone.isCancelled() && onToast) onToast(BrandLogoToastLevel::error, "Failed to upload logo: " + *failure);
}

// Takes the logo by value: the list can change during the wait, and show() then discards the row
// whose handler held the logo.
platform::Future<void> CompanyBrandLogosSection::deleteBrandLogo(BrandLogo logo) {
  const platform::CancellationToken gone = scope_.token();
  platform::ProviderContainer* container = &container_;
  const BrandLogoToast onToast = options_.onToast;
  const std::string shownName = logo.name && !logo.name->empty() ? *logo.name : "this logo";

  platform::Future<bool> asked = confirm(*this, ConfirmOptions{.title = "Delete Logo",
                                                               .message = "Delete \"" + shownName + "\"?",
                                                               .confirmLabel = "Delete",
                                                               .name = "brand_logo_delete",
                                                               .theme = theme_});
  const bool yes = co_await asked;
  // Anything but a yes ends here, before the list or the server has been asked for a change.
  if (!yes || gone.isCancelled()) co_return;

  std::optional<std::string> failure;
  try {
    // Unlike the upload, this call gets no token: once confirmed, the section does not ask for the
    // deletion to be cancelled when it goes, and only the toasts are withheld.
    platform::Future<void> deleting = container->notifier(brandLogosProvider).deleteBrandLogo(logo.id);
    co_await deleting;
    if (!gone.isCancelled() && onToast) onToast(BrandLogoToastLevel::success, "Logo deleted.");
  } catch (...) {
    failure = describeException(std::current_exception()).text;
  }
  if (!failure) co_return;
  logError("CompanyBrandLogosSection: delete error: " + *failure);
  if (!gone.isCancelled() && onToast) onToast(BrandLogoToastLevel::error, "Failed to delete logo: " + *failure);
}

}  // namespace tessarel
