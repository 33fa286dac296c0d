# One INTERFACE target carries the flags every project target shares.
add_library(kdr_flags INTERFACE)
if(MSVC)
  target_compile_options(kdr_flags INTERFACE /W4)
else()
  target_compile_options(kdr_flags INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
    -Wimplicit-fallthrough)
endif()
if(KDR_WERROR)
  target_compile_options(kdr_flags INTERFACE $<IF:$<CXX_COMPILER_ID:MSVC>,/WX,-Werror>)
endif()
if(KDR_SANITIZE)
  set(_san -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_compile_options(kdr_flags INTERFACE ${_san})
  target_link_options(kdr_flags INTERFACE ${_san})
endif()
if(KDR_FUZZ)
  # Coverage for the fuzzers, so every library they link is instrumented too.
  target_compile_options(kdr_flags INTERFACE -fsanitize=fuzzer-no-link)
endif()
if(NOT KDR_STD_ONLY)
  target_compile_definitions(kdr_flags INTERFACE
    QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_CONTEXTLESS_CONNECT
    QT_NO_URL_CAST_FROM_STRING QT_NO_CAST_FROM_BYTEARRAY)
endif()
