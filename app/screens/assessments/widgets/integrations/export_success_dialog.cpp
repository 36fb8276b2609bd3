/*
 * Builds the card that reports a finished integration export and waits until it closes.
 * showExportSuccessDialog passes a builder to showOverlayDialog; the builder fills the card from
 * the answer in order: title, a scrolling column of rows, then the buttons. The rows come from
 * infoRow, whose click handlers go through openWebAddress and copyWithToast, as does the "Open"
 * button for its address. The answer is shared and read-only, and the builder holds its own
 * reference to it while it reads the optional parts.
 */
#include "app/screens/assessments/widgets/integrations/export_success_dialog.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/expander.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include <optional>
#include <utility>

#include "app/screens/assessments/widgets/integrations/export_text.h"
#include "app/screens/assessments/widgets/run_menu/dialog_card.h"
#include "platform/async/owned_work.h"
#include "shared/src/models/export_response.h"
#include "shared/src/theme/app_semantic_colors.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/clipboard.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/external_url.h"
#include "shared/src/widgets/overlay_dialog.h"

namespace tessarel {

namespace {

bool isWebAddress(const std::string& url) { return url.starts_with("http://") || url.starts_with("https://"); }

// Both the link row and "Open" end here, so the scheme is checked again at the click. An address
// of another kind does nothing, and the result of opening is dropped.
void openWebAddress(Gtk::Widget& context, const std::string& url) {
  if (isWebAddress(url)) (void)openExternalUrl(context, url);
}

// The copy's result is not used: the empty handler takes it, and the toast is shown without
// waiting for it.
void copyWithToast(Gtk::Widget& context, const std::string& text) {
  copyToClipboard(text).onComplete([](const platform::Future<void>&) {});
  showInfoToast(context, "Copied to clipboard");
}

// A label taking two fifths of the row and a value of at most two lines; a link or a copy button when asked.
Gtk::Widget* infoRow(Gtk::Widget& context, const std::string& label, const std::string& value, bool link,
                     bool copyable) {
  // The handlers below keep `context` by reference but `value` as their own copy, so the context
  // has to outlive the row while the caller's string may go.
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_name("export_success_row");
  Gtk::Label* name = makeExportText(label, ExportTextRole::muted);
  // A fixed width: 190 of the 500 the dialog's column asks for is 38 %, near two fifths.
  name->set_size_request(190, -1);
  row->pack_start(*name, false, false);
  Gtk::Label* text = makeExportText(value, link ? ExportTextRole::link : ExportTextRole::body);
  text->set_lines(2);
  text->set_ellipsize(Pango::ELLIPSIZE_END);
  text->set_max_width_chars(40);
  if (link) {
    // A plain label has no window of its own to receive clicks, so the event box around it catches
    // them.
    auto* tap = Gtk::make_managed<Gtk::EventBox>();
    tap->set_name("export_success_link");
    tap->add(*text);
    tap->signal_button_release_event().connect([&context, value](GdkEventButton*) {
      openWebAddress(context, value);
      // True marks the click as handled, so it does not travel on to the widgets around the row.
      return true;
    });
    row->pack_start(*tap, true, true);
  } else {
    row->pack_start(*text, true, true);
  }
  if (copyable) {
    Gtk::Button* copy = makeIconButton("export_success_copy", "content_copy", "Copy");
    copy->signal_clicked().connect([&context, value] { copyWithToast(context, value); });
    row->pack_start(*copy, false, false);
  }
  return row;
}

}  // namespace

// An unknown id is returned unchanged, so the link's label still reads sensibly: "xero" gives
// "View in Xero", "abc" gives "View in abc".
std::string exportIntegrationName(const std::string& integrationId) {
  if (integrationId == "fergus") return "Fergus";
  if (integrationId == "xero") return "Xero";
  return integrationId;
}

// Texts are taken out separately because dump() would put them in quotes with escapes. The text A1
// shows as A1, the number 12 as 12, and a nested object as JSON on one line.
std::string exportMetadataText(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  return value.dump();
}

// A coroutine, so the id and the answer are taken by value and live in its frame; `context` is a
// reference and must stay valid until the dialog has closed.
platform::Future<void> showExportSuccessDialog(Gtk::Widget& context, std::string integrationId,
                                               std::shared_ptr<const ExportResponse> response) {
  OverlayDialogBuilder<bool> builder = [&context, integrationId, response](OverlayDialogComplete<bool> complete) {
    const ThemeData& theme = ThemeStyleProvider::currentTheme();
    DialogCard dialog = makeDialogCard("export_success_dialog");
    auto* title = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    title->pack_start(*makeColoredIcon("check_circle", 24, semanticColors(theme).emerald), false, false);
    title->pack_start(*makeExportText("Export Successful", ExportTextRole::title, "export_success_title"), false,
                      false);
    dialog.body->pack_start(*title, false, false);

    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
    column->set_size_request(500, -1);
    Gtk::Label* message = makeExportText(response->message(), ExportTextRole::body, "export_success_message");
    column->pack_start(*message, false, false);
    // A reference into the answer, good only while the builder runs; a handler that outlives the
    // builder needs its own copy.
    const std::optional<std::string>& url = response->externalUrl();
    if (url) {
      // The row appears for any address that is present, whatever its scheme; "Open" below asks
      // for a web address as well.
      column->pack_start(*infoRow(context, "View in " + exportIntegrationName(integrationId), *url, true, false), false,
                         false);
    }
    // An id that is absent gets no row. The lambda holds locals by reference, so it may be used
    // only inside this builder call.
    auto idRow = [&](const std::string& label, const std::optional<std::string>& value) {
      if (value) column->pack_start(*infoRow(context, label, *value, false, true), false, false);
    };
    if (integrationId == "fergus") {
      // The id alone does not prove the answer's type. If the two disagree the cast gives null and
      // the id rows are left out, while the message and metadata still show.
      if (const auto* fergus = dynamic_cast<const FergusExportResponse*>(response.get())) {
        idRow("Fergus Job ID", fergus->fergusJobId());
        idRow("Fergus Quote ID", fergus->fergusQuoteId());
      }
    } else if (integrationId == "xero") {
      if (const auto* xero = dynamic_cast<const XeroExportResponse*>(response.get())) {
        idRow("Xero Quote ID", xero->xeroQuoteId());
        idRow("Quote Number", xero->quoteNumber());
      }
    }
    // Tests for an object first because the loop needs named keys; an empty object would leave an
    // expander with nothing in it.
    if (response->metadata().is_object() && !response->metadata().empty()) {
      auto* details = Gtk::make_managed<Gtk::Expander>("Additional Details");
      details->set_name("export_success_details");
      auto* rows = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
      for (const auto& [key, value] : response->metadata().items()) {
        rows->pack_start(*infoRow(context, key, exportMetadataText(value), false, true), false, false);
      }
      details->add(*rows);
      column->pack_start(*details, false, false);
    }
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    // No sideways scrolling, so the column sets the width. The height follows the content up to
    // 520: 300 of rows take 300, 800 of rows take 520 and scroll.
    scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroller->set_propagate_natural_height(true);
    scroller->set_max_content_height(520);
    scroller->add(*column);
    dialog.body->pack_start(*scroller, true, true);

    auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    actions->set_halign(Gtk::ALIGN_END);
    if (url && isWebAddress(*url)) {
      auto* open = Gtk::make_managed<Gtk::Button>("Open");
      open->set_name("export_success_open");
      open->set_image_from_icon_name("document-open-symbolic");
      open->set_always_show_image(true);
      // The address is copied into the handler, since `url` ends with the builder call and the
      // click comes later.
      open->signal_clicked().connect([&context, address = *url] { openWebAddress(context, address); });
      actions->pack_start(*open, false, false);
    }
    Gtk::Button* close = makeRaisedButton("export_success_close", "Close");
    // The value true carries no meaning here, as the result is dropped below; completing is what
    // closes the dialog.
    close->signal_clicked().connect([complete] { complete(true); });
    actions->pack_start(*close, false, false);
    dialog.body->pack_start(*actions, false, false);
    dialog.card->show_all();
    return std::unique_ptr<Gtk::Widget>(std::move(dialog.card));
  };
  platform::Future<std::optional<bool>> shown = showOverlayDialog<bool>(context, std::move(builder));
  // Waits for any way of closing and ignores the result, so the caller learns only that the dialog
  // is gone.
  co_await shown;
}

}  // namespace tessarel
