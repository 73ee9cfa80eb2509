#!/usr/bin/env bash
# Makes a program's manual page from its own --help, so that the page says what the
# program says and cannot fall behind it. Run by the build (cmake/ManPages.cmake).
#
# Usage: help2roff.sh PROGRAM NAME VERSION SUMMARY LEADING SUBCOMMANDS SEE_ALSO OUTPUT
#   PROGRAM      the program to ask (its --help)
#   NAME         its name in the page, e.g. tarnex-cli
#   SUMMARY      the NAME line's description
#   LEADING      the section for text between the usage and the first heading
#   SUBCOMMANDS  "yes": the "Commands:" list names commands, each asked for its own
#                --help, which follows as a subsection (tarnex-cli COMMAND --help)
#   SEE_ALSO     pages to name, separated by blanks, e.g. "tarnex(1) tarnex-sim(1)"
#   OUTPUT       the page, written whole or not at all
#
# The help's layout is kept (no-fill): a line "Usage: ..." starts the SYNOPSIS, a line
# of its own that ends in ':' ("Options:", "Exit codes (every command):") a section.
set -euo pipefail

program=$1 name=$2 version=$3 summary=$4 leading=$5 subcommands=$6 see_also=$7 output=$8

# Backslashes, hyphens (\- so that options can be copied) and a leading dot or quote,
# which troff would take for a request.
escape() {
  sed -e 's/\\/\\e/g' -e 's/-/\\-/g' -e "s/^[.']/\\\\\\&&/"
}

# The help as page text: a line "Usage: ..." starts the SYNOPSIS (once), a line of its
# own ending in ':' a section (or, in a command's subsection, a bold line), a blank line
# a paragraph; "  TERM  text" lines, with their lines further in, become tagged
# paragraphs; other text is filled.
body() { # $1: "page" or "command"; $2: a description for the leading section (escaped)
  escape | awk -v mode="$1" -v leading="$leading" -v description="${2:-}" '
    BEGIN { synopsis = 0 }
    /^Usage: / && mode == "page" && !synopsis {
      print ".SH SYNOPSIS"; print ".nf"; print; print ".fi"
      print ".SH \"" leading "\""; synopsis = 1
      if (description != "") print description
      next
    }
    /^[A-Z][^ ]*( [^ ]+)*:$/ && length($0) < 40 {
      if (mode == "page") print ".SH \"" toupper(substr($0, 1, length($0) - 1)) "\""
      else { print ".PP"; print "\\fB" $0 "\\fR" }
      next
    }
    /^Usage: / { print ".PP"; print; print ".br"; next }
    /^$/ { print ".PP"; next }
    /^  [^ ]/ {
      line = substr($0, 3)
      split_at = match(line, /   *[^ ]/)
      print ".TP"
      if (split_at > 0) {
        print "\\fB" substr(line, 1, split_at - 1) "\\fR"
        line = substr(line, split_at)
        sub(/^ +/, "", line)
        print line
      } else {
        print "\\fB" line "\\fR"
      }
      next
    }
    /^   / { sub(/^ +/, ""); print; next }
    { print }'
}

help=$("$program" --help)
description=$(printf '%s\n' "$help" | head -n 1)
case $description in
  Usage:*) description= ;;                  # the usage first: no description line
  *) help=$(printf '%s\n' "$help" | tail -n +2)
     description=$(printf '%s\n' "$description" | escape) ;;
esac

{
  printf '.TH "%s" 1 "%s" "tarnex %s" "User Commands"\n' \
    "$(printf '%s' "$name" | tr '[:lower:]' '[:upper:]' | escape)" \
    "$(LC_ALL=C date -u -d "@${SOURCE_DATE_EPOCH:-$(date +%s)}" '+%B %Y')" "$version"
  printf '.SH NAME\n%s \\- %s\n' "$(printf '%s' "$name" | escape)" "$(printf '%s' "$summary" | escape)"
  printf '%s\n' "$help" | body page "$description"
  if [ "$subcommands" = yes ]; then
    printf '.SH "EACH COMMAND"\n'
    # Names of the list under "Commands:", two blanks in; a long usage's summary is on
    # the next line, further in.
    commands=$(printf '%s\n' "$help" | awk '/^Commands:$/ { on = 1; next } on && /^$/ { exit } on && /^  [a-z]/ { print $1 }')
    for command in $commands; do
      printf '.SS "%s %s"\n' "$(printf '%s' "$name" | escape)" "$(printf '%s' "$command" | escape)"
      # Without the exit codes, which every command repeats and the page has once.
      "$program" "$command" --help | awk '/^Exit codes/ { exit } { print }' | body command
    done
  fi
  if [ -n "$see_also" ]; then
    printf '.SH "SEE ALSO"\n'
    set -- $see_also
    while [ $# -gt 0 ]; do
      page=${1%%(*} section=${1#*(}
      printf '.BR %s (%s%s\n' "$(printf '%s' "$page" | escape)" "${section%)}" "$([ $# -gt 1 ] && echo '),' || echo ')')"
      shift
    done
  fi
} > "$output.part"
mv "$output.part" "$output"
