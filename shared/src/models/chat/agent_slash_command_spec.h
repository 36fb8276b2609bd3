#pragma once

#include <string>
#include <vector>

#include "platform/json/json_reader.h"

namespace tessarel {

// A subcommand or option of a slash command. Immutable value.
struct AgentSlashTokenSpec {
  // Non-text aliases are dropped; "takes_value" is true only for the boolean true.
  [[nodiscard]] static AgentSlashTokenSpec fromJson(const Json& object);

  std::string name;
  std::vector<std::string> aliases;
  std::string description;
  std::string valueHint;
  bool takesValue = false;
};

// A slash command the server declares, for the composer's command menu. Immutable value.
struct AgentSlashCommandSpec {
  // Non-text aliases and non-object subcommands and options are skipped; "hidden" is true only for the boolean true.
  [[nodiscard]] static AgentSlashCommandSpec fromJson(const Json& object);

  std::string name;
  std::vector<std::string> aliases;
  std::string description;
  std::string argumentHint;
  bool hidden = false;
  std::vector<AgentSlashTokenSpec> subcommands;
  std::vector<AgentSlashTokenSpec> options;
};

}  // namespace tessarel
