/*
 * Builds the finance sheets for purchase orders, invoices and payments and passes what is typed on
 * to FinanceFormController. Each constructor fills a scaffold with fields and then binds the form
 * to a sheet controller through bindSheet. In the forms with cost lines, an edit runs refresh,
 * which works out the total and whether Save is enabled. Save runs submit, which either stops with
 * messages at the fields or hands sheet_->save a call that sends the input. The outcome comes back
 * through the controller's notification, not through submit: a failure goes to the message bar and
 * a new save closes the sheet.
 */
#include "hub/features/redesign/finance/finance_forms/finance_forms.h"

#include <gtkmm/label.h>

#include <array>
#include <exception>
#include <utility>

#include "hub/features/redesign/finance/finance_forms/finance_form_parts.h"
#include "hub/features/redesign/finance/finance_forms/finance_form_rules.h"
#include "hub/providers/finance_form_controller.h"
#include "platform/async/owned_work.h"
#include "platform/json/json_reader.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/models/money.h"
#include "shared/src/models/record_wire.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/local_date_time_fields.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/date_picker.h"
#include "shared/src/widgets/styled_markup.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using tessarel::Money;

// PurchaseOrderForm::refresh shows this for an existing order, for which no line editor is built.
constexpr const char* kEditFootnote =
    "Committed cost, from the order\u2019s lines. Cost lines are fixed once the order is raised \u2014 delete it and "
    "raise it again to change what was ordered.";

// The first of each pair is both the row's id in the combo box and the method sent with the
// payment; the second is only shown.
constexpr std::array<std::pair<const char*, const char*>, 4> kPaymentMethods = {{
    {"BANK_TRANSFER", "Bank transfer"},
    {"CREDIT_CARD", "Credit card"},
    {"CASH", "Cash"},
    {"CHEQUE", "Cheque"},
}};

// The row ids are made with wireValue, and the change handler finds the type again by comparing
// them, so each type needs a wire value of its own.
constexpr std::array<std::pair<CadixFinanceInvoiceType, const char*>, 3> kInvoiceTypes = {{
    {CadixFinanceInvoiceType::supplier, "Supplier (payable)"},
    {CadixFinanceInvoiceType::customer, "Customer (receivable)"},
    {CadixFinanceInvoiceType::progressClaim, "Progress claim"},
}};

std::string trimmed(const std::string& text) { return std::string(tessarel::trimText(text)); }

// Returns a managed box, so the caller has to pack it into a container, which then owns it. The
// colour is read from the theme once, when the label is built.
Gtk::Box* labelled(const std::string& label, Gtk::Widget& field) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  auto* text = Gtk::make_managed<Gtk::Label>();
  const tessarel::ThemeData& theme = tessarel::ThemeStyleProvider::currentTheme();
  text->set_markup(
      tessarel::textSpan(label, {.color = theme.colorScheme.onSurfaceVariant, .points = 12, .weight = 600}));
  text->set_xalign(0);
  box->pack_start(*text, false, false);
  box->pack_start(field, false, false);
  return box;
}

// Binds `form` to its sheet's controller: Save shows its saving flag, its failure shows in the message bar of the form
// on screen, and a save that went through closes the sheet. Returns the controller.
FinanceSheetController* bindSheet(Gtk::Widget& form, platform::ProviderContainer& container, FinanceSheetKey key,
                                  FinanceFormScaffold& scaffold, int& savesBefore, std::function<void()>& close) {
  const auto provider = financeSheetControllerProvider(std::move(key));
  FinanceSheetController* sheet = &container.notifier(provider);
  // The baseline has to be read before binding, because the controller is looked up by key and may
  // already have counted saves. Starting from 2, only a third save closes the sheet; a baseline of
  // 0 would close it for a save made before this form existed.
  savesBefore = sheet->saves();
  // The callback holds references, so scaffold, savesBefore and close have to live as long as the
  // binding. The forms pass their own members and a child widget, not locals.
  platform::bindController(form, container, provider,
                           [&form, &scaffold, &savesBefore, &close](FinanceSheetController& shown) {
                             scaffold.setBusy(shown.saving());
                             // takeFailure is called only for a mapped form, so a form that is off
                             // screen leaves the failure with the controller instead of taking a
                             // message nobody would see.
                             if (form.get_mapped()) {
                               if (const std::optional<std::string> failure = shown.takeFailure())
                                 showFinanceFormError(form, *failure);
                             }
                             if (shown.saves() > savesBefore) {
                               // Moved up before the close is queued, so that another notification
                               // for the same save does not queue a second close.
                               savesBefore = shown.saves();
                               // After the notification that told it: the sheet goes with its form.
                               platform::runLater(platform::widgetScope(form), close);
                             }
                           });
  return sheet;
}

}  // namespace

