#pragma once

#include <any>
#include <string>
#include <utility>
#include <vector>

namespace tessarel {

// A field value in its in-memory form (text, number, date-time, enumeration member, nested record, list, Json);
// empty for null.
using FieldValue = std::any;
// Field names and values in the record's fixed key order.
using FieldMap = std::vector<std::pair<std::string, FieldValue>>;

}  // namespace tessarel
