kdr_fuzzer(fuzz_platform fuzz_platform.cpp kdr_platform)
