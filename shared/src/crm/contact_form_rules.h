#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/crm/contact.h"

namespace tessarel {

// The contact form and the CRM dialogs decided without a window: the inputs the form holds, its checks, the map of
// fields it closes with, its grid and its texts.

// What the follow-up dialog gives back: never a next time together with the clear flag.
struct CrmFollowUpResult {
  std::optional<std::string> note;
  std::optional<DateTime> nextFollowUpAt;
  bool clearFollowUp = false;
};
// "Log": the trimmed note (none when blank), and the next time unless "No next" was chosen.
[[nodiscard]] CrmFollowUpResult crmFollowUpResult(const std::string& note, bool noNext, const DateTime& next);

// What the form's fields hold; made from the contact being edited, or empty for a new one.
struct ContactFormInputs {
  std::string displayName, email, phone, companyName, title, source, ownerNotes;
  std::string legalName, taxNumber, account, paymentPeriod, areaOfService;
  ContactStatus status = ContactStatus::newStatus;
  std::optional<ContactCategory> category;
  std::vector<std::string> selectedTags;  // insertion order, each once
  std::string customTag;
  bool preferredSupplier = false;
  std::string preferenceRank = "1";
  std::vector<std::string> preferenceScope;
  std::string preferenceScopeInput;
  std::string preferenceNote;
  std::string insuranceCategory, insuranceAmount;
  std::optional<DateTime> insuranceStart, insuranceEnd;
  std::vector<ContactCertification> insuranceCertifications;
  std::string licenseLegalName;
  std::optional<DateTime> licenseStart, licenseEnd;
  std::vector<ContactCertification> licenseCertifications;

  // The fields of `existing` (tags and scopes trimmed, blanks dropped), or the defaults without one.
  [[nodiscard]] static ContactFormInputs from(const Contact* existing);
};

// What the form says under a field that an edit blanked but the backend keeps (it drops a blank value of it).
inline constexpr const char* kContactFieldKeptText = "This can't be cleared once saved";

// The messages under the fields that failed; all none when the form may close.
struct ContactFormErrors {
  std::optional<std::string> name;    // "Name is required"
  std::optional<std::string> email;   // "Enter a valid email address"
  std::optional<std::string> phone;   // "Enter a valid phone number"
  std::optional<std::string> amount;  // "Enter a valid amount", "Amount cannot be negative"
  std::optional<std::string> rank;    // "Enter a rank of 1 or higher", only while the switch is on
  // By payload key ("legalName", "category", "taxNumber", "account", "paymentPeriod", "areaOfService"): an edit
  // emptied a stored value that an update cannot clear, kContactFieldKeptText.
  std::map<std::string, std::string> uncleared;
  [[nodiscard]] bool any() const { return name || email || phone || amount || rank || !uncleared.empty(); }
};
[[nodiscard]] ContactFormErrors validateContactForm(const ContactFormInputs& inputs, bool isEdit);
// The same checks for the form of `existing` (none: a new contact), and the fields its edit cannot clear.
[[nodiscard]] ContactFormErrors validateContactForm(const ContactFormInputs& inputs, const Contact* existing);

// The map the form closes with, keys in their fixed order, with the clear flags of an edit; an edit that blanked a
// stored e-mail, phone, company, source or notes sends it as null, and one that took every tag away sends "tags": [].
// `taxName` is the resolved tax name, sent when there is one. Call only once validateContactForm found nothing.
[[nodiscard]] Json contactFormResult(const ContactFormInputs& inputs, const Contact* existing,
                                     const std::optional<std::string>& taxName);

// A telephone as typed: digits with spaces, ".", "-", "(", ")" and a leading "+" between them.
[[nodiscard]] bool isContactPhoneText(const std::string& text);
// The amount typed as a plain decimal ("12.50", "-3", ".5"); none for anything else.
[[nodiscard]] std::optional<double> parseContactAmount(const std::string& text);
// The stored amount as the field shows it: "2000000" for a whole number, else its shortest decimal text.
[[nodiscard]] std::string contactAmountText(double amount);

// The configuration's tax name trimmed, else the user's trimmed, else none.
[[nodiscard]] std::optional<std::string> contactResolvedTaxName(const std::optional<std::string>& configTaxName,
                                                                const std::optional<std::string>& userTaxName);
// "<tax name> Number", or "Tax Number" without one.
[[nodiscard]] std::string contactTaxLabel(const std::optional<std::string>& taxName);

// Columns of a field group `width` wide: floor((width + 12) / 292), from 1 to `fields`.
[[nodiscard]] int contactFormColumns(double width, int fields);
// A date field's text: month/day/year without leading zeros ("3/7/2025").
[[nodiscard]] std::string contactFormDateText(const DateTime& value);
// The days a form date may take: 730 days back to 365 ahead of `today`'s local day.
struct DayRange {
  DateTime first;
  DateTime last;
};
[[nodiscard]] DayRange contactFormDateRange(const DateTime& today);

// The tag chips offered: the standard tags, the known ones, then the selected ones, each once.
[[nodiscard]] std::vector<std::string> contactFormOfferedTags(const std::vector<std::string>& knownTags,
                                                              const std::vector<std::string>& selected);
// Toggles the trimmed tag (blank ignored): removed when there, else appended.
void toggleContactTag(std::vector<std::string>& selected, const std::string& tag);
// Appends the trimmed scope unless blank or already there ignoring case.
void addPreferenceScope(std::vector<std::string>& scope, const std::string& text);

// Whether a certification's url may open outside: an http or https address.
[[nodiscard]] bool isCertificationUrl(const std::string& url);

// The width of CRM dialog content: the screen width minus 144, from 220 to 480.
[[nodiscard]] int crmDialogWidth(int screenWidth);
// The follow-up dialog's first next time: the opening moment plus 7 days.
[[nodiscard]] DateTime crmDefaultNextFollowUp(const DateTime& opened);
// The days the follow-up picker offers: today to 730 days ahead.
[[nodiscard]] DayRange crmFollowUpDateRange(const DateTime& today);

}  // namespace tessarel
