#!/usr/bin/env bash
# The packages as a person meets them, run by scripts/test-packages:
#   bash tests/packages/package_cases.sh PACKAGES RELEASE_TREE
# PACKAGES holds what scripts/package writes; RELEASE_TREE (build/release) gives the
# version and the capture to compare with. In order:
#   sums      SHA256SUMS holds for the four files
#   tarball   unpacked in a temporary folder and run with this repository out of reach:
#             no RPATH, stripped; the demo shows and quits (the end-to-end escape case) and
#             reloads its shaders from the folder (reload_keeps_running); the capture
#             writes the build tree's frame, byte for byte; the tools and tovira-live
#             start (--version), and Dear ImGui's notice is in licences/
#   deb       lintian reports no error; its Depends name only what install-deps' run list
#             installs; it installs with apt, its desktop entry validates, each program
#             but the demo starts (--version) and has a manual page, the copyright file
#             carries Dear ImGui's notice, and the entry's command, started in the
#             entry's folder, passes the same two cases; removing
#             it (and purging what is left, if anything) leaves no file it installed and
#             no new file
#   web       the zip, unpacked and served, plays in the browser cases
#   readable  every package, the Windows zip too, holds the readable scene shader
#             (src/shaders/readable/fragment.glsl) byte for byte
#   windows   the zip holds every program and the libraries' notices; its programs run
#             in scripts/test-windows. Installing the .deb needs root (sudo
# otherwise). The last line is "packages: N passed, M failed".
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
packages=$(cd "${1:?the packages folder}" && pwd)
release=$(cd "${2:?the release tree}" && pwd)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$release/CMakeCache.txt")
[ -n "$version" ] || { echo "test-packages: no version in $release/CMakeCache.txt (run scripts/package)" >&2; exit 1; }
tarball=$packages/tovira-$version-linux-x86_64.tar.gz
deb=$packages/tovira_${version}_amd64.deb
web_zip=$packages/tovira-$version-web.zip
windows_zip=$packages/tovira-$version-windows-x64.zip
for file in "$tarball" "$deb" "$web_zip" "$windows_zip" "$packages/SHA256SUMS"; do
  [ -f "$file" ] || { echo "test-packages: $file is missing (run scripts/package)" >&2; exit 1; }
