/*
 * Builds a line item's edit dialog from GTK widgets and runs its two kinds of background work, the
 * AI rewrites and the save. The fields write their text into form_ on every change, and
 * prepareSave later turns those texts into a patch, so form_ and not the widgets decides what is
 * saved. startRewrite and saveChanges return early while busy; otherwise they raise a flag in
 * form_, call refreshBusy and spawn a coroutine on scope_. That coroutine checks its token before
 * it touches the dialog again. showEditLineItemDialog puts the dialog in an overlay and supplies
 * the close callback.
 */
#include "app/screens/assessments/widgets/line_item_views/edit_line_item_dialog.h"

#include <exception>

#include "app/screens/assessments/widgets/line_item_views/line_item_dialog_parts.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_unit_autocomplete_field.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/busy_button.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/currency_scope.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {
namespace {

// The width handed to the scrolled form, and the fallback when the opener has no toplevel to
// measure.
constexpr int kEditLineItemDialogWidth = 600;

}  // namespace

// The item must not be null: form_ is built from *item_ and keeps a raw pointer to it. item_ is
// declared before form_, so it is set first, and its shared ownership keeps the item alive as long
// as the form. The widget members are plain pointers to managed widgets, which their containers
// own.
EditLineItemDialog::EditLineItemDialog(platform::ProviderContainer& container, std::shared_ptr<const LineItem> item,
                                       Options options, Save save, std::function<void()> close)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      item_(std::move(item)),
      options_(std::move(options)),
      save_(std::move(save)),
      close_(std::move(close)),
      form_(*item_) {
  set_name("edit_line_item_dialog");
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const bool full = options_.fullScreen;
  auto* card = LineItemDialogParts::addDialogCard(*this, full);
  const int margin = full ? 16 : 24;

  auto* header = LineItemDialogParts::dialogHeader(full, margin);
  closeButton_ = Gtk::make_managed<Gtk::Button>();
  closeButton_->set_name("edit_line_item_close");
  closeButton_->set_relief(Gtk::RELIEF_NONE);
  closeButton_->add(*makeMaterialIcon("close", 20));
  nameIconControl(*closeButton_, "Close");
  closeButton_->signal_clicked().connect([this] { close_(); });
  // The button is made in both layouts because refreshBusy dereferences it. Outside full screen
  // the final show_all skips it, so it stays hidden.
  closeButton_->set_no_show_all(!full);
  header->pack_start(*closeButton_, false, false);
  auto* title = LineItemDialogParts::label(EditLineItemForm::kTitle, "edit_line_item_title");
  title->set_markup(styledText(EditLineItemForm::kTitle, theme.textTheme.titleLarge, theme.colorScheme.onSurface));
  header->pack_start(*title, true, true);
  card->pack_start(*header, false, false);

  auto* form = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  form->set_margin_start(margin);
  form->set_margin_end(margin);
  form->set_margin_top(16);
  form->set_margin_bottom(16);
  namespace parts = LineItemDialogParts;
  const auto column = [](const std::string& labelText, Gtk::Widget& field, const std::string& key) {
    return parts::column(labelText, field, "edit_line_item_", key);
  };
  const auto pair = [form](Gtk::Widget& left, Gtk::Widget& right) {
    Gtk::Box* row = parts::pair(left, right);
    form->pack_start(*row, false, false);
    return row;
  };
  const auto rewriteButton = [this](const std::string& name, Field field) {
    BusyButton* button = parts::rewriteButton(name);
    button->signal_clicked().connect([this, field] { startRewrite(field); });
    return button;
  };
  // The starting text is set before the handler is connected, so filling the field does not write
  // back to form_. The member pointer picks the form text this entry feeds. The handler takes
  // widget and field by value because it outlives the locals of this lambda.
  const auto entry = [&](std::string EditLineItemForm::*field, const std::string& name) {
    auto* widget = Gtk::make_managed<Gtk::Entry>();
    widget->set_name(name);
    widget->set_text(form_.*field);
    widget->signal_changed().connect([this, widget, field] { form_.*field = widget->get_text().raw(); });
    return widget;
  };
  const auto prefixed = [this](Gtk::Entry& field) { return parts::prefixed(field, options_.currencySymbol + " "); };
  const auto suffixed = [](Gtk::Entry& field) { return parts::suffixed(field, "%"); };

  name_ = entry(&EditLineItemForm::name, "edit_line_item_name");
  rewriteName_ = rewriteButton("edit_line_item_rewrite_name", Field::name);
  auto* nameRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  nameRow->pack_start(*column("Name", *name_, "name"), true, true);
  nameRow->pack_start(*rewriteName_, false, false);
  form->pack_start(*nameRow, false, false);

  description_ = Gtk::make_managed<Gtk::TextView>();
  description_->set_name("edit_line_item_description");
  description_->set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  description_->get_buffer()->set_text(form_.description);
  // Room for three lines at 1.5 times the font size: a size of 14 gives 3 × 14 × 1.5 = 63 pixels.
  // The -1 sets no minimum width.
  description_->set_size_request(-1, static_cast<int>(3 * theme.textTheme.bodyMedium.fontSize * 1.5));
  description_->get_buffer()->signal_changed().connect(
      [this] { form_.description = description_->get_buffer()->get_text().raw(); });
  rewriteDescription_ = rewriteButton("edit_line_item_rewrite_description", Field::description);
  auto* descriptionRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  descriptionRow->pack_start(*column("Description", *description_, "description"), true, true);
  descriptionRow->pack_start(*rewriteDescription_, false, false);
  form->pack_start(*descriptionRow, false, false);

  Gtk::Entry* quantity = entry(&EditLineItemForm::quantity, "edit_line_item_quantity");
  // The unit field reports through its own callback instead of entry(), but the text lands in
  // form_ all the same.
  unit_ = Gtk::make_managed<LineItemUnitAutocompleteField>(
      options_.unitSystem,
      LineItemUnitAutocompleteField::Callbacks{.onChanged = [this](const std::string& text) { form_.unit = text; }});
  unit_->set_name("edit_line_item_unit");
  unit_->set_placeholder_text("Type or select unit");
  unit_->set_text(form_.unit);
  pair(*column("Quantity", *quantity, "quantity"), *column("Unit", *unit_, "unit"));

  auto* type = Gtk::make_managed<Gtk::ComboBoxText>();
  type->set_name("edit_line_item_type");
  // The row id is the type's wire text, which the handler below parses back with fromString; the
  // label is for display only.
  for (const auto& choice : form_.typeChoices()) type->append(std::string(choice.type.toJson()), choice.label);
  type->set_active_id(std::string(form_.selectedType.toJson()));
  // Connected after the first selection on purpose: the handler uses priceLabel_, which is
  // assigned further down.
  type->signal_changed().connect([this, type] {
    // Refilling the list below changes the selection and fires this signal again. The flag keeps
    // those inner calls from running the handler, and an empty id means that no row is chosen.
    if (fillingTypes_ || type->get_active_id().empty()) return;
    form_.selectedType = LineItemType::fromString(type->get_active_id().raw());
    priceLabel_->set_text(form_.selectedType == LineItemType::LABOUR ? "Hourly Rate" : "Unit Price");
    // A type outside the estimating ones is offered only while it is the chosen one.
    const std::vector<EditLineItemForm::Choice> choices = form_.typeChoices();
    // Equal counts mean the list is already right. An item opened as a Task has ten rows; once
    // Material is chosen, typeChoices returns nine, so the list is refilled without Task.
    if (static_cast<std::size_t>(type->get_model()->children().size()) == choices.size()) return;
    // Copied before remove_all, which clears the selection and the active id with it.
    const std::string chosen = type->get_active_id().raw();
    fillingTypes_ = true;
    type->remove_all();
    for (const auto& choice : choices) type->append(std::string(choice.type.toJson()), choice.label);
    type->set_active_id(chosen);
    fillingTypes_ = false;
  });
  form->pack_start(*column("Line Item Type", *type, "type"), false, false);

  Gtk::Entry* price = entry(&EditLineItemForm::unitPrice, "edit_line_item_unit_price");
  auto* priceColumn =
      column(form_.selectedType == LineItemType::LABOUR ? "Hourly Rate" : "Unit Price", *prefixed(*price), "unitPrice");
  // Relies on column() placing its label as the first child. With any other widget there the cast
  // gives null, and the type handler would dereference it.
  priceLabel_ = dynamic_cast<Gtk::Label*>(priceColumn->get_children().front());
  form->pack_start(*priceColumn, false, false);
  // Total Cost is a text of its own: editing quantity or price does not recompute it here, and a
  // changed value is sent as "cost".
  Gtk::Entry* total = entry(&EditLineItemForm::totalCost, "edit_line_item_total_cost");
  form->pack_start(*column("Total Cost", *prefixed(*total), "totalCost"), false, false);
  if (form_.group()) {
    auto* note = LineItemDialogParts::label(EditLineItemForm::kGroupNote, "edit_line_item_group_note");
    note->set_line_wrap(true);
    form->pack_start(*note, false, false);
  }

  margin_ = entry(&EditLineItemForm::margin, "edit_line_item_margin");
  markup_ = entry(&EditLineItemForm::markup, "edit_line_item_markup");
  auto* marginColumn = column("Margin", *suffixed(*margin_), "margin");
  auto* markupColumn = column("Markup", *suffixed(*markup_), "markup");
  marginError_ = LineItemDialogParts::label("", "edit_line_item_margin_error");
  markupError_ = LineItemDialogParts::label("", "edit_line_item_markup_error");
  // Without this the final show_all would reveal both empty labels. From here on only liveCheck
  // shows or hides them, and it runs on a change, not on opening.
  marginError_->set_no_show_all(true);
  markupError_->set_no_show_all(true);
  marginColumn->pack_start(*marginError_, false, false);
  markupColumn->pack_start(*markupError_, false, false);
  Gtk::Box* percentRow = pair(*marginColumn, *markupColumn);
  if (form_.group()) percentRow->set_tooltip_text(EditLineItemForm::kGroupMarginHint);
  const auto liveCheck = [&theme](Gtk::Label& label, const std::optional<std::string>& message) {
    if (message) {
      label.set_markup(styledText(*message, theme.textTheme.bodySmall, theme.colorScheme.error));
      label.show();
    } else {
      label.hide();
    }
  };
  // Must exist before the two handlers below, which call it on every edit. It writes through
  // set_text, so a synced value reaches form_ by the same changed handler as a typed one.
  sync_ = std::make_unique<MarginMarkupSync>([this](const std::string& text) { margin_->set_text(text); },
                                             [this](const std::string& text) { markup_->set_text(text); });
  // This is the second handler on the entry. GTK runs them in the order connected, so form_.margin
  // already holds the new text when the check and the sync run.
  margin_->signal_changed().connect([this, liveCheck] {
    liveCheck(*marginError_, EditLineItemForm::liveMarginError(margin_->get_text().raw()));
    sync_->marginChanged(margin_->get_text().raw());
  });
  // prepareSave never reads the markup text, so an edit here affects the saved item only through
  // the margin that the sync writes.
  markup_->signal_changed().connect([this, liveCheck] {
    liveCheck(*markupError_, EditLineItemForm::liveMarkupError(markup_->get_text().raw()));
    sync_->markupChanged(markup_->get_text().raw());
  });
  discount_ = entry(&EditLineItemForm::discount, "edit_line_item_discount");
  auto* discountColumn = column("Discount", *suffixed(*discount_), "discount");
  if (form_.group()) discountColumn->set_tooltip_text(EditLineItemForm::kGroupDiscountHint);
  form->pack_start(*discountColumn, false, false);

  LineItemDialogParts::addScrolledForm(*card, *form, full, kEditLineItemDialogWidth);
  auto* actions = LineItemDialogParts::addActionBar(*card, margin);
  cancel_ = Gtk::make_managed<Gtk::Button>("Cancel");
  cancel_->set_name("edit_line_item_cancel");
  cancel_->signal_clicked().connect([this] { close_(); });
  saveButton_ = Gtk::make_managed<BusyButton>("Save Changes", "edit_line_item_save");
  saveButton_->setSpinnerSize(20);
  saveButton_->get_style_context()->add_class("suggested-action");
  saveButton_->signal_clicked().connect([this] { saveChanges(); });
  actions->pack_start(*cancel_, false, false);
  actions->pack_start(*saveButton_, false, false);
  card->pack_end(*actions, false, false);
  // Has to come after the last widget is created, since it dereferences them. It also greys out a
  // group's discount from the start.
  refreshBusy();
  show_all();
}