// ---- Purchase order.

PurchaseOrderForm::PurchaseOrderForm(platform::ProviderContainer& container, std::string projectId,
                                     std::string currency, std::optional<CadixFinancePurchaseOrder> existing,
                                     std::function<void()> close)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      projectId_(std::move(projectId)),
      currency_(std::move(currency)),
      existing_(std::move(existing)),
      close_(std::move(close)) {
  set_name("purchase_order_form");
  scaffold_ = Gtk::make_managed<FinanceFormScaffold>(
      "finance_form_purchase_order", existing_ ? "Edit purchase order" : "New purchase order", [this] { submit(); });
  reference_ = Gtk::make_managed<FinanceTextField>("po_reference_field", "Reference", "PO-1001",
                                                   existing_ ? existing_->reference : std::string());
  // An existing supplier name goes in as plain text, not as a contact. supplier_ is set through
  // onChanged, so the form can hold a name without a contact behind it.
  supplierField_ = Gtk::make_managed<FinanceContactPicker>(
      container_, FinanceContactPickerOptions{
                      .name = "po_supplier",
                      .label = "Supplier",
                      .noun = "supplier",
                      .hint = "Search contacts or type a new name",
                      .allowFreeText = true,
                      .isRequired = true,
                      .category = tessarel::ContactCategory::supplier,
                      .text = existing_ ? existing_->supplierName.value_or("") : "",
                      .onChanged = [this](const std::optional<tessarel::Contact>& picked) { supplier_ = picked; }});
  scaffold_->fields().pack_start(*reference_, false, false);
  scaffold_->fields().pack_start(*supplierField_, false, false);
  // Only a new order gets a line editor. For an existing one refresh returns before it reaches
  // lines_, and submit tests the pointer.
  if (!existing_) {
    lines_ = Gtk::make_managed<FinanceLineEditor>(container_, projectId_, currency_, FinanceLineMode::quantity,
                                                  [this] { refresh(); });
    scaffold_->fields().pack_start(*lines_, false, false);
  }
  pack_start(*scaffold_, true, true);
  show_all();
  // Has to follow the creation of the line editor, since it reads lines_ for a new order; it gives
  // the total, the footnote and Save their first state.
  refresh();
  // The key holds the order's id when one is edited and an empty id for a new order, next to the
  // kind and the project.
  sheet_ = bindSheet(*this, container_,
                     {FinanceSheetKey::Kind::purchaseOrder, projectId_, existing_ ? existing_->id : std::string()},
                     *scaffold_, savesBefore_, close_);
}

PurchaseOrderForm::~PurchaseOrderForm() { lifetime_.cancel(); }

// Runs once from the constructor and again from the line editor's callback, so it sets each part
// of the scaffold anew instead of adjusting what was there.
void PurchaseOrderForm::refresh() {
  // An existing order shows its stored amount, not a sum of lines, and its Save does not wait for
  // budget lines because the form has no line editor.
  if (existing_) {
    scaffold_->setTotal(Money::format(existing_->amount, currency_));
    scaffold_->setFootnote(std::string(kEditFootnote));
    scaffold_->setSaveEnabled(true);
    return;
  }
  std::int64_t total = 0;
  // Each line is rounded to cents before it is added: 2 × "10.00" and 2.5 × "1.01" give 2000 + 253
  // = 2253. A line that does not read adds 0, so the total can be shown while someone is still
  // typing.
  for (const FinanceLineDraft& line : lines_->lines()) total += financeLineAmountCents(line.quantity, line.unitPrice);
  scaffold_->setTotal(Money::format(total, currency_));
  scaffold_->setFootnote(std::nullopt);
  // Save stays off until the line editor has budget lines to choose from; a project without them
  // cannot raise an order here.
  scaffold_->setSaveEnabled(lines_->hasOptions());
}