done

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
work=$(mktemp -d "${TMPDIR:-/tmp}/tovira-packages.XXXXXX")
# What dpkg knows of tovira: installed, config-files, not-installed, or nothing.
tovira_state() { dpkg-query -W -f='${db:Status-Status}' tovira 2>/dev/null || true; }
apt_get() { "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -y -qq "$@" >"$work/apt.log" 2>&1; }
ours=0
cleanup() {
  if [ "$ours" = 1 ] && [ -n "$(tovira_state)" ] && [ "$(tovira_state)" != not-installed ]; then apt_get purge tovira || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
# The cases run from a copy, so that they still run where the repository is out of reach.
cp -r tests "$work/tests"

# The programs beside the demo, in every package but the web zip.
tools=(tovira-capture tovira-bench tovira-live)

passed=0 failed=0
# check NAME COMMAND...: COMMAND in a subshell, where fail ends it.
check() {
  local name=$1 status=0
  shift
  ("$@") >"$work/check.log" 2>&1 || status=$?
  if [ "$status" -eq 0 ]; then
    passed=$((passed + 1))
    echo "passed $name"
  else
    failed=$((failed + 1))
    echo "FAILED $name (status $status):"
    sed 's/^/  /' "$work/check.log"
  fi
}
fail() { echo "$*" >&2; exit 1; }

# e2e SCRIPT CASE TOVIRA FOLDER: an end-to-end case of the program TOVIRA started in FOLDER
# (whose src/shaders the reload case copies).
e2e() {
  env TOVIRA="$3" SOURCE_DIR="$4" timeout -k 10 300 bash "$work/tests/e2e/$1" "$2"
}

# out_of_reach COMMAND...: runs COMMAND with an empty folder over the repository, so that
# nothing of the build trees or the sources can be found.
out_of_reach() {
  local userns=()
  [ "$(id -u)" -eq 0 ] || userns=(--map-root-user)
  unshare --mount "${userns[@]}" bash -c 'mount -t tmpfs -o ro,size=4k none "$1" && shift && cd / && exec "$@"' \
    bash "$root" "$@"
}

# --- sums
sums() {
  local listed
  listed=$(awk '{ print $2 }' "$packages/SHA256SUMS" | sed 's/^\*//' | LC_ALL=C sort | tr '\n' ' ')
  [ "$listed" = "$(cd "$packages" && printf '%s\n' "${tarball##*/}" "${deb##*/}" "${web_zip##*/}" "${windows_zip##*/}" |
    LC_ALL=C sort | tr '\n' ' ')" ] || fail "SHA256SUMS lists $listed"
  (cd "$packages" && sha256sum --quiet --strict -c SHA256SUMS)
}
check sums sums

# --- tarball
unpacked=$work/tarball
mkdir "$unpacked"
tar -xzf "$tarball" -C "$unpacked"
app=$unpacked/tovira-$version-linux-x86_64
capture_settings=(--size 48x27 --fps 24 --from 31 --frames 1 --seed 7 --quiet)
"$release/tovira-capture" --png "$work/reference" "${capture_settings[@]}" 2>/dev/null

tarball_programs() {
  local program dynamic
  for program in tovira "${tools[@]}"; do
    dynamic=$(readelf -d "$app/$program") || fail "$program is not an ELF program"
    ! grep -qE "RPATH|RUNPATH" <<<"$dynamic" || fail "$program carries a search path: $(grep -E "RPATH|RUNPATH" <<<"$dynamic")"
    file "$app/$program" | grep -q ", stripped" || fail "$program is not stripped: $(file "$app/$program")"
  done
  [ "$(ls "$app/src/shaders")" = "$(ls src/shaders)" ] || fail "src/shaders holds $(ls "$app/src/shaders")"
  cmp "$app/src/shaders/fragment.glsl" src/shaders/fragment.glsl || fail "fragment.glsl differs from the repository's"
  [ -s "$app/README.txt" ] && [ -s "$app/licences/tovira.txt" ] || fail "no README.txt or licences/tovira.txt"
  grep -q "Omar Cornut" "$app/licences/imgui.txt" || fail "no Dear ImGui notice in licences/imgui.txt"
}
# Each started from the unpacked folder, with nothing of the repository in reach.
tarball_tools_start() {
  local tool
  for tool in "${tools[@]}"; do
    [ "$(out_of_reach "$app/$tool" --version)" = "$tool $version" ] || fail "$tool --version failed"
  done
}
tarball_capture() {
  out_of_reach test ! -e "$root/src" || fail "the repository is still in reach"
  out_of_reach "$app/tovira-capture" --version >"$work/version"
  [ "$(cat "$work/version")" = "tovira-capture $version" ] || fail "--version: $(cat "$work/version")"
  out_of_reach "$app/tovira-capture" --png "$work/captured" "${capture_settings[@]}" || fail "the capture failed"
  cmp "$work/reference/"*.png "$work/captured/"*.png || fail "the unpacked capture's frame differs from the build tree's"
}
check tarball.programs tarball_programs
check tarball.tools_start tarball_tools_start
check tarball.escape out_of_reach env TOVIRA="$app/tovira" SOURCE_DIR="$app" \
  timeout -k 10 300 bash "$work/tests/e2e/startup_cases.sh" escape
check tarball.reload_keeps_running out_of_reach env TOVIRA="$app/tovira" SOURCE_DIR="$app" \
  timeout -k 10 300 bash "$work/tests/e2e/control_cases.sh" reload_keeps_running
check tarball.capture tarball_capture

# --- deb
# lintian leaves a file of its own in TMPDIR.
deb_lintian() {
  TMPDIR=$work lintian --fail-on error "$deb" || fail "lintian reports an error"
}
# Every package it depends on is one that watching the demo installs, or one every
# Debian and Ubuntu system has.
deb_depends() {
  local depends name unlisted=()
  depends=$(dpkg-deb -f "$deb" Depends) || fail "no Depends"
  for name in $(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*)//; s/ //g' | sort -u); do
    case $name in libc6|libgcc-s1|libstdc++6) continue ;; esac
    "$root/scripts/install-deps" --print run | grep -qxF "$name" || unlisted+=("$name")
  done
  [ ${#unlisted[@]} -eq 0 ] || fail "Depends names ${unlisted[*]}, which install-deps' run list lacks (Depends: $depends)"
}
# What the system holds outside the folders that change by themselves.
system_files() {
  find /usr /etc /opt /var/lib -xdev \( -path /var/lib/dpkg -o -path /var/lib/apt -o -path /var/lib/ucf \
    -o -path /var/lib/systemd \) -prune -o -print 2>/dev/null | LC_ALL=C sort
}
deb_install() {
  apt_get install "$deb" || fail "apt-get install failed: $(cat "$work/apt.log")"
  dpkg-query -L tovira | LC_ALL=C sort >"$work/deb-files" || fail "dpkg knows no files of tovira"
  local entry=/usr/share/applications/tovira.desktop
  desktop-file-validate "$entry" || fail "desktop-file-validate $entry"
  [ -f /usr/share/icons/hicolor/scalable/apps/tovira.svg ] || fail "no icon"
  local tool
  for tool in "${tools[@]}"; do
    [ "$("$tool" --version)" = "$tool $version" ] || fail "$tool --version: $("$tool" --version 2>&1)"
    zcat "/usr/share/man/man1/$tool.1.gz" | grep -q "^\.TH ${tool^^} 1" || fail "no manual page of $tool"
  done
  grep -q "Dear ImGui" /usr/share/doc/tovira/copyright || fail "the copyright file lacks Dear ImGui's notice"
}
# The command and folder the desktop entry starts the demo with.
entry_value() { sed -n "s/^$1=//p" /usr/share/applications/tovira.desktop; }
deb_entry_case() {
  local command folder
  command=$(command -v "$(entry_value Exec)") || fail "the entry's Exec, $(entry_value Exec), is not on PATH"
  folder=$(entry_value Path)
  [ "$command" = /usr/bin/tovira ] || fail "the entry starts $command"
  e2e "$1" "$2" "$command" "$folder"
}
deb_remove() {
  apt_get remove tovira || fail "apt-get remove failed: $(cat "$work/apt.log")"
  local left=() path
  while IFS= read -r path; do
    [ -d "$path" ] && ! [ -L "$path" ] && continue
    [ ! -e "$path" ] || left+=("$path")
  done <"$work/deb-files"
  [ ${#left[@]} -eq 0 ] || fail "apt remove left: ${left[*]}"
  # Without configuration files, remove leaves dpkg nothing to purge.
  if [ "$(tovira_state)" = config-files ]; then
    apt_get purge tovira || fail "apt-get purge failed: $(cat "$work/apt.log")"
  fi
  case $(tovira_state) in ""|not-installed) ;; *) fail "dpkg still has tovira as $(tovira_state) after the purge" ;; esac
  system_files >"$work/files-after"
  # A file another package owns came with that package (another install meanwhile).
  local new=() path
  while IFS= read -r path; do
    dpkg-query -S "$path" >/dev/null 2>&1 || new+=("$path")
  done < <(LC_ALL=C comm -13 "$work/files-before" "$work/files-after")
  [ ${#new[@]} -eq 0 ] || fail "files the package left: ${new[*]}"
}
check deb.lintian deb_lintian
check deb.depends deb_depends
case $(tovira_state) in
  ""|not-installed)
    system_files >"$work/files-before"
    ours=1
    check deb.install deb_install
    if [ "$(tovira_state)" = installed ]; then
      check deb.escape deb_entry_case startup_cases.sh escape
      check deb.reload_keeps_running deb_entry_case control_cases.sh reload_keeps_running
      check deb.remove deb_remove
    fi ;;
  *) failed=$((failed + 1)); echo "FAILED deb.install: tovira is on this machine already ($(tovira_state)); purge it first" ;;
esac

# --- web
site=$work/site
mkdir "$site"
unzip -q "$web_zip" -d "$site"
site=$site/tovira-$version-web
for name in loads_first_shot reload_shows_edit escape_ends fixed_frame_matches_capture; do
  check "web.$name" env WEB_DIR="$site" SOURCE_DIR="$site" CAPTURE="$app/tovira-capture" \
    timeout -k 10 240 python3 "$work/tests/web/browser_cases.py" "$name"
done

# --- the readable shader, in all four
readable=src/shaders/readable/fragment.glsl
readable_in_every_package() {
  cmp "$app/$readable" "$readable" || fail "the tarball's $readable differs or is missing"
  dpkg-deb --fsys-tarfile "$deb" | tar -xO "./usr/share/tovira/$readable" | cmp - "$readable" ||
    fail "the .deb's /usr/share/tovira/$readable differs or is missing"
  cmp "$site/$readable" "$readable" || fail "the web zip's $readable differs or is missing"
  unzip -p "$windows_zip" "tovira/$readable" | cmp - "$readable" || fail "the Windows zip's tovira/$readable differs or is missing"
}
check readable readable_in_every_package

# --- windows
windows_contents() {
  local listed name
  listed=$(unzip -Z1 "$windows_zip") || fail "unzip cannot list $windows_zip"
  for name in tovira.exe "${tools[@]/%/.exe}" licences/imgui.txt licences/SDL2.txt licences/tovira.txt; do
    grep -qxF "tovira/$name" <<<"$listed" || fail "the zip lacks tovira/$name"
  done
}
check windows.contents windows_contents

echo "packages: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
