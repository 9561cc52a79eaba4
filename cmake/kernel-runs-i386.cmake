# kernel_runs_i386(VAR WITHOUT): VAR is ON where this machine's kernel runs
# 32-bit x86 programs (kernel-runs-i386.sh), OFF where it does not; then
# the configure's log says so once, and WITHOUT: what the build does
# instead.
function(kernel_runs_i386 var without)
  execute_process(COMMAND sh ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/kernel-runs-i386.sh RESULT_VARIABLE status)
  if(status EQUAL 0)
    set(${var} ON PARENT_SCOPE)
    return()
  endif()
  set(${var} OFF PARENT_SCOPE)
  get_property(said GLOBAL PROPERTY KERNEL_RUNS_NO_I386_SAID)
  if(NOT said AND NOT CMAKE_IN_TRY_COMPILE)
    message(STATUS "This kernel runs no 32-bit x86 programs: ${without}")
    set_property(GLOBAL PROPERTY KERNEL_RUNS_NO_I386_SAID TRUE)
  endif()
endfunction()
