#pragma once

#include <string>
#include <vector>

#include "platform/json/json_reader.h"

namespace tessarel::devbackend {

// The assessment whose estimate the backend makes up at start, to show a long list: "asm-1006".
inline constexpr const char* kGeneratedLineItemsAssessment = "asm-1006";

// 5,000 line items of the assessment as flat records (each child naming its parent): 50 trade groups, each with three
// area groups of two stage groups (500 groups in all, four levels with the leaves), and 15 priced leaves in every
// stage group; every seventh leaf carries a warning and the leaves carry their trade's tag. The same items each time.
[[nodiscard]] std::vector<Json> generatedLineItems(const std::string& assessmentId);

// The project the backend makes up at start when TESSAREL_DEV_LARGE_PROJECT names a count of issues, to show the hub
// at scale: "prj-large".
inline constexpr const char* kGeneratedProjectId = "prj-large";
inline constexpr const char* kLargeProjectVariable = "TESSAREL_DEV_LARGE_PROJECT";

// The count TESSAREL_DEV_LARGE_PROJECT asks for: 0 when it is unset or not a positive whole number, at most 100,000.
[[nodiscard]] int largeProjectIssueCount();

// The project record and its demo owner's role.
[[nodiscard]] Json generatedProject(const std::string& projectId);
[[nodiscard]] Json generatedProjectOwner(const std::string& projectId);

// `count` issues of the project as flat records: an epic heads every 50 (every other issue after it names it as
// parent, the rest stand at the top), every seventh is a bug, the others tasks; their statuses go round the board's
// columns and each spans one to five days in the ten weeks around today, written as the seed writes dates
// ("@today-3d"), so that the List, Board, Flow and Gantt tabs all fill. The same issues each time.
[[nodiscard]] std::vector<Json> generatedProjectIssues(const std::string& projectId, int count);

}  // namespace tessarel::devbackend
