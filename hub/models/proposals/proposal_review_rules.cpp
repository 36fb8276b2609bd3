/*
 * Works out what a review sheet says about one proposal, what an adjustment sends and how long a
 * decision can be undone. The proposed value is text that may hold JSON, so display, prefill and
 * payload each decode it with tryDecode and follow its shape; prefill and payload test for money
 * first. The committed texts take a gesture such as recordedProposalGesture returns, and
 * proposalUndoStart supplies the start that withinProposalUndoWindow measures from. No state is
 * kept between calls, and the current time is passed in.
 */
#include "hub/models/proposals/proposal_review_rules.h"

#include <cstdlib>
#include <utility>

#include "hub/models/proposal_money.h"
#include "hub/models/proposals/cadix_intercept_format.h"
#include "platform/json/json_reader.h"
#include "shared/src/models/money.h"
#include "shared/src/utils/date_time.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {
namespace {

using tessarel::Json;

constexpr std::int64_t kJustNowSeconds = 90;

// Blank and broken text both come back as none, so callers need a single fallback for a value that
// is not JSON.
std::optional<Json> tryDecode(std::string_view text) {
  if (tessarel::trimText(text).empty()) return std::nullopt;
  return tessarel::parseJsonOrNone(text);
}

// In UTF-8 the bytes after a character's first have the form 10xxxxxx. "é" is C3 A9: C3 starts the
// character and A9 continues it.
bool isContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

std::string proposalSubject(const Proposal& proposal) {
  std::string subject = cadixSubjectLabel(proposal.subjectType);
  if (!proposal.subjectUid.empty()) subject += " " + shortProposalUid(proposal.subjectUid);
  return subject;
}

// Cents as "12.05" or "-0.05": two decimals, no grouping, exact.
std::string plainAmount(std::int64_t cents) {
  const bool negative = cents < 0;
  // Negating the smallest 64-bit value would overflow, so one is added before the sign flips and
  // given back in unsigned arithmetic: -5 becomes 4, then 5.
  const std::uint64_t magnitude =
      negative ? static_cast<std::uint64_t>(-(cents + 1)) + 1 : static_cast<std::uint64_t>(cents);
  std::string fraction = std::to_string(magnitude % 100);
  // 1205 cents leave a remainder of 5, which has to read "05" to give "12.05" and not "12.5".
  if (fraction.size() < 2) fraction.insert(0, "0");
  // The sign is written apart from the digits because -5 cents have a whole part of 0, which would
  // carry no minus.
  return (negative ? "-" : "") + std::to_string(magnitude / 100) + "." + fraction;
}

// Blank and unreadable times both become none, so a bad timestamp from the record never throws
// into the callers.
std::optional<tessarel::DateTime> parsedOrNone(std::string_view text) {
  if (tessarel::trimText(text).empty()) return std::nullopt;
  try {
    return tessarel::DateTime::parse(tessarel::trimText(text));
  } catch (const tessarel::DateFormatError&) {
    return std::nullopt;
  }
}

}  // namespace

const std::array<ProposalScopeChoice, 3>& proposalScopeChoices() {
  // Static, so the returned reference stays valid after the call.
  static const std::array<ProposalScopeChoice, 3> choices{{
      {"ONCE", "Covers this proposal only — the model carries on as before on everything else."},
      {"PROJECT", "Covers every proposal like this one across this project."},
      {"ALWAYS", "Covers everywhere the same question comes up."},
  }};
  return choices;
}

std::string shortProposalUid(std::string_view uid) {
  std::size_t characters = 0;
  for (const char byte : uid) characters += isContinuationByte(byte) ? 0 : 1;
  if (characters <= 10) return std::string(uid);
  std::size_t start = uid.size();
  // Walks back from the end and counts a character only on reaching its first byte, so the cut
  // never falls inside a multi-byte character. "task-1234567" has 12 characters and becomes
  // "…-1234567".
  for (int kept = 0; kept < 8 && start > 0;) {
    --start;
    if (!isContinuationByte(uid[start])) ++kept;
  }
  return "…" + std::string(uid.substr(start));
}

std::string proposalDisplayValue(std::string_view proposedValue) {
  const std::optional<Json> value = tryDecode(proposedValue);
  if (value && value->is_object()) {
    const Json* text = tessarel::findValue(*value, "text");
    if (text && text->is_string()) return text->get<std::string>();
  }
  if (value && value->is_string()) return value->get<std::string>();
  // dump prints the parsed value, not the received text: 1.50 reads 1.5, and blanks around it are
  // gone.
  if (value && (value->is_number() || value->is_boolean())) return value->dump();
  return std::string(proposedValue);
}

