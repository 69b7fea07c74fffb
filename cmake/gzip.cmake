# cmake -DINPUT=FILE -DOUTPUT=FILE.gz -P gzip.cmake: compresses INPUT into OUTPUT with gzip -9n (best
# compression; neither the file's name nor its time in the header).
execute_process(COMMAND gzip -9n -c ${INPUT} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "gzip -9n ${INPUT} failed: ${result}")
endif()
