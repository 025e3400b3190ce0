#!/bin/sh
# The aliasing figures of the README's table, measured from outside the plug-in: for each voice
# at gain 5 and 10, a 3 s sine of 0.35 peak at E4 and at E6 (48 kHz) rendered by pellmora-render
# through "Studio IR", then the energy away from its harmonics over theirs (AliasFigure.h).
#
#   tools/docs/alias_figures.sh BUILD_DIR [QUALITY ...]     (QUALITY: standard, high; both by default)
set -eu
build=${1:?give the build folder}
shift
qualities=${*:-standard high}
render="$build/tools/render/pellmora-render"
figure="$build/tools/render/pellmora-alias-figure"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$figure" --sine 329.63 "$work/E4.wav"
"$figure" --sine 1318.51 "$work/E6.wav"

printf 'voice\tgain\tnote\tquality\talias dB\n'
for voice in Clean Full Hi-Gain; do
    for gain in 5 10; do
        for note in E4 E6; do
            frequency=329.63
            [ "$note" = E6 ] && frequency=1318.51
            for quality in $qualities; do
                "$render" -q --quality "$quality" --cab "Studio IR" --amp "$voice" --gain "$gain" \
                    "$work/$note.wav" "$work/out.wav"
                printf '%s\t%s\t%s\t%s\t%s\n' "$voice" "$gain" "$note" "$quality" "$("$figure" "$work/out.wav" "$frequency")"
            done
        done
    done
done
