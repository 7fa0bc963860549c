#!/bin/sh
# Stands in for brelk: its arguments, one a line.
printf '%s\n' "$@"