// scope_ is the last member and so is destroyed first, before the form and callbacks that running
// work reaches through self.
EditLineItemDialog::~EditLineItemDialog() = default;

// Derives the state of the controls from the flags in form_ and keeps none of its own, so it must
// be called after every change to those flags.
void EditLineItemDialog::refreshBusy() {
  const bool idle = !form_.busy();
  rewriteName_->setBusy(form_.rewritingName);
  rewriteDescription_->setBusy(form_.rewritingDescription);
  saveButton_->setBusy(form_.saving);
  for (Gtk::Widget* control : {static_cast<Gtk::Widget*>(name_), static_cast<Gtk::Widget*>(description_),
                               static_cast<Gtk::Widget*>(unit_), static_cast<Gtk::Widget*>(rewriteName_),
                               static_cast<Gtk::Widget*>(rewriteDescription_), static_cast<Gtk::Widget*>(closeButton_),
                               static_cast<Gtk::Widget*>(cancel_), static_cast<Gtk::Widget*>(saveButton_)}) {
    control->set_sensitive(idle);
  }
  margin_->set_sensitive(form_.marginEnabled());
  markup_->set_sensitive(form_.marginEnabled());
  discount_->set_sensitive(form_.discountEnabled());
}

// Public, so it can be called without the button; the busy check therefore stands here and does
// not rely on the button being insensitive.
void EditLineItemDialog::saveChanges() {
  if (form_.busy()) return;
  EditLineItemForm::SaveOutcome outcome = form_.prepareSave();
  // The error must be tested before the empty patch. A refused save also carries an empty patch,
  // and testing that first would close the dialog without showing the message.
  if (outcome.error) {
    showErrorToast(*this, *outcome.error);
    return;
  }
  if (outcome.patch.empty()) {
    close_();
    return;
  }
  // The flag is raised before the work starts, so the reset after a failure cannot be overwritten
  // by this line.
  form_.saving = true;
  refreshBusy();
  platform::spawn(scope_, runSave(this, std::move(outcome.patch), scope_.token()));
}

