# Turns the standard's sampling tables (tab-separated, one header line) into a C++
# source of constant arrays: cmake -DIN=<folder> -DOUT=<file.cpp> -P embed_tables.cmake
# An empty field becomes 0 (no upper lot bound, no second sample).
cmake_minimum_required(VERSION 3.16)

function(rows_of file out)
  file(STRINGS "${IN}/${file}" lines)
  list(REMOVE_AT lines 0)  # the header
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# A field as C++: a quoted string for text, the number itself, or 0 for nothing.
function(cell value kind out)
  if(kind STREQUAL "text")
    set(${out} "\"${value}\"" PARENT_SCOPE)
  elseif(value STREQUAL "")
    set(${out} "0" PARENT_SCOPE)
  else()
    set(${out} "${value}" PARENT_SCOPE)
  endif()
endfunction()

function(table file type kinds out)
  rows_of(${file} rows)
  set(text "const ${type} ${out}[] = {\n")
  foreach(row IN LISTS rows)
    string(REPLACE "\t" ";" fields "${row}")
    set(cells "")
    set(k 0)
    foreach(kind IN LISTS kinds)
      list(GET fields ${k} value)
      cell("${value}" ${kind} c)
      list(APPEND cells "${c}")
      math(EXPR k "${k} + 1")
    endforeach()
    string(REPLACE ";" ", " joined "${cells}")
    string(APPEND text "    {${joined}},\n")
  endforeach()
  string(APPEND text "};\n")
  set(${out}_text "${text}" PARENT_SCOPE)
endfunction()

table(code_letters.tsv CodeLetterRow "number;number;text;text;text;text;text;text;text" kCodeLetters)
table(single.tsv SingleRow "text;text;number;text;number;number;text;text" kSingle)
table(double.tsv DoubleRow "text;text;text;number;number;number;number;number;number;text;text" kDouble)
table(multiple.tsv MultipleRow
  "text;text;text;number;number;number;number;number;number;number;number;number;number;number;number;number;number;number;text;text;text"
  kMultiple)

file(WRITE "${OUT}.new" "// Made by tables/embed_tables.cmake from tables/*.tsv: do not edit.
#include \"tables/standard_tables.h\"

namespace lotvista::tables {
namespace {

${kCodeLetters_text}
${kSingle_text}
${kDouble_text}
${kMultiple_text}
}  // namespace

Rows<CodeLetterRow> code_letter_rows() { return {kCodeLetters, sizeof kCodeLetters / sizeof *kCodeLetters}; }
Rows<SingleRow> single_rows() { return {kSingle, sizeof kSingle / sizeof *kSingle}; }
Rows<DoubleRow> double_rows() { return {kDouble, sizeof kDouble / sizeof *kDouble}; }
Rows<MultipleRow> multiple_rows() { return {kMultiple, sizeof kMultiple / sizeof *kMultiple}; }

}  // namespace lotvista::tables
")
file(RENAME "${OUT}.new" "${OUT}")
