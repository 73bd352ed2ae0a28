#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when one out-of-line symbol of namespace ws is defined in two of the given static
# libraries. Two classes of one name in two libraries share their members' mangled names,
# and a program that links both may then run one class's code on the other's objects.
# Inline functions and templates are weak symbols and do not count.
# Usage: one_definition.sh NM LIBRARY...
nm=$1
shift
for lib in "$@"; do
    "$nm" -C --defined-only "$lib" | awk -v lib="${lib##*/}" '
        $2 ~ /^[TDBR]$/ {
            name = $0
            sub(/^[0-9a-fA-F]+ [TDBR] /, "", name)
            if (name ~ /^(ws::|vtable for ws::|typeinfo for ws::|typeinfo name for ws::)/)
                print lib "\t" name
        }' | sort -u
done | awk -F '\t' '
    { where[$2] = count[$2] ? where[$2] ", " $1 : $1; count[$2]++ }
    END {
        bad = 0
        for (s in count)
            if (count[s] > 1) { print "defined in " where[s] ": " s; bad = 1 }
        exit bad
    }'