// A static coroutine with an explicit self, so that each use of the dialog after a wait is
// visible. The patch and token are parameters by value and live in the coroutine's frame, not in
// the dialog.
platform::Future<void> EditLineItemDialog::runSave(EditLineItemDialog* self, Json patch,
                                                   platform::CancellationToken token) {
  // Save takes its Json by value, so the patch kept here is still intact for the failure log.
  platform::Future<void> saving = self->save_(self->item_, patch);
  // failureOf hands the exception back as a value, null on success, so the token can be checked
  // before either outcome is handled.
  const std::exception_ptr failure = co_await platform::failureOf(std::move(saving));
  // Once cancelled, self may already be destroyed, so nothing may use it above this check.
  if (token.isCancelled()) co_return;
  if (!failure) {
    // form_.saving stays true on success, which keeps a second save from starting while the dialog
    // closes.
    self->close_();
    co_return;
  }
  logError(kEditLineItemFailedLog + describeException(failure).text);
  logError(kEditLineItemFailedUpdatesLog + patch.dump());
  // C++ exceptions carry no stack; the line keeps its place for readers of the log.
  logError(std::string(kEditLineItemStackLog) + "unavailable");
  // The typed texts are still in form_, so the user can press "Save Changes" again and prepareSave
  // builds a new patch against the same item.
  self->form_.saving = false;
  self->refreshBusy();
  showErrorToast(*self, EditLineItemForm::kFailurePrefix + apiErrorMessageOr(failure));
}

