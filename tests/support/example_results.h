// The results file of the shipped two-stage batch example (examples/plan80.in),
// written out by hand from the file format: a fixture for the tests that read
// results files.
#pragma once

#include <string>

namespace lotvista::testing {

// Everything up to and including the fixed 0.00 row, without a line end after it.
inline const std::string kPlan80Head =
    "  80, = First Stage Sample Size,,,,\r\n"
    "MAJOR, Nonconformance Reject Number = 1, at ALL Stages.,,,\r\n"
    "   1, = First Stage MINOR Nonconformance Accept Number,,,,\r\n"
    "   4, = First Stage MINOR Nonconformance Reject Number,,,,\r\n"
    "  80, = Second Stage Sample Size,,,,\r\n"
    "   4, = Second Stage MINOR Nonconformance Accept Number,,,,\r\n"
    "   5, = Second Stage MINOR Nonconformance Reject Number,,,,\r\n"
    "  95.0, = Testing Efficiency %,,,,\r\n"
    "         ,%Yield@ ,%Yield@ ,%Yield@ ,%Yield@ ,%Yield@\r\n"
    "In%TOTAL,00%Major,10%Major,25%Major,50%Major,100%Major\r\n"
    "   0.00,100.00,100.00,100.00,100.00,100.00";

inline const std::string kPlan80Rows =
    "\r\n   0.50, 99.87, 96.03, 90.62, 82.45, 68.32"
    "\r\n   1.00, 98.12, 90.56, 80.63, 67.04, 46.60"
    "\r\n   2.50, 69.76, 59.10, 46.47, 31.90, 14.62";

inline const std::string kEndLine = "\r\n -1, ...End of Input Signal...,,,,";

inline const std::string kPlan80Results = kPlan80Head + kPlan80Rows + kEndLine;

}  // namespace lotvista::testing
