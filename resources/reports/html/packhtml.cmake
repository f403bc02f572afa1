# Packs the HTML template archives: each holds its report's Report.xsl, page
# templates, the templates shared by every report (../common/) and (session
# summary) the stylesheet.
# Run with -DSRC=<resources/reports/html> -DDST=<output folder>.

foreach(report session:SessionSummary student:StudentSummary overall:OverallSummary)
  string(REPLACE ":" ";" pair ${report})
  list(GET pair 0 dir)
  list(GET pair 1 name)
  set(stage ${DST}/stage/${dir})
  file(REMOVE_RECURSE ${stage})
  file(COPY ${SRC}/${dir}/ ${SRC}/../common/ DESTINATION ${stage})
  file(GLOB entries RELATIVE ${stage} ${stage}/*)
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${DST}/htmRpt_${name}_xslt.zip --format=zip ${entries}
                  WORKING_DIRECTORY ${stage} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "packing htmRpt_${name}_xslt.zip failed")
  endif()
endforeach()
