// The console texts of a run, written out from the dialog's documented wording,
// for building the complete expected output of an end-to-end test.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/unit_probabilities.h"
#include "records.h"
#include "tests/support/plans.h"
#include "tests/support/reference_acceptance.h"

namespace lotvista::transcript {

// The template must hold exactly one conversion for a double. A result longer than 127 characters
// is cut, not written past the buffer.
inline std::string printf_text(const char* templ, double value) {
  char text[128];
  std::snprintf(text, sizeof text, templ, value);
  return text;
}
// The overloads are chosen by the type of the value, but the template is not checked against it:
// this one needs a single %s, the next a single %d. Results are cut at 511 characters.
inline std::string with(const char* templ, const std::string& value) {
  char text[512];
  std::snprintf(text, sizeof text, templ, value.c_str());
  return text;
}
inline std::string with(const char* templ, int value) {
  char text[512];
  std::snprintf(text, sizeof text, templ, value);
  return text;
}
inline std::string with(const char* templ, int a, int b) {
  char text[512];
  std::snprintf(text, sizeof text, templ, a, b);
  return text;
}

// Opens both keyboard_head and batch_head, so a change of wording here reaches the expected output
// of either kind of run.
inline std::string banner() {
  return "\n\n*** One, Two, or Three Stage TRINOMIAL Acceptance ***"
         "\n    Sampling in which the Observance of a Single"
         "\n    Major Nonconformance implies Lot Rejection.\n"
         "\n             LotVista.EXE...Version 9402\n"
         "\n         A Quality Assurance Training Tool:"
         "\n  Operating characteristics of trinomial acceptance sampling plans"
         "\n\n      for courses in statistical quality control.\n\n";
}

// Ends at the arrow without a line end, because kKeyboardSelected and kBatchSelected bring theirs
// in front.
inline const std::string kSourceQuestion =
    "\tWill Parameter Settings be Input via K = Keyboard ? ...or"
    "\n\t                                     B = Batch File ?"
    "\n\n\tPress the   K   or   B   key now --> ";
// Starts with a lone CR, which takes a terminal back to the start of the line, so the retry text
// is written over the prompt.
inline const std::string kRetry = "\r\tPress either K  or  B  ...Try Again --> ";
// Must stay above the two constants that follow, which copy it while they are being initialised.
inline const std::string kDefaultsNote = "\n\n\tAt colon Prompts : ...simply press ENTER to get the [default].";
inline const std::string kKeyboardSelected = "\n\n\tKeyboard Input of Parameter Settings Selected..." + kDefaultsNote;
inline const std::string kBatchSelected = "\n\n\tBatch Input of Parameter Settings Selected..." + kDefaultsNote;

// Prompt and reply are joined directly, as the typed answer is not part of the expected text. The
// name is shown as given, so the caller includes the extension.
inline std::string batch_name_question(const std::string& file_name) {
  return "\n\n\tSpecify filename of Batch Input File [lotvista] : " +
         with("\n\tThe Batch Input file is to be: %s\n", file_name);
}
// Needs no line end in front, since batch_name_question closes with one.
inline std::string cannot_read_batch(const std::string& file_name) {
  return with("\tCannot read Batch Input file: %s\n", file_name) +
         "\t...using Keyboard Input from standard Infile, stdin.\n";
}
// The base stands in the brackets without an extension, while the reply shows the full name, as
// with "lotvista" and "lotvista.csv".
inline std::string results_question(const std::string& default_base, const std::string& file_name) {
  return with("\n\n\tSpecify filename to save primary LotVista Output [%s] : ", default_base) +
         with("\n\tThe LotVista primary Output file is to be: %s\n", file_name);
}
inline std::string cannot_write(const std::string& file_name) {
  return with("\tCannot write to Output filename : %s\n", file_name);
}
inline const std::string kUsingDefaultOutfile = "\t...using default Outfile name : lotvista.csv\n";

// Keyboard selected and the results file named by the answer.
inline std::string keyboard_head(const std::string& results_file = "lotvista.csv") {
  // The bracketed default stays "lotvista" whatever name the answer gives.
  return banner() + kSourceQuestion + kKeyboardSelected + results_question("lotvista", results_file);
}
// The base is used twice: "plan" gives the batch file plan.in and the default [plan] of the
// results question. The results file is passed separately because it need not follow from the
// base. The batch question repeats the wording of batch_name_question, so the two must change
// together.
inline std::string batch_head(const std::string& base, const std::string& results_file) {
  return banner() + kSourceQuestion + kBatchSelected +
         with("\n\n\tSpecify filename of Batch Input File [lotvista] : \n\tThe Batch Input file is to be: %s.in\n",
              base) +
         results_question(base, results_file);
}

inline const std::string kN1 = "\n\nEnter First Stage Sample Size: ";
inline const std::string kA1 = "\nEnter First Stage MINOR Nonconformance Accept Number: ";
inline const std::string kR1 = "\nEnter First Stage MINOR Nonconformance Reject Number: ";
inline const std::string kN2 = "\nEnter Second Stage Sample Size: ";
inline const std::string kA2 = "\nEnter Second Stage MINOR Nonconformance Accept Number: ";
inline const std::string kR2 = "\nEnter Second Stage MINOR Nonconformance Reject Number: ";
inline const std::string kN3 = "\nEnter Third Stage Sample Size: ";
inline const std::string kA3 = "\nEnter Third Stage MINOR Nonconformance Accept Number: ";
inline const std::string kEfficiency = "\nSpecify Testing Efficiency (Percentage): ";

// Takes the reject number first, in the order of the sentence, although the dialog asks for the
// accept number first. With 2 and 1 it reads "A Reject Number of 2" and "Accept Number of 1".
inline std::string single_stage_minimum(int r1, int a1) {
  return with("\nA Reject Number of %d is the minimum allowed for\n", r1) +
         with("Single Stage Sampling with Accept Number of %d.\n", a1);
}
inline std::string two_stage_minimum(int r2, int a2) {
  return with("\nA Reject Number of %d is the minimum allowed for\n", r2) +
         with("Two Stage Sampling with Accept Number of %d.\n", a2);
}
inline const std::string kN1Default = "\nFirst Stage Sample Size will be 50, the default.\n";
inline const std::string kEfficiencyDefault = "\nTesting Efficiency will be 100%, the default.\n";
inline const std::string kEfficiencyMinimum = "\nTesting Efficiency will be 10%, the minimum allowed here.\n";
inline const std::string kAcceptCap = "\nAccept Numbers cannot exceed 999.\n";
inline const std::string kThirdStageNotice =
    "\nA Third Stage is required when the Second Stage Accept Number is"
    "\ntwo or more units smaller than the First Stage Reject Number.";

inline std::string summary(const SamplingPlan& p) {
  // Indexed by the number of stages, so the empty entry only fills place 0. The plan must have one
  // to three stages, as a larger number would read past the array.
  static const char* const kHeadings[] = {"", "\n\nSUMMARY: One Stage Sampling...\n",
                                          "\n\nSUMMARY: Two Stage Sampling...\n",
                                          "\n\nSUMMARY: Three Stage Sampling...\n"};
  std::string s = kHeadings[p.stages];
  s += with("\nFirst Stage Sample Size = %d", p.n1);
  s += "\nMAJOR Nonconformance Reject Number = 1 at ALL Stages.";
  s += with("\nFirst Stage MINOR Nonconformance Accept Number = %d", p.a1);
  s += with("\nFirst Stage MINOR Nonconformance Reject Number = %d", p.r1);
  // The stage tests build on one another: a three stage plan passes this one and the next, and so
  // shows the second stage lines before the third.
  if (p.stages >= 2) {
    s += with("\nSecond Stage Sample Size = %d", p.n2);
    s += with("\nSecond Stage MINOR Nonconformance Accept Number = %d", p.a2);
    s += with("\nSecond Stage MINOR Nonconformance Reject Number = %d", p.r2);
  }
  // The last stage has an accept number only, so no reject line follows.
  if (p.stages == 3) {
    s += with("\nThird Stage Sample Size = %d", p.n3);
    s += with("\nFinal MINOR Nonconformance Accept Number = %d", p.a3);
  }
  // The plan holds the efficiency as a fraction: 0.95 is shown as "  95.0%".
  s += printf_text("\nTesting Efficiency = %6.1lf%%", p.efficiency * 100);
  s += "\n\nPress a KEY to start calculations...";
  return s;
}

// The results file's head, with CR LF line ends.
inline std::string file_head(const SamplingPlan& p) {
  // The first line has no CR LF in front, while the later ones bring their own. The head thus ends
  // without a line end, and data_row or kFileEnd supplies it. The labels are also written out in
  // results_file_check.cpp, which refuses a file whose wording differs.
  std::string s = with("%4d, = First Stage Sample Size,,,,", p.n1);
  s += "\r\nMAJOR, Nonconformance Reject Number = 1, at ALL Stages.,,,";
  s += with("\r\n%4d, = First Stage MINOR Nonconformance Accept Number,,,,", p.a1);
  s += with("\r\n%4d, = First Stage MINOR Nonconformance Reject Number,,,,", p.r1);
  if (p.stages >= 2) {
    s += with("\r\n%4d, = Second Stage Sample Size,,,,", p.n2);
    s += with("\r\n%4d, = Second Stage MINOR Nonconformance Accept Number,,,,", p.a2);
    s += with("\r\n%4d, = Second Stage MINOR Nonconformance Reject Number,,,,", p.r2);
  }
  if (p.stages == 3) {
    s += with("\r\n%4d, = Third Stage Sample Size,,,,", p.n3);
    s += with("\r\n%4d, = Final MINOR Nonconformance Accept Number,,,,", p.a3);
  }
  s += printf_text("\r\n%6.1lf, = Testing Efficiency %%,,,,", p.efficiency * 100);
  // Added as plain text and not through a template, so the percent signs stand single here, unlike
  // the doubled one in the efficiency line.
  s += "\r\n         ,%Yield@ ,%Yield@ ,%Yield@ ,%Yield@ ,%Yield@";
  s += "\r\nIn%TOTAL,00%Major,10%Major,25%Major,50%Major,100%Major";
  s += "\r\n   0.00,100.00,100.00,100.00,100.00,100.00";
  return s;
}
// Nothing follows the commas: a closing CR LF would leave an empty last line, which
// results_file_fault refuses.
inline const std::string kFileEnd = "\r\n -1, ...End of Input Signal...,,,,";

// The number counts the steps already finished: new_steps_shown takes a last prompt of 1 as one
// step.
inline std::string step_prompt(int step) {
  return with("\n\nStep Number = %d", step) + "\n\nEnter TOTAL (Major+Minor) Nonconformance Percentage: ";
}
inline const std::string kCap = "\nTotal Nonconformance Percentage has been set to 99%.\n";
inline const std::string kPause = "\n  Press ENTER...";
inline const std::string kReminder = "\n\nTo QUIT, enter a NEGATIVE Total Nonconformance Percentage...";

// The acceptance probability of one share, from the independent long double
// reference, not from the program's engine.
inline double expected_acceptance(const SamplingPlan& plan, double percentage, int share) {
  // The result is a fraction, which step_results and data_row multiply by 100 for printing.
  return static_cast<double>(testing::reference_acceptance(plan, percentage, share));
}

// The four result lines of every share of one step, with the pauses in keyboard
// mode, and the reminder; the yields from the independent reference unless given.
inline std::string step_results(const SamplingPlan& plan, double percentage, bool keyboard,
                                const double* given_acceptance = nullptr) {
  std::string s;
  for (int j = 0; j < SHARE_COUNT; ++j) {
    const ShareSplit split = split_by_share(percentage, j);
    // A given array must hold SHARE_COUNT fractions, not percentages, in the order of the shares.
    // Without one, the reference is asked for each share.
    const double acceptance = given_acceptance ? given_acceptance[j] : expected_acceptance(plan, percentage, j);
    s += printf_text("\n\n For Incoming TOTAL Nonconformance Percentage = %6.2lf,", percentage);
    // This line takes two values, which printf_text cannot pass, so it has a buffer of its own. A
    // share of 0.25 is printed as " 25%".
    char line[128];
    std::snprintf(line, sizeof line, "\n%3.0lf%% Incoming MAJOR Nonconformance Percentage = %6.2lf,",
                  MAJOR_SHARES[j] * 100, split.major);
    s += line;
    s += printf_text("\n and Incoming MINOR Nonconformance Percentage = %6.2lf,", split.minor);
    s += printf_text("\n Expected First-Pass Yield Percentage   = %6.2lf.\n", acceptance * 100);
    // The pause follows the last share as well, so in keyboard mode it stands directly before the
    // reminder.
    if (keyboard) s += kPause;
  }
  return s + kReminder;
}

// Builds the row in the form data_row_fault accepts: a blank, then six fields at least six wide. A
// percentage of 0.5 opens it as "   0.50,".
inline std::string data_row(const SamplingPlan& plan, double percentage) {
  char row[128];
  double y[SHARE_COUNT];
  for (int j = 0; j < SHARE_COUNT; ++j) y[j] = expected_acceptance(plan, percentage, j) * 100;
  // The template has five fixed yield columns, matching the table head in file_head, so
  // SHARE_COUNT must be at least five, and a further share would need a column in both places.
  std::snprintf(row, sizeof row, "\r\n %6.2lf,%6.2lf,%6.2lf,%6.2lf,%6.2lf,%6.2lf", percentage, y[0], y[1], y[2],
                y[3], y[4]);
  return row;
}

using testing::plan_of;

}  // namespace lotvista::transcript
