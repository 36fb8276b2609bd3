/*
 * Pins how trigger states are read from text, which of them allow changes, and what delay units
 * report. Reading ignores case and outer blanks, but a failure quotes the text as it came.
 */
#include "shared/src/triggers/models/agent_trigger_state.h"

#include <gtest/gtest.h>

#include "platform/json/format_error.h"
#include "shared/src/triggers/models/agent_trigger_delay_unit.h"

namespace tessarel {
namespace {

TEST(AgentTriggerStateTest, StatesReadTrimmedInAnyCase) {
  const struct {
    const char* text;
    AgentTriggerState state;
    // True for active, paused, blocked and error; false for firing, disabled and complete.
    // BoardTrigger::canEdit gives matching answers for blocked and firing.
    bool isMutable;
  } cases[] = {
      {"ACTIVE", AgentTriggerState::active, true},      {" paused ", AgentTriggerState::paused, true},
      {"Firing", AgentTriggerState::firing, false},     {"blocked", AgentTriggerState::blocked, true},
      {"ERROR", AgentTriggerState::error, true},        {"disabled", AgentTriggerState::disabled, false},
      {"complete", AgentTriggerState::complete, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const AgentTriggerState state = AgentTriggerState::fromJson(c.text);
    EXPECT_EQ(state, c.state);
    EXPECT_EQ(state.isMutable(), c.isMutable);
  }
  // The label differs from the enumerator's name here, so neither can be derived from the other.
  EXPECT_EQ(AgentTriggerState(AgentTriggerState::disabled).label(), "Cancelled");
  EXPECT_EQ(AgentTriggerState(AgentTriggerState::firing).toString(), "AgentTriggerState.firing");
}

TEST(AgentTriggerStateTest, AnUnknownOrMissingStateIsAFormatErrorNamingTheText) {
  const struct {
    // Optional, so that a missing text can be told from an empty one: the first ends the message
    // with "null", the second with nothing after the colon and blank.
    std::optional<std::string_view> text;
    const char* message;
  } cases[] = {
      {"ACTIVATED", "Unknown agent trigger state: ACTIVATED"},
      {" done ", "Unknown agent trigger state:  done "},
      {"", "Unknown agent trigger state: "},
      {std::nullopt, "Unknown agent trigger state: null"},
  };
  for (const auto& c : cases) {
    try {
      (void)AgentTriggerState::fromJson(c.text);
      // Without this line a text that reads without throwing would pass its row unnoticed.
      ADD_FAILURE() << "read " << c.message;
    } catch (const FormatError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

TEST(AgentTriggerStateTest, DelayUnitsCarryTheirWireValueAndLength) {
  EXPECT_EQ(AgentTriggerDelayUnit(AgentTriggerDelayUnit::minutes).unit(), "minutes");
  EXPECT_EQ(AgentTriggerDelayUnit(AgentTriggerDelayUnit::hours).duration(), std::chrono::seconds(3600));
  EXPECT_EQ(AgentTriggerDelayUnit(AgentTriggerDelayUnit::seconds).label(), "Seconds");
}

}  // namespace
}  // namespace tessarel
