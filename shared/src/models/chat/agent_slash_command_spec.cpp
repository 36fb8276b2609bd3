/*
 * Decodes the declared slash commands and their nested tokens from JSON. Subcommands and options
 * share one token type and therefore one table, while commands have their own; both fromJson
 * methods hand their table to readFields to fill a default record.
 */
#include "shared/src/models/chat/agent_slash_command_spec.h"

#include "shared/src/models/chat/agent_field_rules.h"

namespace tessarel {

namespace {

// onlyTrue is stricter than coercedFlag: the number 1 and the text "true" both leave "takes_value"
// false.
constexpr auto kTokenFields = recordFields(field("name", &AgentSlashTokenSpec::name, text),
                                           field("aliases", &AgentSlashTokenSpec::aliases, textEntries),
                                           field("description", &AgentSlashTokenSpec::description, text),
                                           field("value_hint", &AgentSlashTokenSpec::valueHint, text),
                                           field("takes_value", &AgentSlashTokenSpec::takesValue, onlyTrue));

// "scope" is checked to be text but has no member, so its value is lost after decoding.
constexpr auto kCommandFields = recordFields(
    field("name", &AgentSlashCommandSpec::name, text), field("aliases", &AgentSlashCommandSpec::aliases, textEntries),
    field("description", &AgentSlashCommandSpec::description, text),
    field("argument_hint", &AgentSlashCommandSpec::argumentHint, text),
    field("hidden", &AgentSlashCommandSpec::hidden, onlyTrue),
    field("subcommands", &AgentSlashCommandSpec::subcommands, objectEntries<AgentSlashTokenSpec>),
    field("options", &AgentSlashCommandSpec::options, objectEntries<AgentSlashTokenSpec>), checked("scope", text));

}  // namespace

AgentSlashTokenSpec AgentSlashTokenSpec::fromJson(const Json& object) {
  AgentSlashTokenSpec token;
  readFields<kTokenFields>(token, object);
  return token;
}

AgentSlashCommandSpec AgentSlashCommandSpec::fromJson(const Json& object) {
  AgentSlashCommandSpec command;
  readFields<kCommandFields>(command, object);
  return command;
}

}  // namespace tessarel
