/*
 * Builds the add-item form and keeps the widgets, the text values in form_ and the cost preview in
 * step. A widget's changed signal writes into form_; for the number fields and the type it then
 * calls refresh(), which recomputes the preview from form_. Margin and markup also pass through
 * sync_, which can write to either entry. submit() validates form_, shows the messages through the
 * labels in errors_ and, when there are none, closes before handing over the item. A rewrite runs
 * as a coroutine tied to scope_, with both text fields and both rewrite buttons locked until it
 * ends.
 */
#include "app/screens/assessments/widgets/line_item_views/add_line_item_dialog.h"

#include <gtkmm/button.h>
#include <gtkmm/separator.h>

#include <exception>

#include "app/screens/assessments/widgets/line_item_views/line_item_dialog_parts.h"
#include "platform/async/cancellation.h"
#include "platform/async/clock.h"
#include "platform/async/owned_work.h"
#include "shared/src/models/line_item_field_rules.h"
#include "shared/src/models/units.h"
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

// Width passed to the scrolled form, and the fallback when no top-level window can be measured.
constexpr int kWidth = 600;

}  // namespace

AddLineItemDialog::AddLineItemDialog(platform::ProviderContainer& container, Options options,
                                     std::function<void(LineItem)> add, std::function<void()> close)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      options_(std::move(options)),
      add_(std::move(add)),
      close_(std::move(close)) {
  set_name("add_line_item_dialog");
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const bool full = options_.fullScreen;
  auto* card = LineItemDialogParts::addDialogCard(*this, full);
  const int margin = full ? 16 : 24;

  auto* header = LineItemDialogParts::dialogHeader(full, margin);
  if (full) {
    auto* closeButton = Gtk::make_managed<Gtk::Button>();
    closeButton->set_name("add_line_item_close");
    closeButton->set_relief(Gtk::RELIEF_NONE);
    closeButton->add(*makeMaterialIcon("close", 20));
    nameIconControl(*closeButton, "Close");
    closeButton->signal_clicked().connect([this] { close_(); });
    header->pack_start(*closeButton, false, false);
  }
  auto* plus = makeMaterialIcon("add", 22);
  plus->set_markup(materialIconMarkup("add", 22, theme.colorScheme.primary));
  header->pack_start(*plus, false, false);
  auto* title = LineItemDialogParts::label(AddLineItemForm::kTitle, "add_line_item_title");
  title->set_markup(styledText(AddLineItemForm::kTitle, theme.textTheme.titleLarge, theme.colorScheme.onSurface));
  title->set_ellipsize(Pango::ELLIPSIZE_END);
  header->pack_start(*title, true, true);
  card->pack_start(*header, false, false);

  auto* form = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  form->set_margin_start(margin);
  form->set_margin_end(margin);
  form->set_margin_top(16);
  form->set_margin_bottom(16);
  // Registers a hidden error label under the field's key. The same key must be used in column(),
  // numberEntry() and showErrors(), because showError() ignores a key it does not find.
  const auto errorLabel = [&](Gtk::Box& box, const std::string& key) {
    auto* label = LineItemDialogParts::label("", "add_line_item_" + key + "_error");
    label->set_markup("");
    // Keeps show_all() at the end of the constructor from revealing the empty label; only
    // showError() shows it.
    label->set_no_show_all(true);
    errors_[key] = label;
    box.pack_start(*label, false, false);
  };
  namespace parts = LineItemDialogParts;
  const auto column = [&errorLabel](const std::string& labelText, Gtk::Widget& field, const std::string& key) {
    Gtk::Box* box = parts::column(labelText, field, "add_line_item_", key);
    errorLabel(*box, key);
    return box;
  };
  const auto pair = [form](Gtk::Widget& left, Gtk::Widget& right) {
    form->pack_start(*parts::pair(left, right), false, false);
  };

  name_ = Gtk::make_managed<Gtk::Entry>();
  name_->set_name("add_line_item_name");
  name_->set_placeholder_text("Enter item name");
  // Name, unit and description only store their value: totalCost() reads none of them, so no
  // refresh is needed.
  name_->signal_changed().connect([this] { form_.name = name_->get_text().raw(); });
  rewriteName_ = parts::rewriteButton("add_line_item_rewrite_name");
  rewriteName_->signal_clicked().connect([this] { rewriteName(); });
  auto* nameRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  nameRow->pack_start(*column("Name", *name_, "name"), true, true);
  nameRow->pack_start(*rewriteName_, false, false);
  form->pack_start(*nameRow, false, false);

  Gtk::Entry* quantity = numberEntry(&AddLineItemForm::quantity, "add_line_item_quantity", "quantity");
  unit_ = Gtk::make_managed<Gtk::ComboBoxText>();
  unit_->set_name("add_line_item_unit");
  for (const auto& unit : lineItemUnitOptionsForSystem(options_.unitSystem)) unit_->append(unit, unit);
  unit_->set_active_id(form_.unit);
  unit_->signal_changed().connect([this] {
    // An empty id means no row is active and must not blank the stored unit. filling_ marks a
    // change that refresh() itself makes from form_, which needs no writing back.
    if (!filling_ && !unit_->get_active_id().empty()) form_.unit = unit_->get_active_id().raw();
  });
  pair(*column("Quantity", *quantity, "quantity"), *column("Unit", *unit_, "unit"));

  type_ = Gtk::make_managed<Gtk::ComboBoxText>();
  type_->set_name("add_line_item_type");
  for (const auto& choice : AddLineItemForm::typeChoices()) {
    // The row id is the type's JSON text, which the changed handler turns back into a
    // LineItemType; the label is only for display.
    type_->append(std::string(choice.type.toJson()), choice.label);
  }
  type_->set_active_id(std::string(form_.type.toJson()));
  type_->signal_changed().connect([this] {
    if (filling_ || type_->get_active_id().empty()) return;
    // Choosing a type also replaces form_.unit with that type's default, so refresh() has to run
    // next to bring the unit box and the price label into line.
    form_.selectType(LineItemType::fromString(type_->get_active_id().raw()));
    refresh();
  });
  form->pack_start(*column("Line Item Type", *type_, "type"), false, false);

  Gtk::Entry* price = numberEntry(&AddLineItemForm::unitPrice, "add_line_item_unit_price", "unitPrice");
  Gtk::Box* priceRow = parts::prefixed(*price, options_.currencySymbol + " ");
  auto* priceColumn = column("Unit Price", *priceRow, "unitPrice");
  // Relies on parts::column placing the caption as the first child. If that child were not a
  // label, the cast would give null and refresh() would leave the caption alone.
  priceLabel_ = dynamic_cast<Gtk::Label*>(priceColumn->get_children().front());
  form->pack_start(*priceColumn, false, false);

  const auto percent = [](Gtk::Entry& entry) {
    entry.set_placeholder_text("0");
    return parts::suffixed(entry, "%");
  };
  margin_ = numberEntry(&AddLineItemForm::margin, "add_line_item_margin", "margin");
  markup_ = numberEntry(&AddLineItemForm::markup, "add_line_item_markup", "markup");
  pair(*column("Margin", *percent(*margin_), "margin"), *column("Markup", *percent(*markup_), "markup"));
  Gtk::Entry* discount = numberEntry(&AddLineItemForm::discount, "add_line_item_discount", "discount");
  form->pack_start(*column("Discount", *percent(*discount), "discount"), false, false);
  // Text that sync_ writes goes through set_text, so it sets off the same handlers as typing and
  // reaches form_ and the preview. The item and the cost formula read only the margin, so a markup
  // counts only through what is written into margin_.
  sync_ = std::make_unique<MarginMarkupSync>([this](const std::string& text) { margin_->set_text(text); },
                                             [this](const std::string& text) { markup_->set_text(text); });
  // numberEntry() connected its own changed handler earlier, so form_ already holds the new text
  // when sync_ is told of it.
  margin_->signal_changed().connect([this] { sync_->marginChanged(margin_->get_text().raw()); });
  markup_->signal_changed().connect([this] { sync_->markupChanged(markup_->get_text().raw()); });

  description_ = Gtk::make_managed<Gtk::TextView>();
  description_->set_name("add_line_item_description");
  description_->set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  description_->set_tooltip_text("Enter detailed description...");
  // Room for about three lines at 1.5 times the font size: a size of 14 gives 3 * 14 * 1.5 = 63
  // pixels. The width of -1 leaves that side to the layout.
  description_->set_size_request(-1, static_cast<int>(3 * theme.textTheme.bodyMedium.fontSize * 1.5));
  description_->get_buffer()->signal_changed().connect(
      [this] { form_.description = description_->get_buffer()->get_text().raw(); });
  rewriteDescription_ = parts::rewriteButton("add_line_item_rewrite_description");
  rewriteDescription_->signal_clicked().connect([this] { rewriteDescription(); });
  auto* descriptionRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  descriptionRow->pack_start(*column("Description", *description_, "description"), true, true);
  descriptionRow->pack_start(*rewriteDescription_, false, false);
  form->pack_start(*descriptionRow, false, false);

  // The cost preview, tinted with the primary colour.
  auto* preview = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.color = theme.colorScheme.primary.withOpacity(0.06),
                    .border = BoxBorder{.color = theme.colorScheme.primary.withOpacity(0.3)},
                    .radius = BorderRadius::circular(8)});
  preview->set_orientation(Gtk::ORIENTATION_VERTICAL);
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  inner->set_margin_start(12);
  inner->set_margin_end(12);
  inner->set_margin_top(10);
  inner->set_margin_bottom(10);
  preview->pack_start(*inner, true, true);
  auto* costRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  costRow->pack_start(*LineItemDialogParts::label("New item cost", "add_line_item_cost_label"), true, true);
  cost_ = LineItemDialogParts::label("", "add_line_item_cost");
  costRow->pack_end(*cost_, false, false);
  inner->pack_start(*costRow, false, false);
  // before_, after_ and change_ are created only here. Without a parent they stay null, and
  // refresh() tests for that.
  if (options_.parent) {
    inner->pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
    inner->pack_start(*LineItemDialogParts::label("Parent cost impact", "add_line_item_parent_heading"), false, false);
    auto* parentName =
        LineItemDialogParts::label(form_.parentImpact(*options_.parent).name, "add_line_item_parent_name");
    parentName->set_ellipsize(Pango::ELLIPSIZE_END);
    inner->pack_start(*parentName, false, false);
    auto* columns = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    columns->set_homogeneous(true);
    // Packs a caption above an empty value label and returns the value label, which refresh()
    // fills.
    const auto impactValue = [&](const std::string& label, const std::string& key) {
      auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
      box->pack_start(*LineItemDialogParts::label(label, key + "_label"), false, false);
      auto* value = LineItemDialogParts::label("", key);
      box->pack_start(*value, false, false);
      columns->pack_start(*box, true, true);
      return value;
    };
    before_ = impactValue("Current", "parent_cost_before");
    after_ = impactValue("After", "parent_cost_after");
    change_ = impactValue("Change", "parent_cost_change");
    inner->pack_start(*columns, false, false);
  }
  form->pack_start(*preview, false, false);

  LineItemDialogParts::addScrolledForm(*card, *form, full, kWidth);
  auto* actions = LineItemDialogParts::addActionBar(*card, margin);
  auto* cancel = Gtk::make_managed<Gtk::Button>("Cancel");
  cancel->set_name("add_line_item_cancel");
  cancel->signal_clicked().connect([this] { close_(); });
  auto* submitButton = Gtk::make_managed<Gtk::Button>("Add Item");
  submitButton->set_name("add_line_item_submit");
  submitButton->set_image(*makeMaterialIcon("add", 18));
  nameControl(*submitButton, "Add Item");
  // GTK can be set to hide images on buttons that also have text; this keeps the icon visible
  // regardless.
  submitButton->set_always_show_image(true);
  submitButton->get_style_context()->add_class("suggested-action");
  submitButton->signal_clicked().connect([this] { submit(); });
  actions->pack_start(*cancel, false, false);
  actions->pack_start(*submitButton, false, false);
  card->pack_end(*actions, false, false);
  // The entries got their starting text before their handlers were connected, so nothing has
  // filled the preview until this call.
  refresh();
  show_all();
}

