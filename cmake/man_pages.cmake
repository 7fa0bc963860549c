# Manual pages are roff, written by hand. brelk_man_page(PAGE PROGRAM target)
# installs PAGE gzip-compressed into its section, as Debian keeps them, and
# adds a test that it renders without a warning and names the options and
# exit statuses of the target's --help.
function(brelk_man_page page)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "PROGRAM" "")
  if(NOT arg_PROGRAM)
    message(FATAL_ERROR "brelk_man_page(${page}): PROGRAM missing")
  endif()
  get_filename_component(source ${page} ABSOLUTE)
  get_filename_component(name ${page} NAME)
  string(REGEX MATCH "[1-9]$" section ${name})
  set(compressed ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND gzip -9 --no-name --stdout ${source} > ${compressed}
    DEPENDS ${source})
  add_custom_target(man_page_${name} ALL DEPENDS ${compressed})
  install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
  if(BUILD_TESTING)
    add_test(NAME man_page_${name}
      COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/check_man_page.sh ${source} $<TARGET_FILE:${arg_PROGRAM}>)
  endif()
endfunction()
