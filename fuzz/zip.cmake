kdr_fuzzer(fuzz_zip fuzz_zip.cpp kdr_zip)
set_target_properties(fuzz_zip PROPERTIES AUTOMOC OFF)