// scope_ is the last member and so is destroyed first, while form_, the callbacks and the widget
// pointers still exist.
AddLineItemDialog::~AddLineItemDialog() = default;

// Creates a number field bound to one text member of form_, chosen by pointer to member, so one
// function serves quantity, price, margin, markup and discount. The member keeps the raw text;
// conversion to a number happens in AddLineItemForm.
Gtk::Entry* AddLineItemDialog::numberEntry(std::string AddLineItemForm::*field, const std::string& name,
                                           const std::string& key) {
  auto* entry = Gtk::make_managed<Gtk::Entry>();
  entry->set_name(name);
  entry->set_input_purpose(Gtk::INPUT_PURPOSE_NUMBER);
  // Set before the handlers below are connected, so neither the filter nor refresh() runs while
  // the form is still being built.
  entry->set_text(form_.*field);
  // Refused before it lands: the field never holds text outside digits and one point. The refusal is said under the
  // field, so a letter typed into a price does not vanish without a word.
  entry->signal_insert_text().connect(
      [this, entry, key](const Glib::ustring& text, int* position) {
        // Builds the text as it would be after the insertion and judges that as a whole, since a
        // point may be fine or a second one depending on what is already there.
        std::string next = entry->get_text().raw();
        const Glib::ustring before = entry->get_text();
        // GTK gives the position in characters while std::string::insert counts bytes, so the
        // length in bytes of the text before the cursor is measured. With "125" and the cursor at
        // 2, inserting "." gives "12.5".
        const std::size_t bytes = Glib::ustring(before, 0, static_cast<Glib::ustring::size_type>(*position)).bytes();
        next.insert(bytes, text.raw());
        if (AddLineItemForm::acceptsNumberText(next)) return;
        // Stopping the signal prevents GTK's default handler from inserting the text. This works
        // only because the handler is connected to run before the default one, through the false
        // passed as the last argument. A paste is refused as a whole: "12a" leaves the field as it
        // was.
        g_signal_stop_emission_by_name(entry->gobj(), "insert-text");
        showError(key, std::string(LineItemFieldRules::kNotANumber));
      },
      false);
  // Runs for deletions as well, which the insert filter does not see. form_ must be written before
  // refresh(), which reads only form_.
  entry->signal_changed().connect([this, entry, field] {
    form_.*field = entry->get_text().raw();
    refresh();
  });
  return entry;
}

