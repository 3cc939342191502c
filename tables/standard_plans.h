// Looking up the standard's plans: the sample size code letter of a lot at an
// inspection level, and the single or double plan of a code letter and an AQL
// column at a severity of inspection.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lotvista::tables {

enum class Severity { normal, tightened, reduced };
enum class Level { s1, s2, s3, s4, i, ii, iii };

const char* severity_name(Severity severity);  // "normal", ...
const char* level_name(Level level);           // "S1", ..., "I", "II", "III"
std::optional<Level> level_of(const std::string& name);

// The AQL columns as printed: "0.010", "0.015", ..., "650", "1000".
const std::vector<std::string>& aql_columns();
// The column whose value is the percentage, if there is one.
std::optional<std::string> aql_column(double percent);

// The code letter of a lot of `lot` units (2 or more) at the level.
std::string code_letter(long long lot, Level level);

// A plan as the standard gives it; later stages' numbers cumulative.
struct StandardPlan {
  bool is_double = false;  // false for a single plan, also where a double cell refers to one
  int n1 = 0, ac1 = 0, re1 = 0;
  int n2 = 0, ac2 = 0, re2 = 0;
  // A multiple plan: seven samples of n1 each, with these numbers (ac -1: no
  // acceptance at that stage); empty for a single or double plan.
  std::vector<int> ac, re;
  bool is_multiple() const { return !ac.empty(); }
  std::string code_letter;    // the row asked for
  std::string source_letter;  // the row that supplied the plan (an arrow's end)
  std::string arrow;          // what the cell itself holds: "none", "down", "up", "single"
};

// The plan of a letter and an AQL column; nothing for a letter or column the
// tables do not have.
std::optional<StandardPlan> single_plan(Severity severity, const std::string& letter, const std::string& aql);
std::optional<StandardPlan> double_plan(Severity severity, const std::string& letter, const std::string& aql);
// A cell of the multiple tables that resolves to a single or double plan gives
// that plan, as its own table has it, with this cell's arrow and source letter.
std::optional<StandardPlan> multiple_plan(Severity severity, const std::string& letter,
                                          const std::string& aql);

}  // namespace lotvista::tables
