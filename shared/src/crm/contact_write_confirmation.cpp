/*
 * Normalises a contact payload before it is sent and later decides whether the stored contact in
 * the reply holds what was sent. The comparison is driven by the payload: a key it leaves out
 * usually makes no claim, so extra or changed fields in the reply go unnoticed. The insurance and
 * license blocks follow a stricter rule, as a block that is sent replaces the stored one whole and
 * a part left out of it must be absent from the reply too. The functions share no state, and the
 * first mismatch ends the comparison.
 */
#include "shared/src/crm/contact_write_confirmation.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/http/argument_error.h"
#include "platform/json/format_error.h"
#include "shared/src/crm/contact_reply_checks.h"
#include "shared/src/crm/contacts_filters.h"
#include "shared/src/utils/json_text_form.h"

namespace tessarel {

namespace {

constexpr std::string_view kTrimmedKeys[] = {"legalName", "taxName",       "taxNumber",
                                             "account",   "paymentPeriod", "areaOfService"};
// Texts compared letter for letter after trimming. "stage" and "status" are left out because
// confirms() compares them without regard to case; "marketingCompanyUid" and
// "supplierPreferenceNote" have rules of their own there. A new text key goes unconfirmed until it
// is listed here.
constexpr std::string_view kSubmittedTexts[] = {
    "displayName", "email",         "phone",         "companyName", "title",    "country", "marketingPersonUid",
    "source",      "ownerNotes",    "icpTier",       "legalName",   "category", "taxName", "taxNumber",
    "account",     "paymentPeriod", "areaOfService", "website"};

// A flag counts as set when it is the JSON boolean true; the text "true" or the number 1 leaves it
// unset.
bool isTrue(const Json& object, std::string_view key) {
  const Json* value = findValue(object, key);
  return value != nullptr && value->is_boolean() && value->get<bool>();
}

std::string upperCased(std::string text) {
  // The cast to unsigned char is needed because std::toupper is undefined for a negative char,
  // which bytes beyond ASCII can be.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// A submitted text that is not blank must come back, trimmed, as the same text.
bool submittedStringMatches(const Json* reply, const Json* submitted) {
  const std::string sent = trimmedWireText(submitted);
  // A blank text makes no claim, so the reply may hold anything under that key.
  if (sent.empty()) return true;
  return reply != nullptr && trimmedWireText(reply) == sent;
}

// An absent number makes no claim, but one that was sent and cannot be read as a number fails
// whatever the reply holds. Values are compared after reading, so 7 sent matches a stored "7.0".
bool submittedNumberMatches(const Json* reply, const Json* submitted) {
  if (submitted == nullptr) return true;
  const std::optional<double> sent = wireNumber(submitted);
  return sent && wireNumber(reply) == sent;
}

// Works on integers, so 3 sent matches a stored 3, 3.0 or "3", but not a missing value.
bool submittedIntMatches(const Json* reply, const Json* submitted) {
  return submitted == nullptr || wireInteger(reply) == wireInteger(submitted);
}

// The trimmed text form of each element, blanks kept; a value that is no list gives none.
std::vector<std::string> stringList(const Json* value) {
  std::vector<std::string> list;
  if (value == nullptr || !value->is_array()) return list;
  for (const Json& element : *value) list.push_back(trimmedWireText(&element));
  return list;
}

// Order and repeats count: ["a", "b"] does not match ["b", "a"]. A key that is present with an
// empty list or null is a claim as well, and the stored list must then be empty or absent.
bool submittedStringListMatches(const Json& reply, const Json& payload, std::string_view key) {
  if (!payload.contains(key)) return true;
  return stringList(findValue(reply, key)) == stringList(findValue(payload, key));
}

// Both null or texts; blank counts as absent; the two equal.
bool replacedStringMatches(const Json* reply, const Json* submitted) {
  // The types are checked before the texts because trimmedWireText gives other types a text form
  // too, and a stored number could then pass for a text.
  if (!(reply == nullptr || reply->is_string()) || !(submitted == nullptr || submitted->is_string())) return false;
  return trimmedWireText(reply) == trimmedWireText(submitted);
}

// Nothing sent, or a blank text, requires the stored date to be absent. Otherwise instants are
// compared, not spellings: 12:00 at offset +02:00 matches 10:00 in UTC. A date that cannot be read
// on either side fails.
bool replacedDateTimeMatches(const Json* reply, const Json* submitted) {
  if (submitted == nullptr || (submitted->is_string() && trimmedWireText(submitted).empty())) return reply == nullptr;
  const std::optional<DateTime> sent = wireDateTime(submitted);
  const std::optional<DateTime> stored = wireDateTime(reply);
  return sent && stored && sent->isAtSameMomentAs(*stored);
}

// Unlike submittedNumberMatches, an absent number is a claim here: the stored one must be absent
// too.
bool replacedNumberMatches(const Json* reply, const Json* submitted) {
  if (submitted == nullptr) return reply == nullptr;
  const std::optional<double> sent = wireNumber(submitted);
  return sent && wireNumber(reply) == sent;
}

// The submitted ids (texts; blanks dropped, repeats merged) and the stored certifications' ids (each present and
// listed once) must be the same set.
bool submittedCertificationIdsMatch(const Json* reply, const Json* submitted) {
  std::set<std::string> sent;
  if (submitted != nullptr) {
    if (!submitted->is_array()) return false;
    for (const Json& element : *submitted) {
      if (!element.is_string()) return false;
      if (std::string id = trimmedWireText(&element); !id.empty()) sent.insert(std::move(id));
    }
  }
  std::set<std::string> stored;
  if (reply != nullptr) {
    if (!reply->is_array()) return false;
    for (const Json& element : *reply) {
      if (!element.is_object()) return false;
      std::string id = wireRecordId(element);
      // A stored record without an id, or a second one with the same id, fails at once, whereas a
      // repeat among the submitted ids is simply merged.
      if (id.empty() || !stored.insert(std::move(id)).second) return false;
    }
  }
  // Order does not count: "b", "a", "b" and "" sent give {a, b}, which matches stored records with
  // the ids a and b. With nothing sent, the stored list must be absent or empty.
  return sent == stored;
}

// A missing block makes no claim, but inside a block that is sent every compared key does. A block
// sent without "endDate", for example, is not confirmed while the stored block still has one.
// `insurance` selects "category" and "amount" for the insurance block and "legalName" for the
// license.
bool submittedContactDetailsMatch(const Json* reply, const Json* submitted, bool insurance) {
  if (submitted == nullptr) return true;
  if (!submitted->is_object() || reply == nullptr || !reply->is_object()) return false;
  const std::string_view textKey = insurance ? "category" : "legalName";
  if (!replacedStringMatches(findValue(*reply, textKey), findValue(*submitted, textKey))) return false;
  for (const std::string_view key : {"startDate", "endDate"}) {
    if (!replacedDateTimeMatches(findValue(*reply, key), findValue(*submitted, key))) return false;
  }
  if (!submittedCertificationIdsMatch(findValue(*reply, "certifications"), findValue(*submitted, "certifications"))) {
    return false;
  }
  return !insurance || replacedNumberMatches(findValue(*reply, "amount"), findValue(*submitted, "amount"));
}

bool confirms(const Json& reply, const Json& payload) {
  for (const std::string_view key : kSubmittedTexts) {
    if (!submittedStringMatches(findValue(reply, key), findValue(payload, key))) return false;
    // A text sent as null asks for it to be cleared.
    if (const auto sent = payload.find(std::string(key));
        sent != payload.end() && sent->is_null() && !trimmedWireText(reply, key).empty()) {
      return false;
    }
  }
  // The title was already compared above, so a payload with both this flag and a non-blank title
  // cannot be confirmed: the title would have to equal that text and be blank.
  if (isTrue(payload, "clearTitle") && !trimmedWireText(reply, "title").empty()) return false;
  for (const std::string_view key : {"stage", "status"}) {
    const std::string sent = trimmedWireText(payload, key);
    if (!sent.empty() && upperCased(trimmedWireText(reply, key)) != upperCased(sent)) return false;
  }
  // The clear flag takes precedence here: a uid sent along with it is not compared.
  if (isTrue(payload, "clearMarketingCompany")) {
    if (!trimmedWireText(reply, "marketingCompanyUid").empty()) return false;
  } else if (const std::string sent = trimmedWireText(payload, "marketingCompanyUid");
             !sent.empty() && trimmedWireText(reply, "marketingCompanyUid") != sent) {
    return false;
  }
  if (!submittedNumberMatches(findValue(reply, "icpScore"), findValue(payload, "icpScore"))) return false;
  if (payload.contains("doNotContact")) {
    const Json* stored = findValue(reply, "doNotContact");
    // Compared as JSON values without conversion, so true does not match the text "true". A key
    // missing from the reply stands for null and matches a null that was sent.
    if ((stored ? *stored : Json()) != payload.at("doNotContact")) return false;
  }
  if (!submittedIntMatches(findValue(reply, "supplierPreferenceRank"), findValue(payload, "supplierPreferenceRank")) ||
      !submittedStringMatches(findValue(reply, "supplierPreferenceNote"),
                              findValue(payload, "supplierPreferenceNote")) ||
      !submittedStringListMatches(reply, payload, "tags") ||
      !submittedStringListMatches(reply, payload, "supplierPreferenceScope")) {
    return false;
  }
  if (isTrue(payload, "clearSupplierPreference") && (findValue(reply, "supplierPreferenceRank") != nullptr ||
                                                     !stringList(findValue(reply, "supplierPreferenceScope")).empty() ||
                                                     !trimmedWireText(reply, "supplierPreferenceNote").empty())) {
    return false;
  }
  // Stricter than the comparison above: once the key is in the payload a blank note is a claim
  // too, and the stored note must be blank or absent.
  if (payload.contains("supplierPreferenceNote") &&
      trimmedWireText(reply, "supplierPreferenceNote") != trimmedWireText(payload, "supplierPreferenceNote")) {
    return false;
  }
  // With its flag set a block must be gone from the reply, and any block sent beside the flag is
  // ignored; without the flag the block is compared.
  for (const auto& [key, flag, insurance] :
       {std::tuple{"insurance", "clearInsurance", true}, std::tuple{"license", "clearLicense", false}}) {
    if (isTrue(payload, flag)
            ? findValue(reply, key) != nullptr
            : !submittedContactDetailsMatch(findValue(reply, key), findValue(payload, key), insurance)) {
      return false;
    }
  }
  return true;
}

}  // namespace

Json normalizedContactPayload(Json payload) {
  if (!payload.is_object()) throw platform::ArgumentError(jsonTextForm(payload), "payload", "must be a JSON object");
  using Canonical = std::optional<std::string> (*)(const std::string&, const std::string&);
  const std::pair<const char*, Canonical> enumerated[] = {
      {"stage", &canonicalContactStage}, {"status", &canonicalContactStatus}, {"category", &canonicalContactCategory}};
  for (const auto& [key, canonical] : enumerated) {
    const Json* value = findValue(payload, key);
    std::optional<std::string> wire;
    // Blank values are held back from the canonical functions, so a blank stage is removed and not
    // refused as an unknown one.
    if (value != nullptr && !trimmedWireText(value).empty()) wire = canonical(jsonTextForm(*value), key);
    if (wire) {
      payload[key] = *wire;
    } else {
      payload.erase(std::string(key));
    }
  }
  for (const std::string_view key : kTrimmedKeys) {
    std::string trimmed = trimmedWireText(payload, key);
    // Null counts as blank here, so a null under one of these keys is removed and does not reach
    // the backend as a request to clear.
    if (trimmed.empty()) {
      payload.erase(std::string(key));
    } else {
      // The value goes back as a text whatever type it had.
      payload[std::string(key)] = std::move(trimmed);
    }
  }
  return payload;
}

// `payload` has to be the normalised one: "category" is compared letter for letter, so a spelling
// that normalisation would have upper-cased could fail against the stored value.
void requireContactConfirmation(const Json& contact, const Json& payload, std::string_view operation) {
  if (!confirms(contact, payload)) {
    throw FormatError(std::string(operation) + " response missing matching submitted contact fields");
  }
}

}  // namespace tessarel
