#!/usr/bin/env bash
# Fails when a manual page does not render cleanly, or when it and the
# program's --help name different options or exit statuses.
# scripts/check_man_page.sh PAGE PROGRAM
set -euo pipefail
page="$1"
program="$2"

# As lintian renders a page: every warning of man and groff on standard error.
warnings="$(LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)"
if [ -n "$warnings" ]; then
    echo "$page: rendering warns:" >&2
    echo "$warnings" >&2
    exit 1
fi

help="$("$program" --help)"

# The tags of one section's .TP paragraphs, as the reader sees them.
tags() {
    awk -v name="$1" '
        /^\.SH/ { inside = ($0 == ".SH " name); next }
        inside && tagged { print; tagged = 0 }
        inside && /^\.TP/ { tagged = 1 }' "$page" |
        sed -E 's/^\.[BIR]+ //; s/\\-/-/g; s/"//g; s/  +/ /g; s/ +$//'
}

# "--name" or "--name VALUE", one an option.
help_options() {
    grep -oE '^  +--[a-z-]+( [A-Z]+)?( |$)' <<<"$help" | sed -E 's/^ +//; s/ +$//' | sort -u
}
page_options() {
    tags OPTIONS | sort -u
}

# The numbers the help's "Exit status:" paragraph gives a meaning.
help_statuses() {
    sed -n '/^Exit status:/,/^$/p' <<<"$help" | tr '\n' ' ' |
        grep -oE '(^|[ ,:])[0-9]+ (when|for|on|if)' | grep -oE '[0-9]+' | sort -u
}
page_statuses() {
    tags 'EXIT STATUS' | sort -u
}

status=0
compare() {
    local what="$1" from_help="$2" from_page="$3"
    if [ -z "$from_help" ] || [ "$from_help" != "$from_page" ]; then
        echo "$page and $program --help differ in their $what:" >&2
        diff <(echo "$from_help") <(echo "$from_page") >&2 || true
        status=1
    fi
}
compare options "$(help_options)" "$(page_options)"
compare "exit statuses" "$(help_statuses)" "$(page_statuses)"
exit "$status"
