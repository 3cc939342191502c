// The sums of the two- and three-stage acceptance probabilities over the terms of
// each sample (SampleTerms), in the literal operations' order, so each is the same
// double as accept_two_stage and accept_three_stage. The plan evaluator uses them
// for one plan; a search over many plans uses them with terms kept per sample size.
//
// Counts below 0 or above the first sample, counts that leave the second stage a
// negative allowance, and a second sample of negative size give terms of +0.0 and
// are skipped: adding +0.0 to a non-negative sum changes nothing. Beyond the larger
// of a2 and a3 the last two stages of a three-stage plan accept nothing, so those
// terms are skipped too. The plan's 16-bit count differences must not wrap: accept
// numbers and r2 of at least -1, as the dialog leaves them.
#pragma once

#include "engine/sample_terms.h"
#include "records.h"

namespace lotvista {

// accept_two_stage(second_accept, second.size(), first_accept, first_reject, first.size()).
double two_stage_sum(int second_accept, int first_accept, int first_reject, SampleTerms& first,
                     SampleTerms& second);

// accept_three_stage(plan) with the terms of n1, n2 and n3.
double three_stage_sum(const SamplingPlan& plan, SampleTerms& first, SampleTerms& second, SampleTerms& third);

}  // namespace lotvista
