// The sampling tables of the public attribute-sampling standard, as the build
// makes them from the data files beside this header (code_letters.tsv,
// single.tsv, double.tsv, multiple.tsv; their sources and doubtful cells in
// NOTES.md): the sample size code letters by lot size and inspection level, and
// the single, double and seven-stage multiple plans of every code letter and AQL
// column at normal, tightened and reduced inspection, arrows already resolved.
// Later stages' numbers are cumulative, as the standard prints them.
#pragma once

#include <cstddef>

namespace lotvista::tables {

template <typename Row>
struct Rows {
  const Row* first;
  std::size_t count;
  const Row* begin() const { return first; }
  const Row* end() const { return first + count; }
};

struct CodeLetterRow {
  long long lot_min;
  long long lot_max;  // 0: no upper bound
  const char* s1;
  const char* s2;
  const char* s3;
  const char* s4;
  const char* i;
  const char* ii;
  const char* iii;
};

struct SingleRow {
  const char* severity;  // "normal", "tightened", "reduced"
  const char* code_letter;
  int sample_size;
  const char* aql;  // the column heading as printed: "0.010" ... "1000"
  int ac;
  int re;
  const char* arrow;          // what the cell itself holds: "none", "down", "up"
  const char* source_letter;  // the row whose cell supplied the plan
};

struct DoubleRow {
  const char* severity;
  const char* code_letter;
  const char* aql;
  int n1, ac1, re1;
  int n2, ac2, re2;   // n2 = 0: the cell resolves to the single plan in n1, ac1, re1
  const char* arrow;  // "none", "down", "up" or "single" (an asterisk cell)
  const char* source_letter;
};

struct MultipleRow {
  const char* severity;
  const char* code_letter;
  const char* aql;
  int n;  // each of the seven samples; 0 where the cell resolves to a single or double plan
  int ac1, ac2, ac3, ac4, ac5, ac6, ac7;  // -1: no acceptance at that stage ("#")
  int re1, re2, re3, re4, re5, re6, re7;
  const char* arrow;  // "none", "down", "up", "single" (an asterisk cell) or "double" (a "++" cell)
  const char* source_letter;
  const char* resolves_to;  // "multiple", or "double" / "single": the plan of source_letter in that table
};

Rows<CodeLetterRow> code_letter_rows();
Rows<SingleRow> single_rows();
Rows<DoubleRow> double_rows();
Rows<MultipleRow> multiple_rows();

}  // namespace lotvista::tables
