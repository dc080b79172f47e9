# Shared by the tools' case scripts: a work folder removed on exit, failing with a
# reason, and the Windows differences.
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tovira-$1.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# Windows ends the lines of standard error with CR LF.
lf_lines() { sed -i 's/\r$//' "$1"; }
# skip_on SYSTEM REASON: a case that cannot hold on SYSTEM (as CMake names it) ends here.
skip_on() { [ "${TOVIRA_SYSTEM:-}" != "$1" ] || { echo "SKIP: $2"; exit 77; }; }
