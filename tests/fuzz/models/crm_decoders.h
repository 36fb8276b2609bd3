#pragma once

// Every decoder of the contacts wire over one input: the records' readers with the forms they write, and the
// contacts client's reply checks and write confirmation, which read the same replies first. The fuzz target and the
// replay of the crash cases through them (tests/shared/src/crm/crm_decoder_crash_cases_test.cpp) run the same code.
// As in record_decoders.h, decoders may only fail with exceptions derived from std::exception.

#include <optional>
#include <string_view>

#include "platform/json/json_bounds.h"
#include "shared/src/crm/contact.h"
#include "shared/src/crm/contact_funnel.h"
#include "shared/src/crm/contact_page.h"
#include "shared/src/crm/contact_reply_checks.h"
#include "shared/src/crm/contact_write_confirmation.h"
#include "shared/src/crm/contacts_filters.h"
#include "tests/fuzz/models/record_decoders.h"

namespace tessarel::fuzz {

inline void decodeCrmRecords(const Json& json) {
  guarded([&] { (void)Contact::fromJson(json).toJson().dump(); });
  guarded([&] {
    for (const ContactActivity& activity : Contact::fromJson(json).activities) (void)activity.toJson().dump();
  });
  guarded([&] { (void)ContactDeal::fromJson(json).toJson().dump(); });
  guarded([&] { (void)ContactTask::fromJson(json).toJson().dump(); });
  guarded([&] { (void)ContactActivity::fromJson(json).toJson().dump(); });
  guarded([&] { (void)ContactCertification::fromJson(json).toJson().dump(); });
  guarded([&] {
    if (const auto license = ContactLicense::tryFromJson(json)) (void)license->toJson().dump();
  });
  guarded([&] {
    if (const auto insurance = ContactInsurance::tryFromJson(json)) (void)insurance->toJson().dump();
  });
  guarded([&] { (void)ContactPage::fromJson(json).items.size(); });
  guarded([&] { (void)ContactFunnel::fromJson(json).topPriority.size(); });
  guarded([&] { (void)OwnerContactTags::fromJson(json).tags.size(); });

  // The client checks replies that the bounded parser read (parseJson), so they never nest deeper than that.
  if (!isShallow(json)) return;
  const std::optional<Json> reply(json);
  guarded([&] { requireContactPage(reply); });
  guarded([&] { requireContactFunnel(reply); });
  guarded([&] { (void)requireContactEnvelope(reply, "getContact", std::nullopt); });
  guarded([&] { requireDeleteConfirmation(reply, "c-1"); });
  guarded([&] { requireFollowUpConfirmation(json, true, std::nullopt); });
  guarded([&] { (void)isValidContact(json, "c-1"); });
  // The input as both the payload and the stored contact of a write.
  guarded([&] {
    const Json payload = normalizedContactPayload(json);
    requireContactConfirmation(json, payload, "updateContact");
  });
  if (const Json* contact = findValue(json, "contact")) {
    guarded([&] { requireContactConfirmation(*contact, json, "createContact"); });
  }
}

inline void decodeCrmTexts(std::string_view text) {
  const std::string value(text);
  (void)ContactStage::fromString(text);
  (void)ContactStatus::fromString(text);
  (void)ContactCategory::fromString(text);
  (void)DealStage::fromString(text);
  (void)TaskStatus::fromString(text);
  (void)ActivityType::fromString(text);
  (void)contactTagDisplayLabel(value);
  guarded([&] { (void)ContactsFilters{.stage = value, .tags = {value}, .categories = {value}}.toQueryParams(); });
}

inline void decodeCrmInput(std::string_view bytes) {
  decodeCrmTexts(bytes);
  const Json json = Json::parse(bytes.begin(), bytes.end(), nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) return;
  decodeCrmRecords(json);
  if (json.is_array()) {
    for (const Json& element : json) decodeCrmRecords(element);
  }
}

}  // namespace tessarel::fuzz