// Copies the state of form_ into the derived widgets: cost, price caption, unit and parent impact.
// It can be called repeatedly, as it changes nothing in form_.
void AddLineItemDialog::refresh() {
  // cost_ is created after the entries and the type box whose handlers call this, so a null here
  // means the form is still being built.
  if (!cost_) return;
  const std::string& symbol = options_.currencySymbol;
  cost_->set_text(AddLineItemForm::moneyText(symbol, form_.totalCost()));
  if (priceLabel_) priceLabel_->set_text(AddLineItemForm::priceLabel(form_.type));
  // The unit differs from the box only after something other than the box changed it, such as
  // selectType(). filling_ is raised around the call because set_active_id emits changed at once.
  if (unit_ && unit_->get_active_id().raw() != form_.unit) {
    filling_ = true;
    unit_->set_active_id(form_.unit);
    filling_ = false;
  }
  if (options_.parent && before_) {
    const auto impact = form_.parentImpact(*options_.parent);
    before_->set_text(AddLineItemForm::moneyText(symbol, impact.before));
    after_->set_text(AddLineItemForm::moneyText(symbol, impact.after));
    const std::string change = AddLineItemForm::moneyText(symbol, impact.change);
    // moneyText() already puts a minus before a negative amount, so only a gain needs a sign
    // added: 12.5 shows as "+$12.50", -12.5 as "-$12.50" and 0 as "$0.00".
    change_->set_text(impact.change > 0 ? "+" + change : change);
  }
}

