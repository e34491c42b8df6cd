#!/bin/sh
# Names the tests of ctest logs that failed their first attempt and passed on the second
# (ctest --repeat until-pass:2 prints a repeated attempt's result without the "k/N" count):
# scripts/second-attempts.sh LABEL LOG [LABEL LOG ...]. Prints one line per such test and a
# count; prints nothing but the count when there are none.
set -eu
count=0
while [ $# -ge 2 ]; do
    label=$1
    log=$2
    shift 2
    [ -f "$log" ] || continue
    names=$(sed -n -E 's/^ +Test +#[0-9]+: (.*) +Passed +[0-9.]+ sec$/\1/p' "$log" | sed -E 's/ *\.* *$//')
    [ -n "$names" ] || continue
    echo "$names" | while IFS= read -r name; do echo "   $label: $name"; done
    count=$((count + $(echo "$names" | wc -l)))
done
echo "== tests that passed only on their second attempt: $count"
