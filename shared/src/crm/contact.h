#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/crm/contact_enumerations.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

// The CRM's contact records: immutable values read from the backend's JSON once the contacts client has checked the
// reply (contact_reply_checks.h), and written back where a record has a JSON form. Reading is strict: a key holding
// a JSON value of the wrong type is a JsonTypeError, a creation or update date that is no ISO-8601 text a
// DateFormatError. Optional dates other than those read leniently: text that is no date reads as none. Dates are
// written as held (UTC with "Z", local time without a zone); a field that is none is left out.

// One certification file of a licence or an insurance.
struct ContactCertification {
  friend bool operator==(const ContactCertification&, const ContactCertification&) = default;

  // "id" is the text form of "id", else of "uid", else empty; "url" and "contentType" come from the object under
  // "file" (none when it is no object).
  [[nodiscard]] static ContactCertification fromJson(const Json& object);
  // "id", "name", and "file" {"url", "contentType"} only when one of the two is set.
  [[nodiscard]] Json toJson() const;

  std::string id;
  std::optional<std::string> name;
  std::optional<std::string> url;
  std::optional<std::string> contentType;
};

// The contact's trade licence. The dates are read from the text form of any value, none when that is no date.
struct ContactLicense {
  friend bool operator==(const ContactLicense&, const ContactLicense&) = default;

  // None for a value that is no object, and for one without a legal name, dates or certifications.
  [[nodiscard]] static std::optional<ContactLicense> tryFromJson(const Json& value);
  [[nodiscard]] static ContactLicense fromJson(const Json& object);
  // "certifications" always, possibly empty.
  [[nodiscard]] Json toJson() const;

  std::optional<std::string> legalName;
  std::optional<DateTime> startDate;
  std::optional<DateTime> endDate;
  std::vector<ContactCertification> certifications;  // elements that are no objects are skipped
};

// The contact's insurance; `category` is a free insurance category, not a ContactCategory.
struct ContactInsurance {
  friend bool operator==(const ContactInsurance&, const ContactInsurance&) = default;

  // None for a value that is no object, and for one without a category, dates, amount or certifications.
  [[nodiscard]] static std::optional<ContactInsurance> tryFromJson(const Json& value);
  [[nodiscard]] static ContactInsurance fromJson(const Json& object);
  [[nodiscard]] Json toJson() const;

  std::optional<std::string> category;
  std::optional<DateTime> startDate;
  std::optional<DateTime> endDate;
  std::optional<double> amount;
  std::vector<ContactCertification> certifications;
};

// A sales deal of the contact. The id is "uid", else "id"; the two dates of the record are read strictly (now when
// absent) and never written.
struct ContactDeal {
  friend bool operator==(const ContactDeal&, const ContactDeal&) = default;

  [[nodiscard]] static ContactDeal fromJson(const Json& object);
  [[nodiscard]] Json toJson() const;

  std::string uid;
  std::string name;
  DealStage stage = DealStage::appointmentScheduled;
  std::optional<double> amount;
  std::optional<std::string> currency;
  std::optional<DateTime> expectedCloseAt;
  std::optional<DateTime> closedAt;
  DateTime createdAt = DateTime::fromMicrosecondsSinceEpoch(0, true);
  DateTime updatedAt = DateTime::fromMicrosecondsSinceEpoch(0, true);
};

// A to-do on the contact.
struct ContactTask {
  friend bool operator==(const ContactTask&, const ContactTask&) = default;

  [[nodiscard]] static ContactTask fromJson(const Json& object);
  [[nodiscard]] Json toJson() const;

  std::string uid;
  std::string title;
  std::optional<std::string> description;
  TaskStatus status = TaskStatus::notStarted;
  std::optional<DateTime> dueAt;
  std::optional<DateTime> completedAt;
  DateTime createdAt = DateTime::fromMicrosecondsSinceEpoch(0, true);
  DateTime updatedAt = DateTime::fromMicrosecondsSinceEpoch(0, true);
};

// One entry of the contact's timeline; a stage change names its two contact-stage wire values.
struct ContactActivity {
  friend bool operator==(const ContactActivity&, const ContactActivity&) = default;

  [[nodiscard]] static ContactActivity fromJson(const Json& object);
  [[nodiscard]] Json toJson() const;

  std::string uid;
  ActivityType activityType = ActivityType::other;
  std::optional<std::string> subject;
  std::optional<std::string> body;
  std::optional<std::string> direction;
  std::optional<std::string> transitionId;
  std::optional<std::string> fromStage;
  std::optional<std::string> toStage;
  std::optional<DateTime> occurredAt;
  DateTime createdAt = DateTime::fromMicrosecondsSinceEpoch(0, true);
};

// One CRM contact. Built in code it needs its uid, name, stage, status and the two dates; the rest may stay unset.
struct Contact {
  friend bool operator==(const Contact&, const Contact&) = default;

  // The uid is "uid" when not null (an empty text too), else "id", else empty. List elements must be objects;
  // "tags" and "supplierPreferenceScope" hold the text form of each element.
  [[nodiscard]] static Contact fromJson(const Json& object);
  // The fields in declaration order without the uid, the two dates and the three nested lists; "tags" always,
  // "supplierPreferenceScope" only when not empty.
  [[nodiscard]] Json toJson() const;

  std::string uid;
  std::string displayName;
  std::optional<std::string> email;
  std::optional<std::string> phone;
  std::optional<std::string> companyName;
  std::optional<std::string> title;
  std::optional<std::string> country;
  std::optional<std::string> marketingPersonUid;
  std::optional<std::string> marketingCompanyUid;
  ContactStage stage = ContactStage::lead;
  ContactStatus status = ContactStatus::newStatus;
  std::optional<std::string> legalName;
  std::optional<ContactCategory> category;
  std::optional<std::string> taxName;
  std::optional<std::string> taxNumber;
  std::optional<std::string> account;
  std::optional<std::string> paymentPeriod;
  std::optional<std::string> areaOfService;
  std::optional<std::string> website;
  std::optional<ContactInsurance> insurance;
  std::optional<ContactLicense> license;
  std::optional<std::int64_t> supplierPreferenceRank;
  std::vector<std::string> supplierPreferenceScope;
  std::optional<std::string> supplierPreferenceNote;
  std::optional<std::string> source;
  std::optional<std::string> ownerNotes;
  std::optional<double> icpScore;
  std::optional<std::string> icpTier;
  bool doNotContact = false;
  std::optional<DateTime> lastContactedAt;
  std::optional<DateTime> nextFollowUpAt;
  std::vector<std::string> tags;
  DateTime createdAt = DateTime::fromMicrosecondsSinceEpoch(0, true);
  DateTime updatedAt = DateTime::fromMicrosecondsSinceEpoch(0, true);
  std::vector<ContactActivity> activities;
  std::vector<ContactTask> tasks;
  std::vector<ContactDeal> deals;
};

// The label a tag is shown under: "hvac" in any case is "HVAC"; otherwise the trimmed words, split at runs of white
// space, each with its first character upper-cased and the rest kept ("multiSite" gives "MultiSite"), joined by one
// blank. A blank tag gives "".
[[nodiscard]] std::string contactTagDisplayLabel(const std::string& tag);

}  // namespace tessarel