// Passes on absent messages too, so a new attempt hides the errors of fields that have since been
// corrected.
void AddLineItemDialog::showErrors(const AddLineItemForm::Errors& errors) {
  const std::pair<const char*, const std::optional<std::string>*> fields[] = {
      {"name", &errors.name},     {"quantity", &errors.quantity},   {"unit", &errors.unit},
      {"type", &errors.type},     {"unitPrice", &errors.unitPrice}, {"margin", &errors.margin},
      {"markup", &errors.markup}, {"discount", &errors.discount},   {"description", &errors.description}};
  for (const auto& [key, message] : fields) showError(key, *message);
}

// A message fills and shows the label for this key; no message hides it.
void AddLineItemDialog::showError(const std::string& key, const std::optional<std::string>& message) {
  const auto found = errors_.find(key);
  if (found == errors_.end()) return;
  Gtk::Label* label = found->second;
  if (message) {
    const ThemeData& theme = ThemeStyleProvider::currentTheme();
    label->set_markup(styledText(*message, theme.textTheme.bodySmall, theme.colorScheme.error));
    label->show();
  } else {
    label->hide();
  }
}

// With errors the dialog stays open and keeps its input. Otherwise the item goes to add_ once the
// dialog has closed.
void AddLineItemDialog::submit() {
  const auto errors = form_.validate();
  showErrors(errors);
  if (errors.any()) return;
  // The item is built while form_ still exists, as closing may destroy the dialog. The clock
  // reading becomes the item's id.
  const LineItem item = form_.buildItem(platform::Clock::current().wallMillis());
  // Closed first: whatever the caller does with the item happens after the dialog is gone.
  auto add = add_;
  // Both callbacks are copied to locals because the members may be gone once close() returns.
  // Nothing after that call may touch this object.
  auto close = close_;
  close();
  if (add) add(item);
}

