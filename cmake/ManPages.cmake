# Manual pages made at build time from each program's own --help (packaging/help2roff.sh),
# so that a page says what its program says and cannot fall behind it. Each page is a
# target man_page_<program>; cmake/Packaging.cmake compresses and installs them.
find_program(BASH_PROGRAM bash REQUIRED)
set(TARNEX_MAN_DIR ${PROJECT_BINARY_DIR}/packaging/man)

# tarnex_man_page(TARGET SUMMARY LEADING_SECTION SUBCOMMANDS SEE_ALSO): see help2roff.sh.
function(tarnex_man_page target summary leading subcommands see_also)
  set(page ${TARNEX_MAN_DIR}/${target}.1)
  add_custom_command(OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TARNEX_MAN_DIR}
    # English help whatever the build's locale; the window's answers --help without a display.
    COMMAND ${CMAKE_COMMAND} -E env LANGUAGE= LC_ALL=C.UTF-8 LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen
            ${BASH_PROGRAM} ${PROJECT_SOURCE_DIR}/packaging/help2roff.sh $<TARGET_FILE:${target}> ${target}
            ${PROJECT_VERSION} ${summary} ${leading} ${subcommands} ${see_also} ${page}
    DEPENDS ${target} ${PROJECT_SOURCE_DIR}/packaging/help2roff.sh
    COMMENT "Manual page of ${target} from its --help"
    VERBATIM)
  add_custom_target(man_page_${target} DEPENDS ${page})
endfunction()

tarnex_man_page(tarnex-cli "Tarnex controller configuration tool for scripts and terminals" DESCRIPTION yes
  "tarnex(1) tarnex-sim(1)")
tarnex_man_page(tarnex-sim "emulated Tarnex GSM controller on a pseudo-terminal" DESCRIPTION no
  "tarnex(1) tarnex-cli(1)")
if(TARGET tarnex)
  tarnex_man_page(tarnex "programmer for the Tarnex GSM security controller" OPTIONS no
    "tarnex-cli(1) tarnex-sim(1)")
endif()
