# The tests' own code compiled for quick builds: at -Og, GCC's level for code that is built often
# and stepped through, in place of the build type's -O2. What the tests exercise, the libraries of
# the core, the tools and the windows, keeps the build's optimisation; only the test bodies, their
# fixtures and doubles change. GoogleTest's assertions make the test files slow to compile at -O2;
# -Og compiles them in about 70 % of the CPU time, still with the flow-based warnings
# (-Wmaybe-uninitialized and the like) that -Werror holds the tests to.
#
# pelmora_quick_test_code(DIRECTORY): every target defined in DIRECTORY and the folders below it.
function(pelmora_quick_test_code directory)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|OBJECT_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY)$")
      target_compile_options(${target} PRIVATE "$<$<NOT:$<CONFIG:Debug>>:-Og>")
    endif()
  endforeach()
  get_property(folders DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(folder IN LISTS folders)
    pelmora_quick_test_code(${folder})
  endforeach()
endfunction()
