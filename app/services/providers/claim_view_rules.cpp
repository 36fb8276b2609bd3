/*
 * Holds the display rules of the claims list and the claim detail page: which claims pass a status
 * filter and search, which texts stand in for missing fields, how extracted details are grouped,
 * and how paging controls and the photo grid are laid out. The functions keep no state between
 * calls and do not change the events passed in, so each can be used alone and in any order. Status
 * filtering rests on two fixed sets of statuses, and detail grouping on one fixed table of keys.
 */
#include "app/services/providers/claim_view_rules.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "platform/json/json_reader.h"
#include "shared/src/models/claim_photo.h"
#include "shared/src/models/event.h"
#include "shared/src/models/processing_status.h"
#include "shared/src/models/property.h"
#include "shared/src/utils/date_skeleton_format.h"

namespace tessarel {
namespace {

using enum ProcessingStatus::Value;

// The middle text is what claimStatusFilterOf matches, exactly and with case, so changing it
// breaks the lookup for callers that still pass the old one.
constexpr std::array<ClaimStatusOption, 5> kOptions = {{
    {"All Status", "all", ClaimStatusFilter::all},
    {"Open", "open", ClaimStatusFilter::open},
    {"Closed", "closed", ClaimStatusFilter::closed},
    {"Pending", "pending", ClaimStatusFilter::pending},
    {"In Progress", "in_progress", ClaimStatusFilter::inProgress},
}};

// Open is defined as everything outside this set, so a status added to the enum counts as open
// until it is listed here. Pending statuses, such as queued, therefore match both open and
// pending.
constexpr std::array kClosed = {succeeded, approved, rejected, cancelled, expired, archived, published};
constexpr std::array kPending = {notStarted, queued, draft, submitted, underReview, backlog};

template <std::size_t N>
bool isAmong(const std::array<ProcessingStatus::Value, N>& set, ProcessingStatus status) {
  return std::find(set.begin(), set.end(), static_cast<ProcessingStatus::Value>(status)) != set.end();
}

std::string lowered(std::string_view text) {
  std::string out(text);
  // The parameter is unsigned char because std::tolower is undefined for negative values other
  // than EOF, which bytes of UTF-8 text can be where char is signed.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

std::string dayText(const DateTime& value) { return formatDatePattern(value, "MMM d, yyyy", "en_US"); }

struct DetailGroupKeys {
  std::string_view caption;
  std::vector<std::string_view> keys;
};

// The order of groups and keys here is the order on screen. A key listed here is kept out of the
// OTHER group, so moving one between groups needs no other change.
const std::vector<DetailGroupKeys>& knownGroups() {
  static const std::vector<DetailGroupKeys> groups = {
      {"INCIDENT", {"incidentDescription", "dateOfLoss", "dateOfClaim", "weather", "claimType"}},
      {"PROPERTY",
       {"address", "propertyOwnerName", "constructionType", "roofType", "yearBuilt", "squareMeter", "roomHeight",
        "country", "propertyDescription"}},
      {"POLICY", {"policyNumber", "policyType", "insurer"}},
  };
  return groups;
}

// Null and empty text are not shown; everything else in its text form.
std::optional<std::string> shownValue(const Json& value) {
  if (value.is_null()) return std::nullopt;
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    return text.empty() ? std::nullopt : std::optional<std::string>(text);
  }
  // Non-text values appear as compact JSON: 1987 gives "1987", true gives "true", and an object
  // gives its braces and quotes too.
  return value.dump();
}

std::string_view typeLabel(EventType type) {
  switch (type) {
    case EventType::property:
      return "Property Damage";
    case EventType::vehicle:
      return "Vehicle Damage";
    case EventType::personal:
      return "Personal Property";
    case EventType::commercial:
      return "Commercial Insurance";
    case EventType::travel:
      return "Travel Insurance";
    case EventType::health:
      return "Health Insurance";
    case EventType::life:
      return "Life Insurance";
    case EventType::other:
      return "Other";
  }
  // Reached only for a value that is none of the enumerators.
  return "Other";
}

}  // namespace

// The span points at a constant with static storage, so it stays valid for the whole run.
std::span<const ClaimStatusOption> claimStatusOptions() { return kOptions; }

ClaimStatusFilter claimStatusFilterOf(std::string_view value) {
  for (const ClaimStatusOption& option : kOptions) {
    if (option.value == value) return option.filter;
  }
  // An unknown or empty value falls back to showing everything rather than nothing.
  return ClaimStatusFilter::all;
}

bool claimStatusMatches(ClaimStatusFilter filter, const std::optional<ProcessingStatus>& status) {
  if (filter == ClaimStatusFilter::all) return true;
  // A claim without a status passes only the all filter; it does not count as open.
  if (!status) return false;
  switch (filter) {
    case ClaimStatusFilter::open:
      return !isAmong(kClosed, *status);
    case ClaimStatusFilter::closed:
      return isAmong(kClosed, *status);
    case ClaimStatusFilter::pending:
      return isAmong(kPending, *status);
    case ClaimStatusFilter::inProgress:
      return *status == inProgress;
    case ClaimStatusFilter::all:
      break;
  }
  return true;
}

// Keeps the input order and shares the events instead of copying them. Entries must not be null,
// as each is dereferenced. The search is not trimmed, so a trailing space has to match too.
std::vector<std::shared_ptr<Event>> filterClaims(const std::vector<std::shared_ptr<Event>>& events,
                                                 std::string_view search, ClaimStatusFilter filter) {
  const std::string needle = lowered(search);
  std::vector<std::shared_ptr<Event>> kept;
  for (const auto& event : events) {
    if (!claimStatusMatches(filter, event->status)) continue;
    if (!needle.empty()) {
      const std::string address = event->property ? event->property->address.value_or("") : "";
      // One field containing the text is enough. A missing field is searched as empty text, which
      // a non-empty needle cannot match.
      const bool found = lowered(address).find(needle) != std::string::npos ||
                         lowered(event->claimNumber.value_or("")).find(needle) != std::string::npos ||
                         lowered(event->name.value_or("")).find(needle) != std::string::npos;
      if (!found) continue;
    }
    kept.push_back(event);
  }
  return kept;
}

ClaimsAreaContent claimsAreaContent(std::size_t shown, std::string_view search, ClaimStatusFilter filter) {
  if (shown > 0) return ClaimsAreaContent::list;
  // With no rows, empty is chosen only if nothing narrows the list; a search or a status filter
  // turns it into noMatch.
  return search.empty() && filter == ClaimStatusFilter::all ? ClaimsAreaContent::empty : ClaimsAreaContent::noMatch;
}

std::string claimAddressText(const Event& event) {
  // An address present on the property wins even if it is empty text; the extracted details are
  // consulted only when it is absent, and a non-string value there is passed over.
  if (event.property && event.property->address) return *event.property->address;
  const Json details = event.extractedDetailsMap();
  if (const auto found = details.find("address"); found != details.end() && found->is_string()) {
    return found->get<std::string>();
  }
  return "No address";
}

std::string claimNumberText(const Event& event) {
  return event.claimNumber ? *event.claimNumber : event.id.value_or("");
}

std::string claimDateText(const Event& event) {
  if (event.dateOfClaim) return dayText(*event.dateOfClaim);
  if (event.createdAt) return dayText(*event.createdAt);
  return "Not set";
}

std::string claimStatusText(const Event& event) {
  return event.status ? std::string(event.status->toJson()) : std::string("Unknown");
}

ClaimsPageControls claimsPageControls(const PaginationState& pagination, std::size_t shown, bool isLoading) {
  // Pages count from 0. If the page size were 20, page 2 with 7 claims shown would give 41 and 47,
  // so the range reads "41-47" and the page text "Page 3".
  const int first = pagination.page * PaginationState::kPageSize + 1;
  const int last = pagination.page * PaginationState::kPageSize + static_cast<int>(shown);
  ClaimsPageControls controls;
  controls.range = std::to_string(first) + "-" + std::to_string(last);
  // A total below 1 is treated as not known, so only the number shown is named.
  controls.showing = pagination.total < 1
                         ? "Showing " + std::to_string(shown) + " claims"
                         : "Showing " + controls.range + " of " + std::to_string(pagination.total) + "+ claims";
  controls.page = "Page " + std::to_string(pagination.page + 1);
  controls.previousEnabled = pagination.page >= 1 && !isLoading;
  controls.nextEnabled = pagination.hasMore && !isLoading;
  return controls;
}

std::string claimTitleText(const Event& event) { return event.name ? *event.name : "Claim Details"; }

std::optional<std::string> claimNumberLine(const Event& event) {
  if (!event.claimNumber) return std::nullopt;
  return "Claim #" + *event.claimNumber;
}

std::string claimStatusBadgeText(const ProcessingStatus& status) {
  std::string out;
  bool wordStart = true;
  for (const char raw : status.toJson()) {
    const char c = raw == '_' ? ' ' : raw;
    if (c == ' ') {
      // A separator is added only after a word, so leading and doubled underscores vanish:
      // "in_progress" becomes "In Progress" and "a__b" becomes "A B". One trailing space can
      // remain and is removed after the loop.
      if (!out.empty() && out.back() != ' ') out += ' ';
      wordStart = true;
      continue;
    }
    out += static_cast<char>(wordStart ? std::toupper(static_cast<unsigned char>(c))
                                       : std::tolower(static_cast<unsigned char>(c)));
    wordStart = false;
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::vector<ClaimField> claimOverviewPairs(const Event& event) {
  std::vector<ClaimField> pairs;
  pairs.emplace_back("Status", claimStatusText(event));
  pairs.emplace_back("Type", event.eventType ? std::string(typeLabel(*event.eventType)) : std::string("N/A"));
  if (event.dateOfLoss) pairs.emplace_back("Date of Loss", dayText(*event.dateOfLoss));
  if (event.dateOfClaim) pairs.emplace_back("Date of Claim", dayText(*event.dateOfClaim));
  if (const auto& property = event.property) {
    if (property->address) pairs.emplace_back("Property", *property->address);
    if (property->propertyOwner) pairs.emplace_back("Owner", *property->propertyOwner);
    if (property->insurer) pairs.emplace_back("Insurer", *property->insurer);
    const std::string member = property->propertyType.toString();
    // Drops an enum-style prefix, so "X.house" gives "house". Without a dot, find returns npos,
    // and npos + 1 wraps to 0, which keeps the whole text.
    pairs.emplace_back("Property Type", member.substr(member.find('.') + 1));
  }
  return pairs;
}

std::vector<ExtractedDetailGroup> extractedDetailGroups(const Event& event) {
  const Json details = event.extractedDetailsMap();
  std::vector<ExtractedDetailGroup> groups;
  std::vector<std::string_view> known;
  for (const DetailGroupKeys& group : knownGroups()) {
    ExtractedDetailGroup shown{std::string(group.caption), {}};
    for (const std::string_view key : group.keys) {
      // Recorded whether or not the event has the key, so the second pass below skips every known
      // key. The views point at string literals and outlive this call.
      known.push_back(key);
      const auto found = details.find(key);
      if (found == details.end()) continue;
      if (auto value = shownValue(*found)) shown.rows.emplace_back(readableDetailKey(key), std::move(*value));
    }
    // A group without a shown row is dropped, caption included.
    if (!shown.rows.empty()) groups.push_back(std::move(shown));
  }
  ExtractedDetailGroup other{"OTHER", {}};
  for (const auto& [key, value] : details.items()) {
    if (std::find(known.begin(), known.end(), key) != known.end()) continue;
    if (auto text = shownValue(value)) other.rows.emplace_back(readableDetailKey(key), std::move(*text));
  }
  if (!other.rows.empty()) groups.push_back(std::move(other));
  return groups;
}

std::string readableDetailKey(std::string_view key) {
  std::string out;
  for (const char c : key) {
    // "dateOfLoss" becomes "Date Of Loss". Each capital gets its own space, so "roofID" becomes
    // "Roof I D", while underscores stay as they are.
    if (c >= 'A' && c <= 'Z') out += ' ';
    out += c;
  }
  if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
  // A key that starts with a capital has gained a leading space, which the trim removes: "Address"
  // goes through " Address" and back.
  const auto begin = out.find_first_not_of(" \t\n\r");
  if (begin == std::string::npos) return {};
  const auto end = out.find_last_not_of(" \t\n\r");
  return out.substr(begin, end - begin + 1);
}

std::vector<std::shared_ptr<ClaimPhoto>> evidencePhotos(const Event& event) {
  std::vector<std::shared_ptr<ClaimPhoto>> photos;
  for (const auto& photo : event.images) {
    // Null entries and photos without an s3Object are skipped; the kept ones are shared with the
    // event, in its order.
    if (photo && photo->s3Object) photos.push_back(photo);
  }
  return photos;
}

EvidenceGrid evidenceGrid(double availableWidth, bool narrow) {
  EvidenceGrid grid;
  if (narrow) {
    grid.columns = 3;
    grid.gap = 8;
  } else {
    // Roughly one column per 180 units, held between 3 and 6: any width under 720 gives 3, and
    // 1080 or more gives 6.
    grid.columns = std::clamp(static_cast<int>(std::floor(availableWidth / 180.0)), 3, 6);
    grid.gap = 12;
  }
  // The gaps lie only between columns: at width 1000 there are 5 columns and 4 gaps of 12, so a
  // tile is (1000 - 48) / 5 = 190.4 wide. The lower bound matters when the gaps alone exceed the
  // width, as 16 does for a narrow width of 10.
  grid.tileWidth = std::max(0.0, (availableWidth - (grid.columns - 1) * grid.gap) / grid.columns);
  return grid;
}

}  // namespace tessarel
