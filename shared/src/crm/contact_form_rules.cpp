/*
 * Holds the contact form's decisions as functions of their arguments, with no state between calls.
 * ContactFormInputs::from turns a stored contact into editable text, validateContactForm checks
 * that text, and contactFormResult turns it back into the payload; the last counts on the checks
 * having passed. Text is trimmed before it is judged or sent, so spaces alone count as empty. For
 * an edit, the stored contact is compared with the inputs to tell a field that was emptied from
 * one that never had a value. The remaining functions settle tags, date ranges and layout sizes.
 */
#include "shared/src/crm/contact_form_rules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "shared/src/crm/crm_view_rules.h"
#include "shared/src/models/record_wire.h"
#include "shared/src/utils/ascii_lower_case.h"
#include "shared/src/utils/customer_email_pattern.h"
#include "shared/src/utils/local_date_time_fields.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

// 24 hours of 3,600 seconds of 1,000,000 microseconds.
constexpr std::int64_t kMicrosPerDay = 86'400'000'000LL;

std::string formTrimmed(const std::string& text) { return std::string(trimText(text)); }
bool formBlank(const std::string& text) { return trimText(text).empty(); }
// An absent text counts as blank, so stored optional fields and typed fields can be compared
// alike.
bool formBlank(const std::optional<std::string>& text) { return !text || formBlank(*text); }

void putText(Json& map, const char* key, const std::string& text) {
  // A blank text leaves the key out altogether instead of sending "".
  if (!formBlank(text)) map[key] = formTrimmed(text);
}

// The text, or null when an edit blanked a stored one: the backend clears a text sent as null.
void putTextOrClear(Json& map, const char* key, const std::string& text, const Contact* existing,
                    const std::optional<std::string>& stored) {
  if (!formBlank(text)) {
    map[key] = formTrimmed(text);
  } else if (existing && !formBlank(stored)) {
    map[key] = nullptr;
  }
}

// The local midnight `days` days from `today`'s local day.
DateTime localDayFrom(const DateTime& today, int days) {
  const auto fields = localDateTimeFields(today);
  if (!fields) return today;
  // UTC arithmetic carries over month and year ends; its calendar fields then name the local day.
  const DateTime shifted = DateTime::utc(fields->year, fields->month, fields->day + days);
  // For 10 March 2025 and 365 days, day 375 of March becomes 10 March 2026. Adding 24-hour spans
  // to a local time instead would miss midnight where the clocks change in between.
  const auto day = dateTimeFieldsAsRead(shifted);
  return day ? DateTime::local(day->year, day->month, day->day) : today;
}

std::optional<std::int64_t> parseWhole(const std::string& text) {
  const std::string value = formTrimmed(text);
  std::int64_t parsed = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
  // The whole text must be the number: "3.5" stops at the point and leaves text over, "+3" is
  // refused because from_chars takes no plus, and a value beyond 64 bits gives an error. "-2" does
  // parse, so callers check the range themselves.
  if (value.empty() || error != std::errc() || end != value.data() + value.size()) return std::nullopt;
  return parsed;
}

// The payload refers to certifications by id only; an empty list gives an empty array.
Json certificationIds(const std::vector<ContactCertification>& certifications) {
  Json ids = Json::array();
  for (const auto& certification : certifications) ids.push_back(certification.id);
  return ids;
}

bool equalIgnoringCase(const std::string& a, const std::string& b) { return lowerCaseAscii(a) == lowerCaseAscii(b); }

}  // namespace

CrmFollowUpResult crmFollowUpResult(const std::string& note, bool noNext, const DateTime& next) {
  CrmFollowUpResult result;
  if (!formBlank(note)) result.note = formTrimmed(note);
  result.clearFollowUp = noNext;
  if (!noNext) result.nextFollowUpAt = next;
  return result;
}

