# Whole-program optimisation of the game core for the programs that play many matches: the
# simulator, the benchmarks, and Pelmora and Tarvok, whose opponent choice and strength strip run a
# league in the background.
#
# The core's libraries are compiled at -O3 into "fat" objects that hold both machine code and GCC's
# intermediate form. The programs named with pelmora_optimized_program are linked with link-time
# optimisation, which inlines the core's small calls into the match loop across files (the table
# rules, the opponents' choices, the piles, the generator): at -O3 with it a match runs in about
# two thirds of the time it takes at -O2 without. Every other executable, the tests among
# them, links the machine code as it is (-fno-lto), so its link stays as quick as before.
#
# Left out of the Debug configuration (to be stepped through as written), of the sanitizer and fuzz
# builds (instrumented code, clang) and of any compiler but GCC; a build without a build type gets
# it too. The optimising links run one at a time:
# each already uses every core.

include(CheckIPOSupported)

set(PELMORA_LTO_ACTIVE OFF)
if(PELMORA_LTO AND NOT PELMORA_SANITIZE AND NOT PELMORA_FUZZ AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  check_ipo_supported(RESULT pelmora_ipo_supported OUTPUT pelmora_ipo_output LANGUAGES CXX)
  if(pelmora_ipo_supported)
    set(PELMORA_LTO_ACTIVE ON)
    # The pools a user gave (-DCMAKE_JOB_POOLS) stay: CMake reads that variable only while the
    # property is unset.
    get_property(pelmora_pools GLOBAL PROPERTY JOB_POOLS)
    if(NOT pelmora_pools)
      set_property(GLOBAL PROPERTY JOB_POOLS ${CMAKE_JOB_POOLS})
    endif()
    set_property(GLOBAL APPEND PROPERTY JOB_POOLS pelmora_lto_link=1)
    # Every executable not named with pelmora_optimized_program links the machine code as it is.
    # (-fno-lto anywhere on a link line turns link-time optimisation off for the whole link.)
    add_link_options("$<$<NOT:$<BOOL:$<TARGET_PROPERTY:PELMORA_OPTIMIZED>>>:-fno-lto>")
  else()
    message(STATUS "Link-time optimisation is not available: ${pelmora_ipo_output}")
  endif()
endif()

# pelmora_optimized_library(TARGET...): the core library TARGET compiled at -O3, with the
# intermediate form beside its machine code.
function(pelmora_optimized_library)
  if(NOT PELMORA_LTO_ACTIVE)
    return()
  endif()
  foreach(target IN LISTS ARGN)
    target_compile_options(${target} PRIVATE "$<$<NOT:$<CONFIG:Debug>>:-O3;-flto=auto;-ffat-lto-objects>")
  endforeach()
endfunction()

# pelmora_optimized_program(TARGET...): TARGET linked with link-time optimisation at -O3. The
# optimiser runs again at the link, where GCC knows only the warning options given there: the same
# warnings, and -Werror when the build asks for it.
function(pelmora_optimized_program)
  if(NOT PELMORA_LTO_ACTIVE)
    return()
  endif()
  foreach(target IN LISTS ARGN)
    set_target_properties(${target} PROPERTIES PELMORA_OPTIMIZED ON JOB_POOL_LINK pelmora_lto_link)
    target_link_options(${target} PRIVATE
      "$<$<NOT:$<CONFIG:Debug>>:-O3;-flto=auto;${PELMORA_WARNINGS};$<$<BOOL:${PELMORA_WERROR}>:-Werror>>")
  endforeach()
endfunction()
