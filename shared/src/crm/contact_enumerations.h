#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/json/json_reader.h"

namespace tessarel {

// The contact wire's enumerations. Each travels as its upper-case wire value; fromString compares exactly (case
// and blanks count) and gives the default member for none or any other text, except ContactCategory, which trims
// first and has no default. toString gives "ContactStatus.newStatus".

// Where a contact stands in the sales pipeline; default lead.
class ContactStage {
 public:
  enum Value : std::uint8_t { lead, marketingQualified, salesQualified, opportunity, customer, evangelist, other };

  constexpr ContactStage(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  [[nodiscard]] static std::span<const ContactStage> values();
  [[nodiscard]] static ContactStage fromString(std::optional<std::string_view> text);
  // The member of exactly this wire value (no trimming, no case folding), else none.
  [[nodiscard]] static std::optional<ContactStage> fromWire(std::string_view text);
  [[nodiscard]] std::string_view toJson() const;
  [[nodiscard]] std::string toString() const;

 private:
  Value value_;
};

// Where the company's contact with a contact stands; default newStatus.
class ContactStatus {
 public:
  enum Value : std::uint8_t {
    newStatus,
    open,
    inProgress,
    openDeal,
    unqualified,
    attemptedToContact,
    connected,
    badTiming
  };

  constexpr ContactStatus(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  [[nodiscard]] static std::span<const ContactStatus> values();
  [[nodiscard]] static ContactStatus fromString(std::optional<std::string_view> text);
  [[nodiscard]] static std::optional<ContactStatus> fromWire(std::string_view text);
  [[nodiscard]] std::string_view toJson() const;
  [[nodiscard]] std::string toString() const;

 private:
  Value value_;
};

// What a contact is to the company: someone it buys from, hires or sells to.
class ContactCategory {
 public:
  enum Value : std::uint8_t { supplier, subcontractor, client };

  constexpr ContactCategory(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  [[nodiscard]] static std::span<const ContactCategory> values();
  // Trimmed, then exact; blank text and any other text give none.
  [[nodiscard]] static std::optional<ContactCategory> fromString(std::optional<std::string_view> text);
  [[nodiscard]] static std::optional<ContactCategory> fromWire(std::string_view text);
  [[nodiscard]] std::string_view toJson() const;
  [[nodiscard]] std::string toString() const;

 private:
  Value value_;
};

// Where a deal stands; default appointmentScheduled.
class DealStage {
 public:
  enum Value : std::uint8_t {
    appointmentScheduled,
    qualifiedToBuy,
    presentationScheduled,
    decisionMakerBoughtIn,
    contractSent,
    closedWon,
    closedLost
  };

  constexpr DealStage(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  [[nodiscard]] static std::span<const DealStage> values();
  [[nodiscard]] static DealStage fromString(std::optional<std::string_view> text);
  [[nodiscard]] static std::optional<DealStage> fromWire(std::string_view text);
  [[nodiscard]] std::string_view toJson() const;
  [[nodiscard]] std::string toString() const;

 private:
  Value value_;
};

// Where a contact's to-do stands; default notStarted.
class TaskStatus {
 public:
  enum Value : std::uint8_t { notStarted, inProgress, waiting, completed, deferred };

  constexpr TaskStatus(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  [[nodiscard]] static std::span<const TaskStatus> values();
  [[nodiscard]] static TaskStatus fromString(std::optional<std::string_view> text);
  [[nodiscard]] static std::optional<TaskStatus> fromWire(std::string_view text);
  [[nodiscard]] std::string_view toJson() const;
  [[nodiscard]] std::string toString() const;

 private:
  Value value_;
};

// The kind of an entry of a contact's timeline; default other.
class ActivityType {
 public:
  enum Value : std::uint8_t { note, emailInbound, emailOutbound, call, meeting, task, linkedin, stageChange, other };

  constexpr ActivityType(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  [[nodiscard]] static std::span<const ActivityType> values();
  [[nodiscard]] static ActivityType fromString(std::optional<std::string_view> text);
  [[nodiscard]] static std::optional<ActivityType> fromWire(std::string_view text);
  [[nodiscard]] std::string_view toJson() const;
  [[nodiscard]] std::string toString() const;

 private:
  Value value_;
};

// A member placed in a JSON body is written as its wire value.
void to_json(Json& json, ContactStage value);
void to_json(Json& json, ContactStatus value);
void to_json(Json& json, ContactCategory value);

}  // namespace tessarel