// The check stands on the left of each && so that it runs even after an earlier one failed. With
// ok first, the first failure would skip the rest, and their fields would show no message.
void PurchaseOrderForm::submit() {
  bool ok = reference_->showCheck(financeRequiredError(reference_->text()));
  ok = supplierField_->validate() && ok;
  if (lines_) ok = lines_->validate() && ok;
  if (!ok) return;
  if (existing_) {
    tessarel::Json fields{{"reference", trimmed(reference_->text())},
                          {"supplierName", trimmed(supplierField_->text())}};
    // The contact's id goes along only after a pick; for a free-text name the update holds the
    // name without a supplierId.
    if (supplier_) fields["supplierId"] = supplier_->uid;
    (void)sheet_->save("Could not update purchase order: ", [this, &fields](platform::ProviderContainer& container) {
      // The call moves out of a local that it captured by reference, so it has to run at most once
      // and before submit returns. The creating calls of the other forms depend on the same rule.
      return FinanceFormController::updatePurchaseOrder(container, projectId_, existing_->id, std::move(fields));
    });
  } else {
    CadixFinancePurchaseOrderInput input{.reference = trimmed(reference_->text()),
                                         .supplierName = trimmed(supplierField_->text())};
    if (supplier_) input.supplierId = supplier_->uid;
    for (const FinanceLineDraft& line : lines_->lines()) {
      // The quantity travels as a double and the price as integer cents. Text that does not read
      // is sent as 0, which matches the 0 it adds to the total in refresh.
      input.lines.push_back({.lineItemId = line.lineItemId,
                             .costType = line.costType,
                             .description = trimmed(line.description),
                             .quantity = financeQuantity(line.quantity).value_or(0),
                             .unitPrice = financeCentsOrZero(line.unitPrice)});
    }
    (void)sheet_->save("Could not create purchase order: ", [this, &input](platform::ProviderContainer& container) {
      return FinanceFormController::createPurchaseOrder(container, projectId_, std::move(input));
    });
  }
}

// ---- Invoice.

InvoiceForm::InvoiceForm(platform::ProviderContainer& container, std::string projectId, std::string currency,
                         std::vector<CadixFinancePurchaseOrder> purchaseOrders, std::function<void()> close)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      projectId_(std::move(projectId)),
      currency_(std::move(currency)),
      purchaseOrders_(std::move(purchaseOrders)),
      close_(std::move(close)) {
  set_name("invoice_form");
  scaffold_ = Gtk::make_managed<FinanceFormScaffold>("finance_form_invoice", "New invoice", [this] { submit(); });
  number_ = Gtk::make_managed<FinanceTextField>("invoice_number_field", "Invoice number", "INV-2043");
  scaffold_->fields().pack_start(*number_, false, false);
  auto* type = Gtk::make_managed<Gtk::ComboBoxText>();
  type->set_name("invoice_type_field");
  for (const auto& [member, label] : kInvoiceTypes) type->append(std::string(wireValue(member)), label);
  // Set before the handler is connected, so choosing the starting type does not run changeType,
  // which would place a picker in a slot that does not exist yet.
  type->set_active_id(std::string(wireValue(type_)));
  type->signal_changed().connect([this, type] {
    for (const auto& [member, label] : kInvoiceTypes) {
      if (type->get_active_id() == std::string(wireValue(member))) changeType(member);
    }
  });
  scaffold_->fields().pack_start(*labelled("Invoice type", *type), false, false);
  // A box of its own keeps the picker's place in the column: placePicker can replace its content
  // without moving the fields around it.
  pickerSlot_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  scaffold_->fields().pack_start(*pickerSlot_, false, false);
  placePicker();
  // Without orders the choice is left out, and this form then has no handler that sets
  // purchaseOrderId_.
  if (!purchaseOrders_.empty()) {
    auto* orders = Gtk::make_managed<Gtk::ComboBoxText>();
    orders->set_name("invoice_purchase_order_field");
    orders->append("", "None");
    for (const CadixFinancePurchaseOrder& order : purchaseOrders_) orders->append(order.id, order.reference);
    // Also done before connecting: the handler calls refresh, which needs lines_ and
    // dueDateButton_, and both are created further down.
    orders->set_active(0);
    orders->signal_changed().connect([this, orders] {
      const std::string id = orders->get_active_id();
      // An empty id, which the combo box also gives when no row is active, becomes no order at
      // all, so that no empty id is sent.
      purchaseOrderId_ = id.empty() ? std::nullopt : std::optional<std::string>(id);
      refresh();
    });
    scaffold_->fields().pack_start(*labelled("Match to purchase order (optional)", *orders), false, false);
  }
  dueDateButton_ = Gtk::make_managed<Gtk::Button>();
  dueDateButton_->set_name("invoice_due_date");
  dueDateButton_->set_image_from_icon_name("x-office-calendar-symbolic");
  dueDateButton_->set_always_show_image(true);
  dueDateButton_->set_relief(Gtk::RELIEF_NONE);
  dueDateButton_->set_halign(Gtk::ALIGN_START);
  dueDateButton_->signal_clicked().connect([this] { pickDueDate(); });
  scaffold_->fields().pack_start(*dueDateButton_, false, false);
  lines_ = Gtk::make_managed<FinanceLineEditor>(container_, projectId_, currency_, FinanceLineMode::amount,
                                                [this] { refresh(); });
  scaffold_->fields().pack_start(*lines_, false, false);
  pack_start(*scaffold_, true, true);
  show_all();
  // Comes after the button and the line editor are made, since it reads the lines and also writes
  // the button's label.
  refresh();
  sheet_ =
      bindSheet(*this, container_, {FinanceSheetKey::Kind::invoice, projectId_, {}}, *scaffold_, savesBefore_, close_);
}

