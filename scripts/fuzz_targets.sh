# Sourced by test.sh and fuzz.sh: every fuzz target (fuzz/<name>_fuzzer.cpp, seeds
# in fuzz/corpus/<name>/) and the executions of its smoke run in the test command.
FUZZ_TARGETS=(line_input run results_reader chart_arguments design_arguments standard_arguments web_calls)
declare -A FUZZ_SMOKE_RUNS=([line_input]=20000 [run]=2000 [results_reader]=5000 [chart_arguments]=20000
  [design_arguments]=20000 [standard_arguments]=20000 [web_calls]=2000)
