#pragma once

#include <optional>
#include <string>

#include "shared/src/models/skeleton_model.h"

namespace tessarel {

// One priced line of a contractor quote: for a scope line item, or added freely by the contractor. The three
// amounts are carried as received; no total is computed.
class QuoteLine : public SkeletonModel {
 public:
  QuoteLine() : SkeletonModel(std::string()) {}

  // Id from "uid", else "id"; source from "sourceLineItemUID", else "sourceLineItemId"; an absent "isAdHoc"
  // is true exactly when the source is empty. A mistyped value throws JsonTypeError.
  [[nodiscard]] static QuoteLine fromJson(const Json& object);
  // "id", "sourceLineItemId" and "isAdHoc" always, the rest when set.
  [[nodiscard]] Json toJson() const;
  [[nodiscard]] FieldMap toMap() const override;

  std::string sourceLineItemId;  // the scope line item priced, "" for none
  std::optional<double> unitPrice;
  std::optional<double> quantity;
  std::optional<double> totalPrice;
  std::optional<std::string> notes;
  std::optional<std::string> name;
  std::optional<std::string> description;
  std::optional<std::string> unit;
  bool isAdHoc = true;  // added outside the requested scope
};

}  // namespace tessarel
