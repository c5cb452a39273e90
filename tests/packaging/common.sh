# What both packaging checks start with: a scratch folder that goes away,
# and a way to fail with a reason.
set -euo pipefail
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