std::string proposalCallSentence(const Proposal& proposal) {
  const std::string subject = proposalSubject(proposal);
  if (proposal.field.empty()) return "The model wants to set a value on this " + subject + ":";
  return "The model wants to set " + proposal.field + " on this " + subject + ":";
}

std::string proposalCallCaption(const Proposal& proposal) {
  std::string caption = proposal.subjectType + ":" + proposal.subjectUid;
  if (!proposal.field.empty()) caption += " · field " + proposal.field;
  return caption;
}

std::string proposalSheetTitle(const Proposal& proposal) {
  return proposal.field.empty() ? cadixSubjectLabel(proposal.subjectType) : proposal.field;
}

std::vector<std::string> proposalSourceLines(const Proposal& proposal) {
  std::vector<std::string> lines;
  for (const ProposalSource& source : proposal.sources) {
    std::string line;
    for (const std::string* part : {&source.documentType, &source.locator}) {
      if (part->empty()) continue;
      // The blank goes in only after an earlier part, so a source with just a locator does not
      // start with one.
      if (!line.empty()) line += ' ';
      line += *part;
    }
    // A part made of blanks passes the empty test above, so the joined line is trimmed before it
    // is judged empty.
    const std::string_view trimmed = tessarel::trimText(line);
    if (!trimmed.empty()) lines.emplace_back(trimmed);
  }
  return lines;
}

std::optional<ProposalGesture> recordedProposalGesture(const Proposal& proposal) {
  if (proposal.decision) {
    // The decision's gesture outranks the state. One that cannot be read falls through to the
    // state check, so an overridden proposal still reports intercept.
    if (const std::optional<ProposalGesture> gesture = proposalGestureFromJson(proposal.decision->gesture)) {
      return gesture;
    }
  }
  if (proposal.state == ProposalState::overridden) return ProposalGesture::intercept;
  return std::nullopt;
}

std::string adjustedValuePrefill(const Proposal& proposal) {
  // Money comes first, because an amount held in an object would otherwise reach the object branch
  // and could leave the field empty.
  if (const std::optional<std::int64_t> cents = proposedMoneyCents(proposal.field, proposal.proposedValue)) {
    return plainAmount(*cents);
  }
  const std::optional<Json> value = tryDecode(proposal.proposedValue);
  if (value && value->is_object()) {
    const Json* text = tessarel::findValue(*value, "text");
    // Unlike proposalDisplayValue, this does not fall back to the raw JSON of an object without a
    // "text" string.
    return text && text->is_string() ? text->get<std::string>() : std::string();
  }
  return proposalDisplayValue(proposal.proposedValue);
}

// Each return fills either the payload or the error, never both, so a caller can tell them apart
// by whether payload is set.
AdjustedValuePayload adjustedValuePayload(const Proposal& proposal, std::string_view typed) {
  const std::string text(tessarel::trimUnicodeSpace(typed));
  if (text.empty()) return {.error = "Enter the corrected value first."};
  const std::optional<Json> proposed = tryDecode(proposal.proposedValue);
  // Only whether the proposed value reads as money matters here; the amount is not used. When it
  // does not, even a money field goes on to the text shapes below.
  if (proposedMoneyCents(proposal.field, proposal.proposedValue)) {
    // Read from the decimal digits, so "1.005" is 101 cents and not the 100 a binary double would round to.
    const std::optional<std::int64_t> cents = tessarel::Money::parseDecimalToCents(text);
    if (!cents) return {.error = "Enter the adjusted amount as a number."};
    // There is no object whose members could be kept, so "4.86" is sent as {"cents":486}.
    if (!proposed || !proposed->is_object()) return {.payload = Json{{"cents", *cents}}.dump()};
    Json copy = *proposed;
    const std::string key(tessarel::trimText(proposal.field));
    // Looked up before anything is written, since writing "cents" below could itself create the
    // key when the field has that name.
    const bool hasKey = copy.contains(key);
    // With "4.86" typed for the field cost, {"cost":450} becomes {"cost":486}, and
    // {"cents":450,"cost":450} gets 486 in both, so the two members cannot disagree. An object
    // with neither gains "cents". Its other members are carried over.
    if (copy.contains("cents") || !hasKey) copy["cents"] = *cents;
    if (hasKey) copy[key] = *cents;
    return {.payload = copy.dump()};
  }
  // Only "text" is sent; other members of the proposed object are not copied, unlike in the money
  // branch.
  if (proposed && proposed->is_object() && proposed->contains("text")) return {.payload = Json{{"text", text}}.dump()};
  // dump adds the quotes and escapes that make the typed text a valid JSON string.
  if (proposed && proposed->is_string()) return {.payload = Json(text).dump()};
  // Numbers, booleans, arrays, objects without "text" and values that are not JSON all take the
  // typed text bare.
  return {.payload = text};
}

