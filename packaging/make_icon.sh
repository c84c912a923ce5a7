#!/bin/sh
# Makes the game's icon: the SVG from make_icon.py, and a 256-pixel PNG of it for desktops that
# want one (ImageMagick).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
python3 "$here/make_icon.py"
convert -background none "$here/busroute.svg" -resize 256x256 "$here/busroute-256.png"
echo "wrote $here/busroute-256.png"