// One rewrite runs at a time, for name or description, because busy() covers both flags and the
// save.
void EditLineItemDialog::startRewrite(Field field) {
  if (form_.busy()) return;
  const std::string& text = field == Field::name ? form_.name : form_.description;
  // Trimming serves only this check; the text goes to the rewrite as typed.
  if (trimText(text).empty()) {
    showWarningToast(*this, "Please enter some text before using AI rewrite");
    return;
  }
  (field == Field::name ? form_.rewritingName : form_.rewritingDescription) = true;
  refreshBusy();
  // text refers to a member of form_, but runRewrite takes it by value, so later edits do not
  // reach the running request.
  platform::spawn(scope_, runRewrite(this, field, text, scope_.token()));
}

platform::Future<void> EditLineItemDialog::runRewrite(EditLineItemDialog* self, Field field, std::string text,
                                                      platform::CancellationToken token) {
  platform::Future<LineItemDialogParts::RewriteResult> rewriting =
      LineItemDialogParts::rewriteText(self->container_, std::move(text), token);
  const LineItemDialogParts::RewriteResult result = co_await rewriting;
  // As in runSave, this must come before the first use of self after the wait.
  if (token.isCancelled()) co_return;
  // On failure this only logs and leaves the field as it was. All three branches go on to clear
  // the flag, so the controls are released either way.
  if (result.failure) {
    logError((field == Field::name ? kEditLineItemRewriteNameLog : kEditLineItemRewriteDescriptionLog) +
             describeException(result.failure).text);
  } else if (field == Field::name) {
    // Setting the widget is enough: its changed handler copies the text into form_. The field was
    // insensitive during the wait, so no typing is overwritten.
    self->name_->set_text(*result.text);
  } else {
    self->description_->get_buffer()->set_text(*result.text);
  }
  (field == Field::name ? self->form_.rewritingName : self->form_.rewritingDescription) = false;
  self->refreshBusy();
}

