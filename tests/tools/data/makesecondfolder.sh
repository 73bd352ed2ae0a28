#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes secondfolder/: one small file per case of a second teacher's folder (phone recordings,
# clip art with text, full-width typing, files no word takes, unsafe drawings). Run by hand;
# the files are checked in. Needs ffmpeg, sox, a C compiler and libopencore-amrnb-dev.
set -euo pipefail
cd "$(dirname "$0")/secondfolder"
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT

# A spoken-like tone of 0.5 s inside 4 s of room noise at -40 dBFS.
sox -n -r 4000 -c 1 -b 16 "$tmp/noise.wav" synth 4 whitenoise vol 0.01
sox -n -r 4000 -c 1 -b 16 "$tmp/tone.wav" synth 0.5 sine 440 vol 0.5 pad 1.5 2
sox -m "$tmp/noise.wav" "$tmp/tone.wav" -b 8 "noisy.wav"
sox -n -r 8000 -c 1 -b 16 "$tmp/short.wav" synth 0.6 sine 330 vol 0.5
ffmpeg -loglevel error -y -i "$tmp/short.wav" -c:a aac -b:a 24k "phone.m4a"
cat > "$tmp/amr.c" <<'C'
#include <opencore-amrnb/interf_enc.h>
#include <math.h>
#include <stdio.h>
int main(void) {
    void* enc = Encoder_Interface_init(0);
    fputs("#!AMR\n", stdout);
    short pcm[160];
    unsigned char out[64];
    for (int f = 0; f < 30; ++f) {  /* 0.6 s at 8 kHz */
        for (int i = 0; i < 160; ++i) pcm[i] = (short)(12000 * sin(2 * M_PI * 330 * (f * 160 + i) / 8000.0));
        int n = Encoder_Interface_Encode(enc, MR122, pcm, out, 0);
        fwrite(out, 1, (size_t)n, stdout);
    }
    Encoder_Interface_exit(enc);
    return 0;
}
C
cc -O2 -o "$tmp/amr" "$tmp/amr.c" -lopencore-amrnb -lm
"$tmp/amr" > "voice memo.amr"
printf "#!AMR\nthis is no recording" > "broken.amr"  # named, not spoken over
# A drawing with text (the packer must have a font database) and one whose viewBox is square.
cat > "sun.svg" <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" width="400" height="260"><rect width="400" height="260" fill="#1e1edc"/><text x="20" y="40" font-size="30" fill="#ffffff">sun</text></svg>
SVG
# A drawing that unpacks to 20 MB.
{ printf '<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><!--'; head -c 20000000 /dev/zero | tr '\0' ' '; printf -- '--></svg>'; } | gzip -9 > "bomb.svgz"
printf 'x' > "IMG_20240915_101512.jpg"
printf 'x' > "watermellon.svg"
# words.csv is written by hand: full-width book and unit digits, full-width letters, a word
# without Chinese.
