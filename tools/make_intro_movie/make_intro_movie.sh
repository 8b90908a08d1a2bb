#!/usr/bin/env bash
# Encodes the title movie: renders it with make_intro_movie and packs it with Debian's ffmpeg (needed
# here only, never by the game, which decodes the movie itself) as an MPEG-1 system stream: MPEG-1
# video 320 x 180 at 30 frames a second with B pictures, and MPEG-1 layer II sound.
#
#   tools/make_intro_movie/make_intro_movie.sh <build folder> <data folder> [<test data folder>]
#
# With a test data folder it also writes the decoder tests' small movie there: the first second of the
# title shrunk to 100 x 50 (a size of no whole macroblocks), video only, and ffmpeg's decoding of its
# first and last picture.
set -euo pipefail
build="$1"
data="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/tools/make_intro_movie/make_intro_movie" "$work"
mkdir -p "$data/video"
ffmpeg -loglevel error -y -f rawvideo -pix_fmt rgb24 -s 320x180 -r 30 -i "$work/intro_frames.rgb" \
    -i "$work/intro_sound.wav" -c:v mpeg1video -b:v 900k -bf 2 -g 15 -c:a mp2 -b:a 128k \
    -fflags +bitexact -flags:v +bitexact -flags:a +bitexact -f mpeg "$data/video/intro.mpg"
if [ $# -ge 3 ]; then
    ffmpeg -loglevel error -y -f rawvideo -pix_fmt rgb24 -s 320x180 -r 30 -i "$work/intro_frames.rgb" \
        -t 1 -vf scale=100:50 -c:v mpeg1video -b:v 200k -bf 2 -g 12 -an \
        -fflags +bitexact -flags:v +bitexact -f mpeg "$3/movie_100x50.mpg"
    # ffmpeg's own pictures 0 and 29 of it (planar 4:2:0, Y then Cb then Cr), the decoder's reference.
    ffmpeg -loglevel error -y -i "$3/movie_100x50.mpg" -vf "select='eq(n\,0)+eq(n\,29)'" -vsync 0 \
        -f rawvideo -pix_fmt yuv420p "$3/movie_100x50_yuv_0_29.raw"
fi