ContactFormInputs ContactFormInputs::from(const Contact* existing) {
  ContactFormInputs inputs;
  if (!existing) return inputs;
  const Contact& c = *existing;
  inputs.displayName = c.displayName;
  inputs.email = c.email.value_or("");
  inputs.phone = c.phone.value_or("");
  inputs.companyName = c.companyName.value_or("");
  inputs.title = c.title.value_or("");
  inputs.source = c.source.value_or("");
  inputs.ownerNotes = c.ownerNotes.value_or("");
  inputs.legalName = c.legalName.value_or("");
  inputs.taxNumber = c.taxNumber.value_or("");
  inputs.account = c.account.value_or("");
  inputs.paymentPeriod = c.paymentPeriod.value_or("");
  inputs.areaOfService = c.areaOfService.value_or("");
  inputs.status = c.status;
  inputs.category = c.category;
  for (const auto& tag : c.tags) {
    // Duplicates are found after trimming but with case kept: "VIP" and " VIP " become one tag,
    // while "vip" stays a second one.
    const std::string kept = formTrimmed(tag);
    if (!kept.empty() &&
        std::find(inputs.selectedTags.begin(), inputs.selectedTags.end(), kept) == inputs.selectedTags.end()) {
      inputs.selectedTags.push_back(kept);
    }
  }
  // The switch follows the stored rank alone. Without a rank the text keeps its default "1", so
  // turning the switch on starts from a rank that passes the check.
  inputs.preferredSupplier = c.supplierPreferenceRank.has_value();
  if (c.supplierPreferenceRank) inputs.preferenceRank = std::to_string(*c.supplierPreferenceRank);
  for (const auto& entry : c.supplierPreferenceScope) {
    if (!formBlank(entry)) inputs.preferenceScope.push_back(formTrimmed(entry));
  }
  inputs.preferenceNote = c.supplierPreferenceNote.value_or("");
  if (c.insurance) {
    inputs.insuranceCategory = c.insurance->category.value_or("");
    inputs.insuranceStart = c.insurance->startDate;
    inputs.insuranceEnd = c.insurance->endDate;
    if (c.insurance->amount) inputs.insuranceAmount = contactAmountText(*c.insurance->amount);
    inputs.insuranceCertifications = c.insurance->certifications;
  }
  if (c.license) {
    inputs.licenseLegalName = c.license->legalName.value_or("");
    inputs.licenseStart = c.license->startDate;
    inputs.licenseEnd = c.license->endDate;
    inputs.licenseCertifications = c.license->certifications;
  }
  return inputs;
}

// The checks do not stop at the first failure, so the form can show all messages at once. E-mail,
// phone and amount are optional and checked only when filled.
ContactFormErrors validateContactForm(const ContactFormInputs& inputs, bool isEdit) {
  ContactFormErrors errors;
  if (formBlank(inputs.displayName)) errors.name = "Name is required";
  // What the backend stores unchecked would come back as a contact no read accepts: refused here, at the field.
  if (!formBlank(inputs.email) && !isValidCustomerEmail(formTrimmed(inputs.email))) {
    errors.email = "Enter a valid email address";
  }
  if (!formBlank(inputs.phone) && !isContactPhoneText(formTrimmed(inputs.phone))) {
    errors.phone = "Enter a valid phone number";
  }
  if (!formBlank(inputs.insuranceAmount)) {
    // Parsing lets a minus through so that "-3" gets its own message, distinct from that for
    // "abc".
    const std::optional<double> amount = parseContactAmount(inputs.insuranceAmount);
    if (!amount) {
      errors.amount = "Enter a valid amount";
    } else if (*amount < 0) {
      errors.amount = "Amount cannot be negative";
    }
  }
  // The rank is checked only for an edit, matching contactFormResult, which sends supplier
  // preferences only then.
  if (isEdit && inputs.preferredSupplier) {
    const auto rank = parseWhole(inputs.preferenceRank);
    if (!rank || *rank < 1) errors.rank = "Enter a rank of 1 or higher";
  }
  return errors;
}

