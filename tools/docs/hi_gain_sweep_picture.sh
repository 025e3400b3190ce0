#!/bin/sh
# docs/hi-gain-sweep-both-qualities.png: an 8 s sine of -9 dBFS sweeping exponentially from
# 110 Hz to 6 kHz through Hi-Gain at gain 10, cabinet "Studio IR", rendered by pellmora-render in
# Standard and then in high quality, half a second apart, drawn with SoX's spectrogram (Debian
# sox). Aliases are the lines that fall while the note rises, and the haze between harmonics.
#
#   tools/docs/hi_gain_sweep_picture.sh BUILD_DIR [OUTPUT.png]
set -eu
build=${1:?give the build folder}
output=${2:-docs/hi-gain-sweep-both-qualities.png}
render="$build/tools/render/pellmora-render"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

sox -n -r 48000 -c 1 -b 32 -e floating-point "$work/sweep.wav" synth 8 sine 110/6000 gain -9
sox -n -r 48000 -c 1 -b 32 -e floating-point "$work/gap.wav" trim 0 0.5

for quality in standard high; do
    "$render" -q --quality "$quality" --amp Hi-Gain --gain 10 --cab "Studio IR" "$work/sweep.wav" "$work/$quality.wav"
done

# JUCE writes float WAV without the extended format chunk SoX expects: -V1 keeps that quiet.
sox -V1 "$work/standard.wav" "$work/gap.wav" "$work/high.wav" "$work/both.wav"
sox -V1 "$work/both.wav" -n spectrogram -x 1000 -y 401 -z 90 \
    -t "PELLMORA Hi-Gain, gain 10: sine sweep 110 Hz - 6 kHz, Standard (left) then high quality (right)" \
    -c "48 kHz, cabinet Studio IR" -o "$output"
