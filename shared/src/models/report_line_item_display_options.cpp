/*
 * Answers questions about a report's line-item columns and turns the chosen options into the JSON
 * object the report stores. Changes go through copyWith, which withFieldVisibility also uses, so
 * the rule that ties the total with tax to a tax rate and a shown total price is applied in one
 * place. mergeIntoHideItems walks the columns, asks isShown for each one and stores the opposite,
 * because the JSON says what is hidden.
 */
#include "shared/src/models/report_line_item_display_options.h"

#include "shared/src/models/model_text.h"

namespace tessarel {

namespace {

// Indexed by the numeric value of ReportLineItemField, so the order must match the enum: unitPrice
// is 5 and finds "unit_price". A column added to the enum needs its key at the same position here,
// since the lookup has no bounds check.
constexpr std::array<std::string_view, 9> kKeys = {"level",      "name",     "type",        "quantity", "unit",
                                                   "unit_price", "discount", "total_price", "source"};

}  // namespace

std::string_view reportLineItemFieldKey(ReportLineItemField field) { return kKeys[static_cast<std::size_t>(field)]; }

// An option missing from the changes keeps its present value. The total with tax is settled last,
// because it depends on the new tax rate and the new total price column. With a rate of 8.5 and
// the total included, hiding the total price column turns the inclusion off, and showing the
// column again does not bring it back.
ReportLineItemDisplayOptions ReportLineItemDisplayOptions::copyWith(const Changes& changes) const {
  ReportLineItemDisplayOptions next = *this;
  next.showLevel_ = changes.showLevel.value_or(showLevel_);
  next.showType_ = changes.showType.value_or(showType_);
  next.showQuantity_ = changes.showQuantity.value_or(showQuantity_);
  next.showUnit_ = changes.showUnit.value_or(showUnit_);
  next.showUnitPrice_ = changes.showUnitPrice.value_or(showUnitPrice_);
  next.showDiscount_ = changes.showDiscount.value_or(showDiscount_);
  next.showTotalPrice_ = changes.showTotalPrice.value_or(showTotalPrice_);
  next.showSource_ = changes.showSource.value_or(showSource_);
  next.hideLeafItems_ = changes.hideLeafItems.value_or(hideLeafItems_);
  // An empty change leaves the old rate in place, which is why a rate cannot be cleared this way.
  // A rate of 0 counts as set, here and in the test for the total with tax.
  if (changes.taxRate) next.taxRate_ = changes.taxRate;
  if (changes.taxName) next.taxName_ = changes.taxName;
  next.includeTotalWithTax_ =
      changes.includeTotalWithTax.value_or(includeTotalWithTax_) && next.taxRate_ && next.showTotalPrice_;
  return next;
}

ReportLineItemDisplayOptions ReportLineItemDisplayOptions::withFieldVisibility(ReportLineItemField field,
                                                                               bool visible) const {
  Changes changes;
  switch (field) {
    case ReportLineItemField::level:
      changes.showLevel = visible;
      break;
    case ReportLineItemField::name:
      // With no change recorded, copyWith returns an equal value.
      break;
    case ReportLineItemField::type:
      changes.showType = visible;
      break;
    case ReportLineItemField::quantity:
      changes.showQuantity = visible;
      break;
    case ReportLineItemField::unit:
      changes.showUnit = visible;
      break;
    case ReportLineItemField::unitPrice:
      changes.showUnitPrice = visible;
      break;
    case ReportLineItemField::discount:
      changes.showDiscount = visible;
      break;
    case ReportLineItemField::totalPrice:
      changes.showTotalPrice = visible;
      break;
    case ReportLineItemField::source:
      changes.showSource = visible;
      break;
  }
  return copyWith(changes);
}

bool ReportLineItemDisplayOptions::isShown(ReportLineItemField field) const {
  switch (field) {
    case ReportLineItemField::level:
      return showLevel_;
    case ReportLineItemField::name:
      return true;
    case ReportLineItemField::type:
      return showType_;
    case ReportLineItemField::quantity:
      return showQuantity_;
    case ReportLineItemField::unit:
      return showUnit_;
    case ReportLineItemField::unitPrice:
      return showUnitPrice_;
    case ReportLineItemField::discount:
      return showDiscount_;
    case ReportLineItemField::totalPrice:
      return showTotalPrice_;
    case ReportLineItemField::source:
      return showSource_;
  }
  return true;
}

Json ReportLineItemDisplayOptions::mergeIntoHideItems() const {
  Json fields = Json::object();
  for (ReportLineItemField field : kReportLineItemFields) {
    // The flag is inverted: a shown quantity column gives "quantity": false, and a hidden source
    // column gives "source": true. The name column is always written as false.
    fields[std::string(reportLineItemFieldKey(field))] = !isShown(field);
  }
  fields["margin"] = true;
  Json hideItems{{"line_item_fields", std::move(fields)}, {"hide_leaf_items", hideLeafItems_}};
  hideItems["include_total_with_tax"] = includeTotalWithTax_ && taxRate_ && showTotalPrice_;
  if (taxRate_) hideItems["tax_rate"] = *taxRate_;
  const std::string_view trimmedName = taxName_ ? trimText(*taxName_) : std::string_view();
  // The name is written whether or not a rate is set; one made only of blanks is left out.
  if (!trimmedName.empty()) hideItems["tax_name"] = std::string(trimmedName);
  return hideItems;
}

}  // namespace tessarel
