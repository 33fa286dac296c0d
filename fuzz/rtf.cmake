kdr_fuzzer(fuzz_rtf fuzz_rtf.cpp kdr_richtext)
set_target_properties(fuzz_rtf PROPERTIES AUTOMOC OFF)
