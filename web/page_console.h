// What the console program does with a plan typed into the page: the plan the
// dialog keeps, with what it said after each answer, and the run of the batch
// file that the page's fields make, with its console text and results file.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "dialog/line_input.h"
#include "records.h"

namespace lotvista::web {

// The dialog's answers in its order: n1, a1, r1, n2, a2, r2, n3, a3, then the
// testing efficiency in percent.
constexpr int FIELD_COUNT = 9;
constexpr int EFFICIENCY_FIELD = 8;
using PlanFields = std::array<std::string, FIELD_COUNT>;

// The most bytes of an answer that the dialog reads as one line: its line limit
// less the line end and the terminator.
constexpr std::size_t VALUE_ROOM = VALUE_LINE_LIMIT - 2;
constexpr std::size_t NAME_ROOM = NAME_LINE_LIMIT - 2;

// A field as one answer line: no line end, no Ctrl-Z, and short enough that the
// dialog reads it whole, one answer (a longer line would give the next answer
// its rest): at most room bytes, not cutting a UTF-8 sequence.
std::string answer_line(const std::string& field, std::size_t room = VALUE_ROOM);

struct PlanEntry {
  SamplingPlan plan;
  std::array<bool, FIELD_COUNT> asked{};     // whether the dialog asks for the field
  std::array<std::string, FIELD_COUNT> said;  // its messages after the answer, as on the console
};

// The dialog run on the fields: those of stages the plan does not reach are not asked.
PlanEntry enter_plan(const PlanFields& fields);

struct ConsoleRun {
  PlanEntry entry;
  std::string batch;        // the batch file the run reads
  std::string console;      // everything the run writes to the console
  std::string file_name;    // the results file as the run names it
  std::string file_bytes;
  int status = 0;
};

// The batch run: the results name, the plan's answers, the efficiency and the
// percentages, ended by -1, in a batch file of the results name (as the README's
// example, plan80.in holding plan80), started with B and ENTER.
ConsoleRun run_console(const std::string& name, const PlanFields& fields, const std::vector<std::string>& percentages);

}  // namespace lotvista::web
