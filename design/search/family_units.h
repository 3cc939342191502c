// The fewest units a plan of each family draws, for every search: a first
// sample of 2 or more; of two stages a second of 1 or more (as the dialog
// takes it), or as many as the first with equal stages; three equal samples
// of 2 or more. A lot of fewer units holds no plan of the family.
#pragma once

#include <optional>
#include <string>

namespace lotvista::design {

inline int fewest_family_units(int stages, bool equal_stages) {
  if (stages == 1) return 2;
  if (stages == 2) return equal_stages ? 4 : 3;
  return 6;
}

// Why `units` cannot hold a plan of the family; nothing where they can.
inline std::optional<std::string> too_few_units(long long units, int stages, bool equal_stages) {
  if (units >= fewest_family_units(stages, equal_stages)) return std::nullopt;
  const std::string lot = "a lot of " + std::to_string(units) + " units cannot hold ";
  if (stages == 1) return lot + "a sample of 2 or more";
  if (stages == 2 && !equal_stages) return lot + "a first sample of 2 or more and a second of 1 or more";
  return lot + std::to_string(stages) + " samples of 2 or more";
}

}  // namespace lotvista::design