// The date picker may still be open when the form goes. Cancelling here lets the coroutine in
// pickDueDate see a cancelled token and end without touching the form.
InvoiceForm::~InvoiceForm() { lifetime_.cancel(); }

// Builds the contact picker for the current type_, in place of the one there before. Label, noun
// and category are fixed when a picker is made, so a change of type needs a new one.
void InvoiceForm::placePicker() {
  if (contactField_) {
    // gtkmm's remove keeps a managed widget alive so that it can be packed elsewhere, so the old
    // picker has to be deleted by hand. Removing it first takes it out of the slot while it is
    // still whole.
    pickerSlot_->remove(*contactField_);
    delete contactField_;
    contactField_ = nullptr;
  }
  // Customer invoices and progress claims both take the client side; only the supplier type asks
  // for a supplier.
  const bool supplier = type_ == CadixFinanceInvoiceType::supplier;
  contactField_ = Gtk::manage(new FinanceContactPicker(
      container_, FinanceContactPickerOptions{
                      .name = "invoice_contact",
                      .label = supplier ? "Supplier (optional)" : "Client (optional)",
                      .noun = supplier ? "supplier" : "client",
                      .hint = "Search contacts",
                      .allowFreeText = false,
                      .isRequired = false,
                      .category = supplier ? tessarel::ContactCategory::supplier : tessarel::ContactCategory::client,
                      .onChanged = [this](const std::optional<tessarel::Contact>& picked) { contact_ = picked; }}));
  pickerSlot_->pack_start(*contactField_, false, false);
  // Needed when the type changes later: the form's own show_all has run by then and does not reach
  // a widget added afterwards.
  contactField_->show_all();
}

void InvoiceForm::changeType(CadixFinanceInvoiceType type) {
  // Choosing the same type again keeps the picker, with its text and its pick.
  if (type == type_) return;
  type_ = type;
  // Cleared by hand, because contact_ is the form's own copy and would otherwise outlast the
  // picker it came from.
  contact_.reset();
  // A contact picked as a supplier is never sent as a client, nor the reverse.
  placePicker();
  refresh();
}

