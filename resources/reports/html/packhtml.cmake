# Packs the HTML template archives: each holds its report's Report.xsl, page
# templates and (session summary) the stylesheet.
# Run with -DSRC=<resources/reports/html> -DDST=<output folder>.

foreach(report session:SessionSummary student:StudentSummary overall:OverallSummary)
  string(REPLACE ":" ";" pair ${report})
  list(GET pair 0 dir)
  list(GET pair 1 name)
  file(GLOB entries RELATIVE ${SRC}/${dir} ${SRC}/${dir}/*)
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${DST}/htmRpt_${name}_xslt.zip --format=zip ${entries}
                  WORKING_DIRECTORY ${SRC}/${dir} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "packing htmRpt_${name}_xslt.zip failed")
  endif()
endforeach()