ContactFormErrors validateContactForm(const ContactFormInputs& inputs, const Contact* existing) {
  ContactFormErrors errors = validateContactForm(inputs, existing != nullptr);
  if (!existing) return errors;
  // These six fields are the ones contactFormResult simply leaves out when empty. Without a
  // message here, an edit that emptied one would appear to save while the stored value stayed. A
  // field moved to putTextOrClear there no longer belongs in this list.
  const auto kept = [&errors](const char* key, bool blanked) {
    if (blanked) errors.uncleared[key] = kContactFieldKeptText;
  };
  kept("legalName", formBlank(inputs.legalName) && !formBlank(existing->legalName));
  kept("category", !inputs.category && existing->category);
  kept("taxNumber", formBlank(inputs.taxNumber) && !formBlank(existing->taxNumber));
  kept("account", formBlank(inputs.account) && !formBlank(existing->account));
  kept("paymentPeriod", formBlank(inputs.paymentPeriod) && !formBlank(existing->paymentPeriod));
  kept("areaOfService", formBlank(inputs.areaOfService) && !formBlank(existing->areaOfService));
  return errors;
}

// Expects text already trimmed, since a plus counts only at the very first position: "+1 555"
// passes, "(+1) 555" does not. Punctuation alone, such as "()", fails for want of a digit, and so
// does empty text.
bool isContactPhoneText(const std::string& text) {
  std::size_t digits = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char ch = text[at];
    if (ch >= '0' && ch <= '9') {
      ++digits;
    } else if (!(ch == ' ' || ch == '.' || ch == '-' || ch == '(' || ch == ')' || (ch == '+' && at == 0))) {
      return false;
    }
  }
  return digits > 0;
}