void InvoiceForm::pickDueDate() {
  const tessarel::DateTime now = tessarel::localNow();
  // The year falls back to 2026 when the current time gives no fields. The range then runs from 1
  // January of the year before to 1 January five years on: for 2026, from 2025-01-01 to
  // 2031-01-01.
  const int year = tessarel::localDateTimeFields(now).value_or(tessarel::LocalDateTimeFields{.year = 2026}).year;
  // Opens on the date already chosen, or on today when there is none.
  tessarel::DatePickerOptions options{.shown = dueDate_.value_or(now),
                                      .first = tessarel::DateTime::local(year - 1, 1, 1),
                                      .last = tessarel::DateTime::local(year + 5, 1, 1),
                                      .name = "invoice_due"};
  // The lambda captures nothing and gets the form, the token and the picker's future as
  // parameters. Parameters are kept in the coroutine's frame, while captures would be gone with
  // the temporary lambda once the coroutine is suspended.
  platform::spawn(lifetime_,
                  [](InvoiceForm* self, platform::CancellationToken token,
                     platform::Future<std::optional<tessarel::DateTime>> picking) -> platform::Future<void> {
                    std::optional<tessarel::DateTime> picked = co_await picking;
                    // Has to come before the first use of self, since the form may have been
                    // destroyed during the wait.
                    if (token.isCancelled()) co_return;
                    // Whatever the picker gives, dismissal included, is the date.
                    self->dueDate_ = picked;
                    // Puts the new date, or its absence, on the button.
                    self->refresh();
                  }(this, lifetime_.token(), tessarel::showDatePicker(*this, std::move(options))));
}

void InvoiceForm::refresh() {
  std::int64_t total = 0;
  // Amounts that are empty or do not read add 0, so "10.50" next to an empty line gives 1050.
  for (const FinanceLineDraft& line : lines_->lines()) total += financeCentsOrZero(line.amount);
  scaffold_->setTotal(Money::format(total, currency_));
  // Follows the chosen order; without one the caption is none, which clears the footnote.
  scaffold_->setFootnote(financePurchaseOrderCaption(purchaseOrders_, purchaseOrderId_, currency_));
  scaffold_->setSaveEnabled(lines_->hasOptions());
  dueDateButton_->set_label(financeDueDateLabel(dueDate_));
}

void InvoiceForm::submit() {
  bool ok = number_->showCheck(financeRequiredError(number_->text()));
  // The contact is optional but free text is not allowed: an empty field passes, while a typed
  // name that was not picked stops the save.
  ok = contactField_->validate() && ok;
  ok = lines_->validate() && ok;
  if (!ok) return;
  CadixFinanceInvoiceInput input{.invoiceNumber = trimmed(number_->text()), .invoiceType = type_};
  // The type decides which of the two ids is filled, and the other stays unset. This relies on
  // changeType dropping the contact whenever the type changes.
  if (contact_) {
    (type_ == CadixFinanceInvoiceType::supplier ? input.supplierId : input.clientId) = contact_->uid;
  }
  input.purchaseOrderId = purchaseOrderId_;
  input.dueDate = dueDate_;
  // The lines have passed validate by now, so a 0 from financeCentsOrZero stands for an empty or a
  // zero amount, not for unreadable text.
  for (const FinanceLineDraft& line : lines_->lines()) {
    input.lines.push_back({.lineItemId = line.lineItemId,
                           .costType = line.costType,
                           .description = trimmed(line.description),
                           .amount = financeCentsOrZero(line.amount)});
  }
  (void)sheet_->save("Could not create invoice: ", [this, &input](platform::ProviderContainer& container) {
    return FinanceFormController::createInvoice(container, projectId_, std::move(input));
  });
}

// ---- Payment.

