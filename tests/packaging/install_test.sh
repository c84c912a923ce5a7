#!/bin/sh
# The game as a player installs it: `cmake --install` into a fresh prefix, the installed game run
# headless from another directory with no hint where its content is, then the Debian package built
# and read back. Usage: install_test.sh BUILD_DIR
set -eu
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >/dev/null
for f in bin/busroute share/busroute/content/scenes.json share/applications/busroute.desktop \
         share/icons/hicolor/scalable/apps/busroute.svg share/icons/hicolor/256x256/apps/busroute.png; do
    [ -e "$work/prefix/$f" ] || fail "cmake --install left out $f"
done
[ -z "$(find "$work/prefix/share/busroute/content" -name '*.py')" ] || fail "the content's build scripts were installed"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$work/prefix/share/applications/busroute.desktop"; fi

# Started from elsewhere, as the desktop's menu does; the content is found beside the executable.
cd "$work"
unset BUSROUTE_CONTENT
checked=$(env -u BUSROUTE_CONTENT "$work/prefix/bin/busroute" check)
case "$checked" in
    *"content is fine: $work/prefix/share/busroute/content"*) ;;
    *) fail "the installed game did not check its installed content: $checked" ;;
esac
env -u BUSROUTE_CONTENT HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_STATE_HOME="$work/state" SDL_AUDIODRIVER=dummy \
    "$work/prefix/bin/busroute" --headless --frames 240 >"$work/run.log" 2>&1 || { cat "$work/run.log"; fail "the installed game did not run"; }
[ -e "$work/data/busroute/preferences.sqlite3" ] || fail "the game kept its data elsewhere than \$XDG_DATA_HOME/busroute"
grep -q . "$work/state/busroute/busroute.log" || fail "the game kept no log in \$XDG_STATE_HOME/busroute"
"$work/prefix/bin/busroute" --version | grep -q '^busroute [0-9]' || fail "--version says no version"

# The Debian package: its files under /usr and the libraries it declares.
if command -v cpack >/dev/null && command -v dpkg-deb >/dev/null && command -v dpkg-shlibdeps >/dev/null; then
    (cd "$build" && cpack -G DEB -B "$work/deb" >/dev/null) || fail "cpack could not build the package"
    deb=$(ls "$work"/deb/*.deb)
    files=$(dpkg-deb -c "$deb")
    for f in ./usr/bin/busroute ./usr/share/busroute/content/scenes.json ./usr/share/applications/busroute.desktop \
             ./usr/share/icons/hicolor/256x256/apps/busroute.png; do
        echo "$files" | grep -q " $f\$" || fail "the package lacks $f"
    done
    info=$(dpkg-deb -I "$deb")
    for lib in libsdl2 libsqlite3 libbullet fonts-dejavu-core; do
        echo "$info" | grep '^ Depends:' | grep -q "$lib" || fail "the package does not declare $lib: $info"
    done
fi
echo "installed and packaged"