// The dialog completes with false whether it was cancelled or saved, and the result is dropped. A
// caller learns of a save only through its `save` callback.
void showEditLineItemDialog(Gtk::Widget& context, platform::ProviderContainer& container,
                            std::shared_ptr<const LineItem> item, std::optional<std::string> unitSystem,
                            EditLineItemDialog::Save save) {
  const Gtk::Widget* window = context.get_toplevel();
  EditLineItemDialog::Options options{
      .currencySymbol = currencySymbol(context), .unitSystem = std::move(unitSystem), .fullScreen = isMobile(context)};
  // Measured now, before the overlay is built, and used only for full screen. Without a toplevel
  // the size falls back to 600 by 700.
  const int width = window ? window->get_allocated_width() : kEditLineItemDialogWidth;
  const int height = window ? window->get_allocated_height() : 700;
  platform::Future<std::optional<bool>> shown =
      showOverlayDialog<bool>(context, [&container, item = std::move(item), options = std::move(options),
                                        save = std::move(save), width, height](OverlayDialogComplete<bool> complete) {
        auto dialog =
            std::make_unique<EditLineItemDialog>(container, item, options, save, [complete] { complete(false); });
        if (options.fullScreen) dialog->set_size_request(width, height);
        return dialog;
      });
  (void)shown;
}

}  // namespace tessarel