PaymentForm::PaymentForm(platform::ProviderContainer& container, std::string projectId, std::string currency,
                         std::vector<CadixFinanceInvoice> invoices, std::function<void()> close)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      projectId_(std::move(projectId)),
      currency_(std::move(currency)),
      invoices_(std::move(invoices)),
      close_(std::move(close)) {
  set_name("payment_form");
  scaffold_ = Gtk::make_managed<FinanceFormScaffold>("finance_form_payment", "Record payment", [this] { submit(); });
  scaffold_->setTotal(std::nullopt);
  scaffold_->setFootnote(std::nullopt);
  // With nothing to pay, the form is a message and a disabled Save. It returns before the amount
  // field is made, and submit tests for that field first.
  if (invoices_.empty()) {
    auto* none = Gtk::make_managed<Gtk::Label>(
        "No invoices to pay yet. Create an invoice first, then record a payment against it.");
    none->set_name("payment_no_invoices");
    none->set_xalign(0);
    none->set_line_wrap(true);
    scaffold_->fields().pack_start(*none, false, false);
    scaffold_->setSaveEnabled(false);
    pack_start(*scaffold_, true, true);
    show_all();
    // This path binds as well, so sheet_ is set whichever way the constructor ends.
    sheet_ = bindSheet(*this, container_, {FinanceSheetKey::Kind::payment, projectId_, {}}, *scaffold_, savesBefore_,
                       close_);
    return;
  }
  // The list is not empty here, so the result holds an id and can be dereferenced for
  // set_active_id below.
  invoiceId_ = financePaymentStartInvoice(invoices_);
  auto* invoice = Gtk::make_managed<Gtk::ComboBoxText>();
  invoice->set_name("payment_invoice_field");
  for (const CadixFinanceInvoice& each : invoices_) invoice->append(each.id, financePaymentChoice(each, currency_));
  // Selected before the handler is connected and before the amount field exists, so the first
  // choice sets off nothing.
  invoice->set_active_id(*invoiceId_);
  invoice->signal_changed().connect([this, invoice] {
    const std::string id = invoice->get_active_id();
    // No active row clears the choice, and submit then asks for an invoice.
    invoiceId_ = id.empty() ? std::nullopt : std::optional<std::string>(id);
    // The amount's message spoke of the invoice chosen before.
    if (amount_) amount_->showCheck(std::nullopt);
  });
  scaffold_->fields().pack_start(*labelled("Invoice", *invoice), false, false);
  amount_ = Gtk::make_managed<FinanceTextField>("payment_amount_field", "Amount", "", "", currency_);
  // Only a hint for on-screen keyboards: other characters can still be typed, and
  // financePaymentAmountError deals with them on submit.
  amount_->entry().set_input_purpose(Gtk::INPUT_PURPOSE_NUMBER);
  scaffold_->fields().pack_start(*amount_, false, false);
  auto* method = Gtk::make_managed<Gtk::ComboBoxText>();
  method->set_name("payment_method_field");
  for (const auto& [wire, label] : kPaymentMethods) method->append(wire, label);
  method->set_active_id(method_);
  method->signal_changed().connect([this, method] {
    const std::string id = method->get_active_id();
    // Falls back to an id from kPaymentMethods, so the payment is not sent with an empty method.
    method_ = id.empty() ? std::string("BANK_TRANSFER") : id;
  });
  scaffold_->fields().pack_start(*labelled("Method", *method), false, false);
  reference_ =
      Gtk::make_managed<FinanceTextField>("payment_reference_field", "Reference (optional)", "Bank ref / cheque no.");
  scaffold_->fields().pack_start(*reference_, false, false);
  pack_start(*scaffold_, true, true);
  show_all();
  sheet_ =
      bindSheet(*this, container_, {FinanceSheetKey::Kind::payment, projectId_, {}}, *scaffold_, savesBefore_, close_);
}

PaymentForm::~PaymentForm() { lifetime_.cancel(); }

// The pointer leads into invoices_, so it holds only while that vector is unchanged. An unset
// invoiceId_ equals no invoice's id and gives null.
const CadixFinanceInvoice* PaymentForm::chosenInvoice() const {
  for (const CadixFinanceInvoice& invoice : invoices_) {
    if (invoice.id == invoiceId_) return &invoice;
  }
  return nullptr;
}

void PaymentForm::submit() {
  // Missing when the form was built without invoices.
  if (!amount_) return;
  // The amount is checked against what the chosen invoice still has open; with no invoice chosen
  // only the general money check applies, and the test below catches the missing choice.
  if (!amount_->showCheck(financePaymentAmountError(amount_->text(), chosenInvoice(), currency_))) return;
  if (!invoiceId_) {
    // The invoice choice is a plain combo box without a message line of its own, so this goes to
    // the form's message bar.
    showFinanceFormError(*this, "Select an invoice to pay.");
    return;
  }
  // The amount has passed its check, so financeCentsOrZero gives at least 1 here. The reference is
  // optional and may be empty, and paidAt is the moment of submitting, since the form has no field
  // for it.
  CadixFinancePaymentInput input{.invoiceId = *invoiceId_,
                                 .amount = financeCentsOrZero(amount_->text()),
                                 .method = method_,
                                 .reference = trimmed(reference_->text()),
                                 .paidAt = tessarel::localNow()};
  (void)sheet_->save("Could not record payment: ", [this, &input](platform::ProviderContainer& container) {
    return FinanceFormController::createPayment(container, projectId_, std::move(input));
  });
}

}  // namespace cadix