void AddLineItemDialog::rewriteName() { startRewrite(Field::name); }
void AddLineItemDialog::rewriteDescription() { startRewrite(Field::description); }

// Starts a rewrite of one field. While one is running for either field, a further request is
// dropped, so two results can never compete.
void AddLineItemDialog::startRewrite(Field field) {
  if (rewriteName_->busy() || rewriteDescription_->busy()) return;
  const std::string& text = field == Field::name ? form_.name : form_.description;
  // Text of spaces alone counts as blank and gives a warning without locking the form.
  if (trimText(text).empty()) {
    showWarningToast(*this, AddLineItemForm::kRewriteBlankWarning);
    return;
  }
  setRewriting(field);
  // text refers to a member of form_, but runRewrite takes its string by value, so the coroutine
  // owns a copy that outlasts this call. The token comes from scope_ and tells the coroutine when
  // the dialog has gone.
  platform::spawn(scope_, runRewrite(this, field, text, scope_.token()));
}

// Locks the form for a rewrite of the given field, or unlocks it when field is empty. An empty
// optional equals neither Field value, so both busy looks are then cleared.
void AddLineItemDialog::setRewriting(std::optional<Field> field) {
  const bool idle = !field;
  name_->set_sensitive(idle);
  description_->set_sensitive(idle);
  // The busy look first: it sets the button's sensitivity of its own.
  rewriteName_->setBusy(field == Field::name);
  rewriteDescription_->setBusy(field == Field::description);
  rewriteName_->set_sensitive(idle);
  rewriteDescription_->set_sensitive(idle);
}

// Static with an explicit self, because the dialog may be destroyed while the coroutine is
// suspended. text and token are parameters by value and live in the coroutine's own frame.
platform::Future<void> AddLineItemDialog::runRewrite(AddLineItemDialog* self, Field field, std::string text,
                                                     platform::CancellationToken token) {
  platform::Future<LineItemDialogParts::RewriteResult> rewriting =
      LineItemDialogParts::rewriteText(self->container_, std::move(text), token);
  const LineItemDialogParts::RewriteResult result = co_await rewriting;
  // Must come before any use of self after the wait: a cancelled token can mean that self no
  // longer exists.
  if (token.isCancelled()) co_return;
  // With no text in the result the field keeps what the user wrote. Otherwise setting the widget's
  // text fires its changed signal, which updates form_ as typing would.
  if (result.text && field == Field::name) {
    self->name_->set_text(*result.text);
  } else if (result.text) {
    self->description_->get_buffer()->set_text(*result.text);
  }
  // Reached with or without a new text, so a failed rewrite also gives the fields and buttons
  // back.
  self->setRewriting(std::nullopt);
}

// Gathers what depends on the opener, such as currency symbol, layout and window size, before the
// overlay is built, and captures it by value in the builder. container is captured by reference
// and has to outlive the dialog.
void showAddLineItemDialog(Gtk::Widget& context, platform::ProviderContainer& container,
                           std::optional<std::string> unitSystem, std::shared_ptr<const LineItem> parent,
                           std::function<void(LineItem)> add) {
  const Gtk::Widget* window = context.get_toplevel();
  AddLineItemDialog::Options options{.currencySymbol = currencySymbol(context),
                                     .unitSystem = std::move(unitSystem),
                                     .parent = std::move(parent),
                                     .fullScreen = isMobile(context)};
  const int width = window ? window->get_allocated_width() : kWidth;
  const int height = window ? window->get_allocated_height() : 700;
  // The overlay's bool result carries no information: the dialog completes with false on cancel
  // and on submit alike, and a new item leaves through add.
  platform::Future<std::optional<bool>> shown =
      showOverlayDialog<bool>(context, [&container, options = std::move(options), add = std::move(add), width,
                                        height](OverlayDialogComplete<bool> complete) {
        auto dialog = std::make_unique<AddLineItemDialog>(container, options, add, [complete] { complete(false); });
        // Only the full-screen form is stretched to the measured window; otherwise the content
        // decides the size.
        if (options.fullScreen) dialog->set_size_request(width, height);
        return dialog;
      });
  (void)shown;
}

}  // namespace tessarel
