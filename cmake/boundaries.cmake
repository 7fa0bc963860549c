# Which library may include which, for the whole tree. A library's sources
# see its own folder and the folders of the libraries its line names, and
# nothing else of the tree: each library's headers are reached through a
# folder of the build that holds that library's folder alone, so a header
# outside what a line allows is not found and the compile fails. Linking a
# library does not show its headers; only this table does.
#
#   brelk_boundary(LIBRARY FOLDER [SHOWS LIBRARIES...] [SEES LIBRARIES...]
#                  [COMPILED_BY TARGETS...])
#
# SHOWS: what the library's own headers include, so its users see it too.
# SEES: what only its sources include. COMPILED_BY: the targets that compile
# the library's sources, where that is not the library itself.
#
#   brelk_program(TARGET SEES LIBRARIES...)
#
# The same for a program's entry point. Tests and benchmarks see the whole
# tree. A library that is not part of this build is passed over.

function(brelk_boundary library folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "SHOWS;SEES;COMPILED_BY")
  set(view ${CMAKE_BINARY_DIR}/boundaries/${library})
  get_filename_component(parent ${view}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${view}/${folder} SYMBOLIC)
  set_property(GLOBAL APPEND PROPERTY brelk_libraries ${library})
  add_library(${library}_headers INTERFACE)
  target_include_directories(${library}_headers INTERFACE ${view})
  list(TRANSFORM arg_SHOWS APPEND _headers)
  target_link_libraries(${library}_headers INTERFACE ${arg_SHOWS})
  if(NOT TARGET ${library})
    return()
  endif()
  if(NOT arg_COMPILED_BY)
    get_target_property(type ${library} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      set(arg_COMPILED_BY ${library})
    endif()
  endif()
  foreach(target IN LISTS arg_COMPILED_BY)
    brelk_program(${target} SEES ${library} ${arg_SEES})
  endforeach()
endfunction()

function(brelk_program target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SEES")
  if(TARGET ${target})
    list(TRANSFORM arg_SEES APPEND _headers)
    target_link_libraries(${target} PRIVATE ${arg_SEES})
  endif()
endfunction()

# The libraries of the table that a library links, whether for itself or
# for its users.
function(brelk_linked_libraries library result)
  set(linked)
  foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    get_target_property(items ${library} ${property})
    foreach(item IN LISTS items)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
      get_property(known GLOBAL PROPERTY brelk_libraries)
      if(item IN_LIST known)
        list(APPEND linked ${item})
      endif()
    endforeach()
  endforeach()
  set(${result} ${linked} PARENT_SCOPE)
endfunction()

# Fails the configuration where libraries link each other round in a
# circle: one of them has to give up its part of the loop.
function(brelk_refuse_link_cycles_from library path)
  if(library IN_LIST path)
    list(APPEND path ${library})
    list(JOIN path " -> " cycle)
    message(FATAL_ERROR "Libraries link each other in a circle: ${cycle}")
  endif()
  get_property(done GLOBAL PROPERTY brelk_acyclic)
  if(library IN_LIST done OR NOT TARGET ${library})
    return()
  endif()
  list(APPEND path ${library})
  brelk_linked_libraries(${library} linked)
  foreach(next IN LISTS linked)
    brelk_refuse_link_cycles_from(${next} "${path}")
  endforeach()
  set_property(GLOBAL APPEND PROPERTY brelk_acyclic ${library})
endfunction()

function(brelk_refuse_link_cycles)
  get_property(libraries GLOBAL PROPERTY brelk_libraries)
  foreach(library IN LISTS libraries)
    brelk_refuse_link_cycles_from(${library} "")
  endforeach()
endfunction()

brelk_boundary(bitmap_info        bitmap_info)
brelk_boundary(analysis           analysis           SHOWS bitmap_info frame_source)
brelk_boundary(messages           messages           SEES analysis)
brelk_boundary(signals            signals)
brelk_boundary(cli                cli                SHOWS snapshot_file SEES messages)
brelk_boundary(frame_source       source)
brelk_boundary(described_source   source             SHOWS frame_source)
brelk_boundary(platform_bmp       platform/bmp)
brelk_boundary(snapshot_file      snapshot_file      SEES platform_bmp)
brelk_boundary(resources          resources          COMPILED_BY resource_data)
brelk_boundary(capture            capture            SHOWS analysis frame_source messages snapshot_file)
brelk_boundary(ui                 ui                 SHOWS analysis capture frame_source snapshot_file)
brelk_boundary(scan               scan               SHOWS analysis cli frame_source snapshot_file
               SEES messages signals)

brelk_boundary(web                web                SHOWS analysis SEES cli messages snapshot_file)
brelk_boundary(mqtt               mqtt               SEES messages web)
brelk_boundary(watch              watch              SHOWS analysis cli frame_source mqtt web
               SEES messages scan)

brelk_program(brelk      SEES ui cli messages frame_source)
brelk_program(brelk-demo SEES ui cli frame_source described_source)
brelk_program(brelk-scan SEES scan cli messages signals frame_source)
brelk_program(brelk-watch SEES watch scan messages frame_source web)

brelk_refuse_link_cycles()
