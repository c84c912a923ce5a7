#!/bin/sh
# The game as a player installs it: `cmake --install` into a fresh prefix, the installed game run
# headless from another directory with no hint where its content is, and in a window (under Xvfb,
# where xvfb-run is installed) with the window module found in the prefix, then the Debian package built,
# read back, and installed and removed by dpkg in a root of its own. Usage: install_test.sh BUILD_DIR
# MODULE_DIR, the window module's folder relative to the prefix (exits 77, a skip, where the Debian
# tools are missing).
set -eu
build=$1
module="$2/busroute-window.so"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >/dev/null
for f in bin/busroute "$module" share/busroute/content/scenes.json share/applications/busroute.desktop \
         share/busroute/content/levels/level01.scene.json share/busroute/content/vehicles/buses.scene.json \
         share/busroute/content/vehicles/showroom/bus0.scene.json \
         share/icons/hicolor/scalable/apps/busroute.svg share/icons/hicolor/256x256/apps/busroute.png; do
    [ -e "$work/prefix/$f" ] || fail "cmake --install left out $f"
done
[ -z "$(find "$work/prefix" -name '*.py')" ] || fail "the content's build scripts or tools were installed"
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
    LD_DEBUG=files "$work/prefix/bin/busroute" --headless --frames 240 >"$work/run.log" 2>&1 || { cat "$work/run.log"; fail "the installed game did not run"; }
# Headless, neither the window module nor a library of the window's is opened.
if grep -E "file=\S*(busroute-window|libSDL2|libepoxy|libimgui|libgio)" "$work/run.log"; then fail "the headless game opened the window's libraries"; fi
[ -e "$work/data/busroute/preferences.sqlite3" ] || fail "the game kept its data elsewhere than \$XDG_DATA_HOME/busroute"
grep -q . "$work/state/busroute/busroute.log" || fail "the game kept no log in \$XDG_STATE_HOME/busroute"
"$work/prefix/bin/busroute" --version | grep -q '^busroute [0-9]' || fail "--version says no version"

# In a window: the installed executable PREFIX/bin/busroute loads the window module installed beside
# it (the dynamic loader's trace names the file it opened) and draws a picture that is not blank.
# In a sanitized build the leak check is off for this run, as for every window run of the suite:
# D-Bus and Mesa's software renderer keep allocations to the end of the process that it reports.
in_window() {
    local prefix="$1" what="$2" status=0
    rm -f "$work/shot.png"
    env -u BUSROUTE_CONTENT HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_STATE_HOME="$work/state" SDL_AUDIODRIVER=dummy \
        ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
        LD_DEBUG=files timeout 280 xvfb-run -a -s '-screen 0 1280x720x24' \
        "$prefix/bin/busroute" --frames 10 --screenshot "$work/shot.png" >"$work/window.log" 2>&1 || status=$?
    [ "$status" -eq 0 ] || { cat "$work/window.log"; fail "$what did not play in a window"; }
    grep -q "screenshot written to $work/shot.png" "$work/window.log" || { cat "$work/window.log"; fail "$what wrote no screenshot"; }
    grep -q "file=$prefix/$module .*dynamically loaded" "$work/window.log" ||
        fail "$what did not load the window module installed with it"
    size=$(convert "$work/shot.png" -format '%wx%h' info:)
    [ "$size" = 1280x720 ] || fail "the screenshot of $what is $size, not 1280x720"
    # The menu's buttons and text: a blank or one-colour picture has a handful of colours at most.
    colours=$(convert "$work/shot.png" -format '%k' info:)
    [ "$colours" -gt 50 ] || fail "the screenshot of $what is blank ($colours colours)"
}
can_show_window=false
if command -v xvfb-run >/dev/null && command -v convert >/dev/null; then
    can_show_window=true
    in_window "$work/prefix" "the installed game"
else
    echo "note: xvfb-run or ImageMagick is missing, so the installed game is not tried in a window"
fi

# The Debian package: its files under /usr and the libraries it declares.
for tool in cpack dpkg-deb dpkg-shlibdeps dpkg; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: the game installs and runs, but $tool is missing, so the Debian package is not built or tried (install dpkg-dev)"
        exit 77
    fi
done
(cd "$build" && cpack -G DEB -B "$work/deb" >/dev/null) || fail "cpack could not build the package"
deb=$(ls "$work"/deb/*.deb)
files=$(dpkg-deb -c "$deb")
for f in ./usr/bin/busroute "./usr/$module" ./usr/share/busroute/content/scenes.json ./usr/share/applications/busroute.desktop \
         ./usr/share/icons/hicolor/256x256/apps/busroute.png ./usr/share/doc/busroute/copyright; do
    echo "$files" | grep -q " $f\$" || fail "the package lacks $f"
done
# Stripped, as Debian's own packages are: no symbol table left in the executable.
dpkg-deb -x "$deb" "$work/unpacked"
if command -v readelf >/dev/null; then
    for f in usr/bin/busroute "usr/$module"; do
        if readelf -S "$work/unpacked/$f" | grep -q '\.symtab'; then fail "the packaged $f is not stripped"; fi
    done
fi
grep -q '^Files: \*' "$work/unpacked/usr/share/doc/busroute/copyright" || fail "the copyright file is not in Debian's format"
info=$(dpkg-deb -I "$deb")
for lib in libsdl2 libsqlite3 libbullet fonts-dejavu-core; do
    echo "$info" | grep '^ Depends:' | grep -q "$lib" || fail "the package does not declare $lib: $info"
done

# Installed and removed with dpkg, into a throw-away root of its own and never the system's: its
# files appear there, and removing it leaves none of them. The root holds no other packages, so
# the declared libraries are let go unchecked (they were read above). dpkg asks for ldconfig and
# start-stop-daemon on the PATH, which for a user other than root often lacks the sbin folders.
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
in_root() { PATH="$PATH:/usr/local/sbin:/usr/sbin:/sbin" dpkg --root="$root" --log=/dev/null "$@"; }
in_root --force-depends --force-not-root -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -i could not install the package"; }
in_root -s busroute | grep -q '^Status: install ok installed' || fail "dpkg does not list the package as installed"
# The package's plain files, one a line, from /.
echo "$files" | awk '$1 ~ /^-/' | sed 's|^.* \./|/|' >"$work/packaged"
[ -s "$work/packaged" ] || fail "the package lists no files"
while IFS= read -r f; do
    [ -f "$root$f" ] || fail "dpkg -i did not install $f"
done <"$work/packaged"
"$root/usr/bin/busroute" --version | grep -q '^busroute [0-9]' || fail "the executable dpkg installed does not run"
if $can_show_window; then in_window "$root/usr" "the game dpkg installed"; fi
in_root --force-depends --force-not-root -r busroute >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -r could not remove the package"; }
if in_root -s busroute 2>/dev/null | grep -q '^Status: install'; then fail "dpkg still lists the package after removing it"; fi
while IFS= read -r f; do
    [ ! -e "$root$f" ] || fail "dpkg -r left $f behind"
done <"$work/packaged"
left=$(find "$root" -path "$root/var/lib/dpkg" -prune -o ! -type d -print)
[ -z "$left" ] || fail "dpkg -r left files behind: $left"
echo "installed, packaged, and the package installed and removed by dpkg"
