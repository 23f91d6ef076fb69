# Runs a command line tool and checks its exit status and what it writes on standard error:
#   cmake -DTOOL=... -DARGUMENT=... -DSTATUS=2 -DERROR_MATCHES=regex -P check-exit.cmake
# A crash (a signal instead of an exit status) fails the check like a wrong status.
execute_process(COMMAND ${TOOL} ${ARGUMENT} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE error)
if(NOT status STREQUAL STATUS)
    message(FATAL_ERROR "exit status ${status}, expected ${STATUS}\nstandard error: ${error}")
endif()
if(DEFINED ERROR_MATCHES AND NOT error MATCHES "${ERROR_MATCHES}")
    message(FATAL_ERROR "standard error does not match \"${ERROR_MATCHES}\": ${error}")
endif()
