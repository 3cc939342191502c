// The fixed texts of the results file, shared by the writer here and by every
// program that reads a results file back. A plan line is "%4d, = LABEL,,,,"
// (the efficiency "%6.1lf, = Testing Efficiency %,,,,"); the console summary shows
// the same labels as "LABEL = %d".
#pragma once

namespace lotvista::results_format {

inline constexpr const char* FIRST_SAMPLE_SIZE = "First Stage Sample Size";
inline constexpr const char* FIRST_ACCEPT = "First Stage MINOR Nonconformance Accept Number";
inline constexpr const char* FIRST_REJECT = "First Stage MINOR Nonconformance Reject Number";
inline constexpr const char* SECOND_SAMPLE_SIZE = "Second Stage Sample Size";
inline constexpr const char* SECOND_ACCEPT = "Second Stage MINOR Nonconformance Accept Number";
inline constexpr const char* SECOND_REJECT = "Second Stage MINOR Nonconformance Reject Number";
inline constexpr const char* THIRD_SAMPLE_SIZE = "Third Stage Sample Size";
inline constexpr const char* FINAL_ACCEPT = "Final MINOR Nonconformance Accept Number";
inline constexpr const char* EFFICIENCY = "Testing Efficiency %";

inline constexpr const char* MAJOR_LINE = "MAJOR, Nonconformance Reject Number = 1, at ALL Stages.,,,";
inline constexpr const char* YIELD_HEAD_LINE = "         ,%Yield@ ,%Yield@ ,%Yield@ ,%Yield@ ,%Yield@";
inline constexpr const char* SHARE_HEAD_LINE = "In%TOTAL,00%Major,10%Major,25%Major,50%Major,100%Major";
inline constexpr const char* START_ROW = "   0.00,100.00,100.00,100.00,100.00,100.00";
inline constexpr const char* END_LINE = " -1, ...End of Input Signal...,,,,";

}  // namespace lotvista::results_format
