# Fails when a file of one layer includes a file of a layer above it.
#   cmake -DSOURCE_DIR=<src> -DLAYER=griddata -DABOVE=grid,window -P layer_includes.cmake
# SOURCE_DIR is the folder the layers are included from ("grid/gridwidget.h");
# LAYER is the folder checked, ABOVE the folders it must not reach, split by
# commas. Each include is resolved as the compiler resolves it, beside the
# including file first and then from SOURCE_DIR, so "../window/x.h" is caught
# as well.
foreach(var SOURCE_DIR LAYER ABOVE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "layer_includes: ${var} is not set")
  endif()
endforeach()

file(REAL_PATH "${SOURCE_DIR}" top)
set(forbidden "")
set(ABOVE_SHOWN "${ABOVE}")
string(REPLACE "," ";" ABOVE "${ABOVE}")
foreach(folder ${ABOVE})
  list(APPEND forbidden "${top}/${folder}/")
endforeach()

file(GLOB_RECURSE files "${top}/${LAYER}/*.h" "${top}/${LAYER}/*.cpp")
if(NOT files)
  message(FATAL_ERROR "layer_includes: no files in ${top}/${LAYER}")
endif()

set(faults 0)
foreach(file ${files})
  file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  get_filename_component(here "${file}" DIRECTORY)
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">].*" "\\1" name "${line}")
    foreach(candidate "${here}/${name}" "${top}/${name}")
      if(EXISTS "${candidate}")
        file(REAL_PATH "${candidate}" resolved)
        foreach(prefix ${forbidden})
          string(FIND "${resolved}" "${prefix}" at)
          if(at EQUAL 0)
            file(RELATIVE_PATH shown "${top}" "${file}")
            message(SEND_ERROR "${shown} includes ${name}, which is above ${LAYER}/")
            math(EXPR faults "${faults} + 1")
          endif()
        endforeach()
        break()
      endif()
    endforeach()
  endforeach()
endforeach()
list(LENGTH files checked)
if(faults EQUAL 0)
  message(STATUS "layer_includes: ${checked} files of ${LAYER}/ include nothing of ${ABOVE_SHOWN}")
endif()
