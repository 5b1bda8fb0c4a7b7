#!/usr/bin/env bash
# Builds the package, unpacks it into a scratch root and runs Vintrel from the installed tree only:
# the version, a new demo workspace (its templates and help found in share/vintrel), one protocol,
# the program's --help without a display; then lintian and desktop-file-validate.
set -euo pipefail

cd "$(dirname "$0")/.."

deb=$(scripts/package.sh | tail -n 1)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg-deb -I "$deb"
dpkg-deb -c "$deb"
dpkg -x "$deb" "$scratch/root"

# Nothing may lead the installed programs back to the sources or the build folder.
unset VINTREL_DATA_DIR VINTREL_ROOT
export VINTREL_NO_OPEN=1
bin="$scratch/root/usr/bin"
version=$(sed -n 's/^project(Vintrel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

fail() {
    echo "package-test: $*" >&2
    exit 1
}

[[ "$("$bin/vintrel-cli" --version)" == "vintrel-cli $version" ]] || fail "vintrel-cli --version"
ws="$scratch/ws"
"$bin/vintrel-cli" --root "$ws" init --demo
[[ "$(ls "$ws/Template" | wc -l)" == "$(ls "$scratch/root/usr/share/vintrel/Template" | wc -l)" && -n "$(ls "$ws/Template")" ]] || fail "templates not copied"
[[ -f "$ws/HELP/index.htm" ]] || fail "no help pages copied"
cmp -s "$ws/HELP/index.htm" "$scratch/root/usr/share/vintrel/HELP/index.htm" || fail "help page differs"
"$bin/vintrel-cli" --root "$ws" close-comp >/dev/null
protocol=$("$bin/vintrel-cli" --root "$ws" report list-surname | tail -n 1)
[[ -f "$protocol" ]] || fail "no protocol written: $protocol"
head -c 5 "$protocol" | grep -q '{\\rtf' || fail "the protocol is not RTF"
QT_QPA_PLATFORM=offscreen "$bin/vintrel" --help | grep -q -- '--root' || fail "vintrel --help"

desktop-file-validate "$scratch/root/usr/share/applications/vintrel.desktop"
# Errors fail the check; warnings are listed.
lintian --tag-display-limit 0 "$deb" | tee "$scratch/lintian.txt" || true
if grep -q '^E:' "$scratch/lintian.txt"; then
    fail "lintian found errors"
fi
echo "package-test: $deb installs and runs from its own tree"
