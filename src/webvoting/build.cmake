# The web-voting SOAP client is generated at build time from our own service
# description (service/webvotingservice.wsdl.in) with Debian's gSOAP tools;
# nothing generated is kept in the source tree. Three clients come out of the
# one description, each in its own C++ namespace:
#   WebVotingServiceVuTest  both bindings collected as one proxy (the live back end)
#   WebVotingServiceProd    the ServiceSoap12 binding towards the second host
#   WebVotingServiceDev     the ServiceSoap12 binding towards a loopback address
# plus the binding of the configuration file (config/webvotingconfig.gsoap)
# and the global SOAP header and fault functions the runtime leaves to the
# program, made once from an empty declaration.
set(WEBVOTING_NAMESPACE "https://www.halvorn.com/webvoting/" CACHE STRING "Namespace URI of the web-voting service")
set(WEBVOTING_ENDPOINT "https://www.halvorn.com/webservice/webvoting.asmx" CACHE STRING "Default endpoint of the web-voting service")
set(WEBVOTING_PROD_ENDPOINT "https://vu.halvorn.com/tallyo_web_voting/webvoting.asmx" CACHE STRING "Endpoint of the second web-voting host")
set(WEBVOTING_DEV_ENDPOINT "http://127.0.0.1/webservice/webvoting.asmx" CACHE STRING "Endpoint of the development web-voting service")

find_program(TALLYO_WSDL2H wsdl2h REQUIRED)
find_program(TALLYO_SOAPCPP2 soapcpp2 REQUIRED)
pkg_check_modules(GSOAPSSLPP REQUIRED IMPORTED_TARGET gsoapssl++)
set(TALLYO_GSOAP_IMPORT "/usr/share/gsoap/import" CACHE PATH "gSOAP's import folder (soap12.h)")

set(webvoting_src ${CMAKE_CURRENT_SOURCE_DIR}/webvoting)
set(webvoting_gen ${CMAKE_CURRENT_BINARY_DIR}/webvoting_generated)
file(MAKE_DIRECTORY ${webvoting_gen})
configure_file(${webvoting_src}/webvotingserviceconstants.h.in ${webvoting_gen}/webvotingserviceconstants.h @ONLY)

set(webvoting_generated_sources "")

# variant: C++ namespace; endpoint; wsdl2h options; proxy file to compile
function(tallyo_webvoting_client variant endpoint proxy)
  set(dir ${webvoting_gen}/${variant})
  file(MAKE_DIRECTORY ${dir})
  set(WEBVOTING_ENDPOINT ${endpoint})
  configure_file(${webvoting_src}/service/webvotingservice.wsdl.in ${dir}/webvotingservice.wsdl @ONLY)
  set(outputs ${dir}/${variant}C.cpp ${dir}/${variant}${proxy}.cpp ${dir}/${variant}${proxy}.h
              ${dir}/${variant}H.h ${dir}/${variant}Stub.h)
  add_custom_command(OUTPUT ${outputs}
    COMMAND ${TALLYO_WSDL2H} -L ${ARGN} -q${variant} -o ${dir}/${variant}.gsoap ${dir}/webvotingservice.wsdl
    COMMAND ${TALLYO_SOAPCPP2} -j -C -x -L -I${TALLYO_GSOAP_IMPORT} -d ${dir} -p ${variant} ${dir}/${variant}.gsoap
    DEPENDS ${dir}/webvotingservice.wsdl
    COMMENT "Generating the ${variant} SOAP client"
    VERBATIM)
  set(webvoting_generated_sources ${webvoting_generated_sources} ${dir}/${variant}C.cpp ${dir}/${variant}${proxy}.cpp PARENT_SCOPE)
  target_include_directories(tallyocore PUBLIC ${dir})
endfunction()

tallyo_webvoting_client(WebVotingServiceVuTest ${WEBVOTING_ENDPOINT} ServiceSoapProxy -nWebVotingServiceVuTest)
tallyo_webvoting_client(WebVotingServiceProd ${WEBVOTING_PROD_ENDPOINT} ServiceSoap12Proxy -NWebVotingServiceProd -nWebVotingServiceProd)
tallyo_webvoting_client(WebVotingServiceDev ${WEBVOTING_DEV_ENDPOINT} ServiceSoap12Proxy -NWebVotingServiceDev -nWebVotingServiceDev)

# The configuration file's binding.
set(webvoting_config_dir ${webvoting_gen}/config)
file(MAKE_DIRECTORY ${webvoting_config_dir})
add_custom_command(OUTPUT ${webvoting_config_dir}/WebVotingConfigC.cpp ${webvoting_config_dir}/WebVotingConfigH.h
                          ${webvoting_config_dir}/WebVotingConfigStub.h
  COMMAND ${TALLYO_SOAPCPP2} -0 -C -x -L -qWebVotingConfig -d ${webvoting_config_dir} -p WebVotingConfig
          ${webvoting_src}/config/webvotingconfig.gsoap
  DEPENDS ${webvoting_src}/config/webvotingconfig.gsoap
  COMMENT "Generating the web-voting configuration file's binding"
  VERBATIM)
list(APPEND webvoting_generated_sources ${webvoting_config_dir}/WebVotingConfigC.cpp)
target_include_directories(tallyocore PUBLIC ${webvoting_config_dir})

# The SOAP header and fault functions of the runtime, once for the program.
set(webvoting_env_dir ${webvoting_gen}/env)
file(MAKE_DIRECTORY ${webvoting_env_dir})
file(WRITE ${webvoting_env_dir}/env.gsoap "")
add_custom_command(OUTPUT ${webvoting_env_dir}/envC.cpp ${webvoting_env_dir}/envH.h ${webvoting_env_dir}/envStub.h
  COMMAND ${TALLYO_SOAPCPP2} -C -x -L -penv -d ${webvoting_env_dir} ${webvoting_env_dir}/env.gsoap
  DEPENDS ${webvoting_env_dir}/env.gsoap
  COMMENT "Generating the global SOAP functions"
  VERBATIM)
list(APPEND webvoting_generated_sources ${webvoting_env_dir}/envC.cpp)
target_include_directories(tallyocore PUBLIC ${webvoting_env_dir} ${webvoting_gen})

# The generated clients define the same file-local tables, so none of them
# joins a unity batch.
set_source_files_properties(${webvoting_generated_sources} PROPERTIES GENERATED ON SKIP_AUTOGEN ON
  SKIP_UNITY_BUILD_INCLUSION ON)
target_sources(tallyocore PRIVATE ${webvoting_generated_sources})
# Every file that includes stdsoap2.h must see the library's own build
# options (WITH_OPENSSL, WITH_GZIP, WITH_DOM, WITH_IPV6), or the context's
# layout differs from the library's.
target_link_libraries(tallyocore PUBLIC PkgConfig::GSOAPSSLPP)
