# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the packaging tests: failures, skips and a scratch folder removed at exit.
# A test exits 77 (skipped) when the package it checks has not been built or a tool is missing.
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
skip() {
  echo "skipped: $*" >&2
  exit 77
}
check() { # check DESCRIPTION COMMAND...: the command must succeed
  local description=$1
  shift
  "$@" || fail "$description"
}
finish() {
  if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
  fi
  echo "all checks passed"
}
# The one file of a pattern in dist/, or a skip.
package_file() {
  local matches=("$dist"/$1)
  [ -e "${matches[0]}" ] || skip "no $1 in $dist (run scripts/package.sh)"
  [ ${#matches[@]} -eq 1 ] || skip "several $1 in $dist"
  echo "${matches[0]}"
}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/murmex-package-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
