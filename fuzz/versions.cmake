kdr_fuzzer(fuzz_versions fuzz_versions.cpp kdr_versions)
set_target_properties(fuzz_versions PROPERTIES AUTOMOC OFF)
