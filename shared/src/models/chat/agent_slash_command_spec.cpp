#include "shared/src/models/chat/agent_slash_command_spec.h"

#include "shared/src/models/chat/agent_json_coercion.h"

namespace tessarel {

namespace {

std::vector<std::string> aliasesOf(const Json& object) {
  std::vector<std::string> aliases;
  if (const Json* array = readArray(object, "aliases")) {
    for (const Json& alias : *array) {
      if (alias.is_string()) aliases.push_back(alias.get<std::string>());
    }
  }
  return aliases;
}

bool isTrue(const Json& object, std::string_view key) {
  const Json* value = findValue(object, key);
  return value && value->is_boolean() && value->get<bool>();
}

std::vector<AgentSlashTokenSpec> tokensOf(const Json& object, std::string_view key) {
  std::vector<AgentSlashTokenSpec> tokens;
  if (const Json* array = readArray(object, key)) {
    for (const Json& element : *array) {
      if (element.is_object()) tokens.push_back(AgentSlashTokenSpec::fromJson(element));
    }
  }
  return tokens;
}

}  // namespace

AgentSlashTokenSpec AgentSlashTokenSpec::fromJson(const Json& object) {
  AgentSlashTokenSpec token;
  token.name = readTextOr(object, "name");
  token.aliases = aliasesOf(object);
  token.description = readTextOr(object, "description");
  token.valueHint = readTextOr(object, "value_hint");
  token.takesValue = isTrue(object, "takes_value");
  return token;
}

AgentSlashCommandSpec AgentSlashCommandSpec::fromJson(const Json& object) {
  AgentSlashCommandSpec command;
  command.name = readTextOr(object, "name");
  command.aliases = aliasesOf(object);
  command.description = readTextOr(object, "description");
  command.argumentHint = readTextOr(object, "argument_hint");
  command.hidden = isTrue(object, "hidden");
  command.subcommands = tokensOf(object, "subcommands");
  command.options = tokensOf(object, "options");
  (void)readString(object, "scope");
  return command;
}

}  // namespace tessarel
