/*
 * Asks for an amount in an overlay dialog and turns the typed text into cents. MoneyAmountCard
 * only collects the text: Enter and the confirm button complete the dialog with it, Cancel
 * completes it with none. promptAmountCents() shows the card, waits for the answer and parses it
 * afterwards, so a refused text is reported by a toast once the dialog has been answered, not
 * inside it.
 */
#include "hub/features/project_hub/invoices/money_amount_dialog.h"

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include <memory>
#include <utility>

#include "hub/features/project_hub/invoices/money_view_parts.h"
#include "hub/features/project_hub/invoices/project_money_rules.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "platform/state/widget_binding.h"
#include "shared/src/theme/box_decoration.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using Complete = tessarel::OverlayDialogComplete<std::string>;

// Its inner boxes, entry and buttons are members and live as long as the card, which is handed to
// the overlay as a unique_ptr.
class MoneyAmountCard : public tessarel::DecoratedBox {
 public:
  MoneyAmountCard(const MoneyAmountDialogOptions& options, Complete complete)
      : tessarel::DecoratedBox(tessarel::BoxDecoration{}), complete_(std::move(complete)) {
    set_name("money_amount_dialog");
    set_orientation(Gtk::ORIENTATION_VERTICAL);
    set_spacing(14);
    set_size_request(340, -1);
    column_.set_margin_top(20);
    column_.set_margin_bottom(16);
    column_.set_margin_start(20);
    column_.set_margin_end(20);
    column_.pack_start(*moneyText(options.title, {.points = 16, .weight = 600}, "money_amount_title"),
                       Gtk::PACK_SHRINK);
    column_.pack_start(*moneyText("Amount", {.points = 11, .tone = MoneyTone::muted}), Gtk::PACK_SHRINK);
    entry_.set_name("money_amount_entry");
    entry_.set_input_purpose(Gtk::INPUT_PURPOSE_NUMBER);
    // Enter is handled by the signal below, so it is not to trigger the window's default widget as
    // well.
    entry_.set_activates_default(false);
    if (options.initialCents) entry_.set_text(amountDialogStartText(*options.initialCents));
    entry_.signal_activate().connect([this] { complete_(std::string(entry_.get_text())); });
    field_.pack_start(*moneyText("$ ", {.points = 13, .mono = true}), Gtk::PACK_SHRINK);
    field_.pack_start(entry_, true, true);
    column_.pack_start(field_, Gtk::PACK_SHRINK);
    cancel_.set_name("money_amount_cancel");
    cancel_.set_relief(Gtk::RELIEF_NONE);
    // None stands for cancelled and ends silently. Confirming an empty entry sends an empty string
    // instead, which goes through the parser.
    cancel_.signal_clicked().connect([this] { complete_(std::nullopt); });
    confirm_.set_label(options.confirmLabel);
    confirm_.set_name("money_amount_confirm");
    confirm_.get_style_context()->add_class("suggested-action");
    confirm_.signal_clicked().connect([this] { complete_(std::string(entry_.get_text())); });
    actions_.set_halign(Gtk::ALIGN_END);
    actions_.pack_start(cancel_, Gtk::PACK_SHRINK);
    actions_.pack_start(confirm_, Gtk::PACK_SHRINK);
    column_.pack_start(actions_, Gtk::PACK_SHRINK);
    pack_start(column_, true, true);
    set_halign(Gtk::ALIGN_CENTER);
    set_valign(Gtk::ALIGN_CENTER);
    tessarel::followScreenTheme(*this, [this](const tessarel::ThemeData& theme) {
      setDecoration(
          tessarel::BoxDecoration{.color = theme.colorScheme.surface, .radius = tessarel::BorderRadius::circular(16)});
    });
    // Focus needs the entry to be on screen, so it waits for the map signal; at construction the
    // card is in no window yet.
    entry_.signal_map().connect([this] { entry_.grab_focus(); });
    show_all();
  }

 private:
  Complete complete_;
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 10};
  Gtk::Box field_{Gtk::ORIENTATION_HORIZONTAL, 4};
  Gtk::Entry entry_;
  Gtk::Box actions_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Button cancel_{"Cancel"};
  Gtk::Button confirm_;
};

}  // namespace

platform::Future<std::optional<std::int64_t>> promptAmountCents(Gtk::Widget& context,
                                                                platform::ProviderContainer& container,
                                                                MoneyAmountDialogOptions options) {
  // Taken before the await, because `context` may be destroyed while the dialog is open and must
  // not be touched afterwards.
  const platform::CancellationToken alive = platform::widgetScope(context).token();
  platform::Future<std::optional<std::string>> asking =
      tessarel::showOverlayDialog<std::string>(context, [options](Complete complete) {
        return std::unique_ptr<Gtk::Widget>(std::make_unique<MoneyAmountCard>(options, std::move(complete)));
      });
  const std::optional<std::string> text = co_await asking;
  if (!text) co_return std::nullopt;
  const std::optional<std::int64_t> cents = parseAmountDialogCents(*text);
  // Only the toast depends on `context` still being there; the result is returned either way. Text
  // that parses to 250 gives 250 without a toast.
  if (!cents && !alive.isCancelled()) showCadixToast(container, "Enter an amount greater than zero.");
  co_return cents;
}

}  // namespace cadix
