# Configures the cycle project and fails unless the configuration was refused with the cycle named.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/src")
file(COPY_FILE "${FIXTURE}" "${WORK}/src/CMakeLists.txt")
execute_process(COMMAND ${CMAKE_COMMAND} -S "${WORK}/src" -B "${WORK}/build" "-DHELPERS=${HELPERS}"
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(result EQUAL 0)
  message(FATAL_ERROR "a project with a dependency cycle configured without complaint:\n${out}${err}")
endif()
string(REGEX REPLACE "[ \n]+" " " err "${err}")
if(NOT err MATCHES "Library dependency cycle: lib_a -> lib_b -> lib_c -> lib_a")
  message(FATAL_ERROR "the configuration failed, but not for the cycle:\n${err}")
endif()
