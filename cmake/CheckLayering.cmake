# Folders depend only downwards:
#   app/  over  editor/, link/ui/, monitor/ui/, serial/ui/, register/ui/, report/  over  register/  over
#   image/, serial/, link/, monitor/
# The plain core includes no Qt header and nothing above it; the site register
# (register/) stands on the core with Qt Core and Qt SQL only (no widgets); a window
# folder includes the core, the register and itself only (the panels, the monitor and
# the register's dialogs do not know each other); the emulator stands on the core alone,
# the command-line tool on the core and the register, and it paints the site report with
# report/.
# Run as: cmake -DSOURCE_DIR=<repository> -P cmake/CheckLayering.cmake

cmake_minimum_required(VERSION 3.25)

set(ui_folders editor link/ui monitor/ui serial/ui register/ui report)
set(core_folders image serial link monitor)

function(folder_of path out)
  foreach(ui IN LISTS ui_folders)
    if(path MATCHES "^${ui}/")
      set(${out} ${ui} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  string(REGEX MATCH "^[^/]+" top "${path}")
  set(${out} ${top} PARENT_SCOPE)
endfunction()

function(layer_of folder out)
  if(folder STREQUAL "app")
    set(${out} app PARENT_SCOPE)
  elseif(folder IN_LIST ui_folders)
    set(${out} ui PARENT_SCOPE)
  elseif(folder IN_LIST core_folders)
    set(${out} core PARENT_SCOPE)
  else()
    set(${out} ${folder} PARENT_SCOPE) # register, sim, cli
  endif()
endfunction()

# Whether a file of `from` (folder) may include a header of `to` (folder).
function(allowed from to out)
  layer_of(${from} from_layer)
  layer_of(${to} to_layer)
  set(ok FALSE)
  if(from STREQUAL to OR to_layer STREQUAL "core")
    set(ok TRUE)
  elseif(from_layer STREQUAL "app" AND to_layer STREQUAL "ui")
    set(ok TRUE)
  elseif(from STREQUAL "cli" AND to STREQUAL "report")
    set(ok TRUE)
  elseif(to STREQUAL "register" AND from_layer MATCHES "^(app|ui|cli)$")
    set(ok TRUE)
  endif()
  if(from STREQUAL "editor" AND to STREQUAL "monitor")
    set(ok FALSE)
  endif()
  set(${out} ${ok} PARENT_SCOPE)
endfunction()

set(violations "")
file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}"
  "${SOURCE_DIR}/app/*" "${SOURCE_DIR}/editor/*" "${SOURCE_DIR}/image/*" "${SOURCE_DIR}/serial/*"
  "${SOURCE_DIR}/link/*" "${SOURCE_DIR}/monitor/*" "${SOURCE_DIR}/sim/*" "${SOURCE_DIR}/cli/*" "${SOURCE_DIR}/report/*"
  "${SOURCE_DIR}/register/*")
list(FILTER sources INCLUDE REGEX "\\.(h|cpp)$")
foreach(source IN LISTS sources)
  folder_of(${source} from)
  layer_of(${from} from_layer)
  file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS includes)
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(header "${CMAKE_MATCH_1}")
      folder_of(${header} to)
      allowed(${from} ${to} ok)
      if(NOT ok)
        list(APPEND violations "${source} includes ${header}")
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*<(Q[A-Za-z]*)")
      # (A later MATCHES clears CMAKE_MATCH_1: keep the name first.)
      set(header "${CMAKE_MATCH_1}")
      # The register speaks to its database through Qt SQL and needs Qt Core's
      # strings and application object for it, nothing more.
      if(from_layer MATCHES "^(app|ui)$")
      elseif(from_layer STREQUAL "register" AND header MATCHES "^(QtCore|QtSql|QSql[A-Za-z]*|QString[A-Za-z]*|QByteArray|QVariant|QCoreApplication|QDateTime|QDir|QFileInfo|QThread)$")
      else()
        list(APPEND violations "${source} includes the Qt header ${header}")
      endif()
    endif()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "A folder includes one above it (app/ over the window folders over the core):\n  ${text}")
endif()
message(STATUS "Folder layering holds (${CMAKE_CURRENT_LIST_FILE})")
