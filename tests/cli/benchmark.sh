#!/usr/bin/env bash
# Times mondora-cli import (1000 questions of ten choices) and site against
# copying the same bytes with cp; each must take under ten times as long.
# Run with: ctest -L benchmark (make test leaves it out).
set -euo pipefail
cli=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

{
    printf '問題,選択肢1(正解),選択肢2,選択肢3,選択肢4,選択肢5,選択肢6,選択肢7,選択肢8,選択肢9,選択肢10\r\n'
    for q in $(seq 1 1000); do
        printf '"第%d問：日本語の問題文, 引用""あり""",正解%d' "$q" "$q"
        for c in $(seq 2 10); do printf ',選択肢%d-%d' "$q" "$c"; done
        printf '\r\n'
    done
} > "$work/questions.csv"

# The fastest of five runs, in microseconds.
fastest() {
    local best=
    for _ in 1 2 3 4 5; do
        local start end
        start=$(date +%s%N)
        "$@" > /dev/null
        end=$(date +%s%N)
        local took=$(( (end - start) / 1000 ))
        if [ -z "$best" ] || [ "$took" -lt "$best" ]; then best=$took; fi
    done
    echo "$best"
}

check() {
    local name=$1 ours=$2 copy=$3
    echo "$name: ${ours} µs, cp ${copy} µs"
    if [ "$ours" -ge $(( copy * 10 )) ]; then
        echo "$name takes more than ten times as long as cp" >&2
        return 1
    fi
}

import_time=$(fastest "$cli" import "$work/questions.csv" -o "$work/data.js" --overwrite)
copy_time=$(fastest cp "$work/questions.csv" "$work/copy.csv")
check import "$import_time" "$copy_time"

site_time=$(fastest "$cli" site "$work/data.js" "$work/site" --overwrite)
mkdir -p "$work/copies"
copy_time=$(fastest cp -r "$work/site/." "$work/copies/")
check site "$site_time" "$copy_time"
