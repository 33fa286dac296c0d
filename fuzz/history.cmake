kdr_fuzzer(fuzz_history fuzz_history.cpp kdr_history)