std::optional<tessarel::DateTime> proposalUndoStart(const Proposal& proposal,
                                                    const std::optional<tessarel::DateTime>& decidedHere) {
  if (decidedHere) return decidedHere;
  if (!proposal.decision) return std::nullopt;
  return parsedOrNone(proposal.decision->decidedAt);
}

bool withinProposalUndoWindow(const std::optional<tessarel::DateTime>& start, const tessarel::DateTime& now) {
  if (!start) return false;
  // The 300 seconds become 300,000,000 microseconds, and the end is excluded: at exactly start
  // plus 300 s the window is closed.
  return now.microsecondsSinceEpoch() < start->microsecondsSinceEpoch() + kProposalUndoSeconds * 1'000'000;
}

std::string_view committedStamp(ProposalGesture gesture) {
  switch (gesture) {
    case ProposalGesture::approve:
      return "APPROVED";
    case ProposalGesture::adjust:
      return "ADJUSTED";
    case ProposalGesture::intercept:
      return "OVERRIDDEN";
    case ProposalGesture::reject:
      break;
  }
  return "REJECTED";
}

std::string_view committedExplanation(ProposalGesture gesture) {
  switch (gesture) {
    case ProposalGesture::approve:
      return "The model’s reading is the record now, and everything downstream recalculates on it.";
    case ProposalGesture::adjust:
      return "Your value is the record now, and everything downstream recalculates on it.";
    case ProposalGesture::intercept:
      return "Your version is the fact now. Every forecast, cost and dependency downstream recalculates on it, and "
             "the model stops proposing anything that contradicts it.";
    case ProposalGesture::reject:
      break;
  }
  return "Nothing changed. The model tries again from the same information — if it should stop asking, correct the "
         "premise with Intercept instead.";
}

std::string_view committedStatusLine(ProposalGesture gesture, bool windowOpen) {
  // Tested before the window, so a rejection never offers an undo, even while windowOpen is true.
  if (gesture == ProposalGesture::reject) return "nothing was written, so there is nothing to undo";
  // The minutes are fixed text and have to change together with kProposalUndoSeconds.
  if (windowOpen) return "undo available for 5 minutes";
  if (gesture == ProposalGesture::intercept) {
    return "the undo window has passed — release it from the override register if it needs to move";
  }
  return "the undo window has passed — change it from the section it lives in";
}

std::string_view committedUndoLabel(ProposalGesture gesture, bool undoInFlight) {
  // A running undo wins over the gesture, so each gesture shows the same progress text.
  if (undoInFlight) return "Undoing…";
  return gesture == ProposalGesture::intercept ? "Undo — back to the model’s reading" : "Undo";
}

std::string overrideBylineQuote(std::string_view premise, const Proposal& proposal) {
  if (!premise.empty()) return std::string(premise);
  if (proposal.decision && !proposal.decision->note.empty()) return proposal.decision->note;
  return "Your version stands.";
}

std::string overrideBylineWhen(const Proposal& proposal, const tessarel::DateTime& now) {
  const std::string decidedAt = proposal.decision ? proposal.decision->decidedAt : std::string();
  const std::optional<tessarel::DateTime> at = parsedOrNone(decidedAt);
  if (!at) return "just now";
  // Whole seconds, with the fraction dropped: 89.9 s counts as 89 and is still "just now", while
  // 90 s shows the timestamp. The absolute value below treats a decidedAt ahead of now the same
  // way.
  const std::int64_t seconds = (now.microsecondsSinceEpoch() - at->microsecondsSinceEpoch()) / 1'000'000;
  if (std::llabs(seconds) < kJustNowSeconds) return "just now";
  const std::string formatted = formatCadixTimestamp(decidedAt);
  return formatted.empty() ? "—" : formatted;
}

std::string overrideLifetimeExplanation(OverrideDuration lifetime) {
  // The date is arbitrary: only whether an expiry comes back is used, which leaves expiryFrom to
  // decide which lifetimes end by themselves.
  if (!expiryFrom(lifetime, tessarel::DateTime::utc(2000, 1, 1))) {
    return "It stands until you release it. Saying what would end it does not lift it on its own — it tells the "
           "next reader what to look for.";
  }
  std::string name(label(lifetime));
  // Lowers ASCII letters so that a label written to stand alone fits inside the sentence; digits
  // and blanks stay as they are.
  for (char& letter : name) {
    if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
  }
  return "It lifts itself after " + name + ", and stays in the register as the record of the call.";
}

}  // namespace cadix