// The scan admits one optional sign, digits and at most one point before from_chars sees the text,
// because from_chars alone would also take "1e5", "inf" and "nan".
std::optional<double> parseContactAmount(const std::string& text) {
  const std::string value = formTrimmed(text);
  std::size_t at = (!value.empty() && (value[0] == '-' || value[0] == '+')) ? 1 : 0;
  std::size_t digits = 0;
  bool point = false;
  for (; at < value.size(); ++at) {
    const char ch = value[at];
    if (ch >= '0' && ch <= '9') {
      ++digits;
    } else if (ch == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  // Covers empty text, a lone sign and a lone point. It also guarantees that value[0] exists in
  // the line that follows.
  if (digits == 0) return std::nullopt;
  // The decimal text goes to the nearest double once, as the wire carries a JSON number.
  const char* begin = value.data() + (value[0] == '+' ? 1 : 0);
  double parsed = 0;
  // from_chars reads a minus but not a plus, hence the start one character further on for
  // "+12.50". A number too large for a double ends in the error branch.
  const auto [end, error] = std::from_chars(begin, value.data() + value.size(), parsed);
  if (error != std::errc() || end != value.data() + value.size()) return std::nullopt;
  return parsed;
}

std::string contactAmountText(double amount) {
  // Below 9e15 a double holds whole numbers exactly and the cast to 64 bits cannot overflow. The
  // finite test comes first because casting infinity or NaN to an integer is undefined. So
  // 2000000.0 gives "2000000", and 12.5 goes on to to_chars.
  if (std::isfinite(amount) && amount == std::trunc(amount) && std::fabs(amount) < 9e15) {
    return std::to_string(static_cast<std::int64_t>(amount));
  }
  char text[64];
  const auto [end, error] = std::to_chars(text, text + sizeof text, amount);
  // to_chars writes no terminating zero, so the string is built from the range it filled.
  return error == std::errc() ? std::string(text, end) : std::string();
}

// An emptied field travels in one of three ways: as null through putTextOrClear, as a separate
// clear flag (title, supplier preference, insurance, license), or not at all through putText,
// where validateContactForm has already refused an edit that emptied a stored value.
Json contactFormResult(const ContactFormInputs& inputs, const Contact* existing,
                       const std::optional<std::string>& taxName) {
  const bool isEdit = existing != nullptr;
  Json map = Json::object();
  // Written without a blank test, since the checks require a name.
  map["displayName"] = formTrimmed(inputs.displayName);
  map["status"] = std::string(inputs.status.toJson());
  putTextOrClear(map, "email", inputs.email, existing, existing ? existing->email : std::nullopt);
  putTextOrClear(map, "phone", inputs.phone, existing, existing ? existing->phone : std::nullopt);
  putTextOrClear(map, "companyName", inputs.companyName, existing, existing ? existing->companyName : std::nullopt);
  putText(map, "title", inputs.title);
  if (isEdit && !formBlank(existing->title) && formBlank(inputs.title)) map["clearTitle"] = true;
  putTextOrClear(map, "source", inputs.source, existing, existing ? existing->source : std::nullopt);
  putTextOrClear(map, "ownerNotes", inputs.ownerNotes, existing, existing ? existing->ownerNotes : std::nullopt);
  putText(map, "legalName", inputs.legalName);
  if (inputs.category) map["category"] = std::string(inputs.category->toJson());
  if (taxName) map["taxName"] = *taxName;
  putText(map, "taxNumber", inputs.taxNumber);
  putText(map, "account", inputs.account);
  putText(map, "paymentPeriod", inputs.paymentPeriod);
  putText(map, "areaOfService", inputs.areaOfService);
  if (isEdit && inputs.preferredSupplier) {
    map["supplierPreferenceRank"] = parseWhole(inputs.preferenceRank).value_or(1);
    // Works on a copy because the inputs are const. Text still waiting in the scope box is added
    // as if it had been confirmed, unless it is already listed.
    std::vector<std::string> scope = inputs.preferenceScope;
    addPreferenceScope(scope, inputs.preferenceScopeInput);
    map["supplierPreferenceScope"] = scope;
    // Sent even when empty, unlike the putText fields, so a note emptied in an edit goes out as
    // "".
    map["supplierPreferenceNote"] = formTrimmed(inputs.preferenceNote);
  } else if (isEdit && existing->supplierPreferenceRank) {
    map["clearSupplierPreference"] = true;
  }

  // One filled field is enough to send the whole block. Only when all of them are empty does an
  // edit with stored insurance send the clear flag instead.
  const bool insuranceContent = !formBlank(inputs.insuranceCategory) || !formBlank(inputs.insuranceAmount) ||
                                inputs.insuranceStart || inputs.insuranceEnd || !inputs.insuranceCertifications.empty();
  if (insuranceContent) {
    Json insurance = Json::object();
    putText(insurance, "category", inputs.insuranceCategory);
    if (inputs.insuranceStart) insurance["startDate"] = formatDateTimeAsHeld(*inputs.insuranceStart);
    if (inputs.insuranceEnd) insurance["endDate"] = formatDateTimeAsHeld(*inputs.insuranceEnd);
    if (const auto amount = parseContactAmount(inputs.insuranceAmount)) insurance["amount"] = *amount;
    // Present whenever the block is, so removing the last certification while a date remains sends
    // an empty list.
    insurance["certifications"] = certificationIds(inputs.insuranceCertifications);
    map["insurance"] = std::move(insurance);
  } else if (isEdit && existing->insurance) {
    map["clearInsurance"] = true;
  }

  // Same rule as for insurance: any content sends the block, and none clears a stored one.
  const bool licenseContent = !formBlank(inputs.licenseLegalName) || inputs.licenseStart || inputs.licenseEnd ||
                              !inputs.licenseCertifications.empty();
  if (licenseContent) {
    Json license = Json::object();
    putText(license, "legalName", inputs.licenseLegalName);
    if (inputs.licenseStart) license["startDate"] = formatDateTimeAsHeld(*inputs.licenseStart);
    if (inputs.licenseEnd) license["endDate"] = formatDateTimeAsHeld(*inputs.licenseEnd);
    license["certifications"] = certificationIds(inputs.licenseCertifications);
    map["license"] = std::move(license);
  } else if (isEdit && existing->license) {
    map["clearLicense"] = true;
  }

  // Text left in the custom tag box counts as a tag although it was never added as a chip; the
  // copy leaves the inputs as they are.
  std::vector<std::string> tags = inputs.selectedTags;
  if (!formBlank(inputs.customTag)) tags.push_back(formTrimmed(inputs.customTag));
  // An edit that took every tag away sends the empty list, which clears them.
  if (!tags.empty() || (isEdit && !existing->tags.empty())) map["tags"] = tags;
  return map;
}

std::optional<std::string> contactResolvedTaxName(const std::optional<std::string>& configTaxName,
                                                  const std::optional<std::string>& userTaxName) {
  // A blank name counts as missing: with "  " configured and " GST " from the user the result is
  // "GST".
  if (!formBlank(configTaxName)) return formTrimmed(*configTaxName);
  if (!formBlank(userTaxName)) return formTrimmed(*userTaxName);
  return std::nullopt;
}

std::string contactTaxLabel(const std::optional<std::string>& taxName) {
  return taxName ? *taxName + " Number" : std::string("Tax Number");
}

int contactFormColumns(double width, int fields) {
  const int columns = static_cast<int>(std::floor((width + 12) / 292));
  // A width of 572 gives 584 / 292 = 2 columns, 571 gives 1. The inner max keeps the upper bound
  // at 1 or more when `fields` is 0, as std::clamp needs bounds in order.
  return std::clamp(columns, 1, std::max(1, fields));
}

std::string contactFormDateText(const DateTime& value) {
  const auto fields = localDateTimeFields(value);
  if (!fields) return "";
  return std::to_string(fields->month) + "/" + std::to_string(fields->day) + "/" + std::to_string(fields->year);
}

// For 10 March 2025 this runs from 11 March 2023, as 29 February 2024 takes up one of the 730
// days, to 10 March 2026. Both ends are local midnights, so `last` is the start of the final day.
DayRange contactFormDateRange(const DateTime& today) { return {localDayFrom(today, -730), localDayFrom(today, 365)}; }

std::vector<std::string> contactFormOfferedTags(const std::vector<std::string>& knownTags,
                                                const std::vector<std::string>& selected) {
  std::vector<std::string> offered;
  // Keeps the first occurrence, so standard tags lead and a selected tag unknown to both other
  // lists still gets its chip. Tags are compared exactly, case included.
  const auto add = [&offered](const std::string& tag) {
    if (std::find(offered.begin(), offered.end(), tag) == offered.end()) offered.push_back(tag);
  };
  for (const auto& tag : crmStandardTags()) add(tag);
  for (const auto& tag : knownTags) add(tag);
  for (const auto& tag : selected) add(tag);
  return offered;
}

void toggleContactTag(std::vector<std::string>& selected, const std::string& tag) {
  const std::string kept = formTrimmed(tag);
  if (kept.empty()) return;
  // Compares the trimmed tag with the entries as they stand, so `selected` must hold trimmed tags,
  // as ContactFormInputs::from makes them.
  if (const auto found = std::find(selected.begin(), selected.end(), kept); found != selected.end()) {
    selected.erase(found);
  } else {
    selected.push_back(kept);
  }
}

void addPreferenceScope(std::vector<std::string>& scope, const std::string& text) {
  const std::string kept = formTrimmed(text);
  if (kept.empty()) return;
  // The first spelling wins: with "North" present, "north" adds nothing.
  if (std::none_of(scope.begin(), scope.end(),
                   [&](const std::string& entry) { return equalIgnoringCase(entry, kept); })) {
    scope.push_back(kept);
  }
}

bool isCertificationUrl(const std::string& url) {
  const std::string lower = lowerCaseAscii(trimText(url));
  for (const std::string_view scheme : {"http://", "https://"}) {
    if (lower.size() > scheme.size() && lower.starts_with(scheme)) return true;
  }
  return false;
}

// A screen of 500 gives 356, one of 300 is raised to 220 and one of 700 is held at 480.
int crmDialogWidth(int screenWidth) { return std::clamp(screenWidth - 144, 220, 480); }

DateTime crmDefaultNextFollowUp(const DateTime& opened) {
  // Adds seven spans of 24 hours, not calendar days, so the local hour can shift where the clocks
  // change. The result stays UTC or local like `opened`.
  return DateTime::fromMicrosecondsSinceEpoch(opened.microsecondsSinceEpoch() + 7 * kMicrosPerDay, opened.isUtc());
}

// Zero days still cuts the time back to local midnight, so the whole of today is in the range.
DayRange crmFollowUpDateRange(const DateTime& today) { return {localDayFrom(today, 0), localDayFrom(today, 730)}; }

}  // namespace tessarel
