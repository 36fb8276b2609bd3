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

}  // namespace tessarel::devbackend
