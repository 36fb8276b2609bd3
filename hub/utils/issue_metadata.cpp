/*
 * Converts issue metadata to a JSON block inside a description and back. Reading locates the block
 * through MetadataBlock, parses the JSON between its two offsets and copies the fields out one by
 * one. Writing collects the present fields in a JSON object and wraps its text in a new block.
 * parse and toJson spell the same keys separately, so a key renamed in one must be renamed in the
 * other or stored values are no longer read.
 */
#include "hub/utils/issue_metadata.h"

#include <exception>
#include <string_view>

#include "hub/utils/metadata_block.h"
#include "shared/src/logging/string_logging_extension.h"

namespace cadix {
namespace {

using tessarel::Json;

// Only an absent value leaves the key out: a present but empty text is written as "", so the two
// stay distinct in the stored JSON.
void putText(Json& object, const char* key, const std::optional<std::string>& value) {
  if (value) object[key] = *value;
}

}  // namespace

AcceptanceCriterion AcceptanceCriterion::fromJson(const Json& object) {
  return AcceptanceCriterion{.text = tessarel::readString(object, "text").value_or(""),
                             .done = tessarel::readBool(object, "done").value_or(false)};
}

Json AcceptanceCriterion::toJson() const { return Json{{"text", text}, {"done", done}}; }

std::string IssueMetadata::stripMeta(const std::optional<std::string>& description) {
  return description ? MetadataBlock::strip(*description) : std::string();
}

IssueMetadata IssueMetadata::parse(const std::optional<std::string>& description) {
  if (!description) return {};
  const std::optional<MetadataBlock> block = MetadataBlock::find(*description);
  if (!block) return {};
  try {
    const Json object =
        tessarel::parseJson(std::string_view(*description).substr(block->jsonStart, block->jsonEnd - block->jsonStart));
    const Json& fields = tessarel::expectObject(object, "issue metadata");
    // Filled step by step and returned only once all reads have succeeded. If "severity" is fine
    // but "epicGoal" holds a number, the read of "epicGoal" throws and the severity already taken
    // is dropped with the rest.
    IssueMetadata metadata;
    metadata.severity = tessarel::readString(fields, "severity");
    metadata.reproSteps =
        tessarel::readStringEntriesOfAnyList(fields, "reproSteps").value_or(std::vector<std::string>{});
    metadata.expectedBehavior = tessarel::readString(fields, "expectedBehavior");
    metadata.actualBehavior = tessarel::readString(fields, "actualBehavior");
    metadata.environment = tessarel::readString(fields, "environment");
    metadata.userStoryAs = tessarel::readString(fields, "userStoryAs");
    metadata.userStoryIWant = tessarel::readString(fields, "userStoryIWant");
    metadata.userStorySoThat = tessarel::readString(fields, "userStorySoThat");
    // A value that is not an array leaves the list empty without an error, unlike a mistyped text
    // field. Inside the array, an object with a mistyped "done" makes fromJson throw, which costs
    // the whole metadata and not just that criterion.
    if (const Json* criteria = tessarel::findValue(fields, "acceptanceCriteria"); criteria && criteria->is_array()) {
      for (const Json& criterion : *criteria) {
        if (criterion.is_object()) metadata.acceptanceCriteria.push_back(AcceptanceCriterion::fromJson(criterion));
      }
    }
    metadata.sprintGoal = tessarel::readString(fields, "sprintGoal");
    metadata.epicGoal = tessarel::readString(fields, "epicGoal");
    metadata.epicColorArgb = tessarel::readInt(fields, "epicColorArgb");
    return metadata;
  } catch (const std::exception& error) {
    tessarel::logWarning(std::string("IssueMetadata.parse failed: ") + error.what());
    return {};
  }
}

Json IssueMetadata::toJson() const {
  Json object = Json::object();
  putText(object, "severity", severity);
  if (!reproSteps.empty()) object["reproSteps"] = reproSteps;
  putText(object, "expectedBehavior", expectedBehavior);
  putText(object, "actualBehavior", actualBehavior);
  putText(object, "environment", environment);
  putText(object, "userStoryAs", userStoryAs);
  putText(object, "userStoryIWant", userStoryIWant);
  putText(object, "userStorySoThat", userStorySoThat);
  if (!acceptanceCriteria.empty()) {
    Json criteria = Json::array();
    for (const AcceptanceCriterion& criterion : acceptanceCriteria) criteria.push_back(criterion.toJson());
    object["acceptanceCriteria"] = std::move(criteria);
  }
  putText(object, "sprintGoal", sprintGoal);
  putText(object, "epicGoal", epicGoal);
  // Tests presence, not value, so a colour of 0 is written too.
  if (epicColorArgb) object["epicColorArgb"] = *epicColorArgb;
  return object;
}

// `visibleText` must already be free of blocks, as stripMeta returns it: parse reads the first
// block, so an older one left in the text would win over the one appended here.
std::string IssueMetadata::embed(const std::string& visibleText) const {
  // Texts typed in the views are UTF-8; a stray invalid byte is replaced rather than failing the save.
  const std::string block = MetadataBlock::around(toJson().dump(-1, ' ', false, Json::error_handler_t::replace));
  return visibleText.empty() ? block : visibleText + "\n" + block;
}

}  // namespace cadix
