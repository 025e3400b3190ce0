# JUCE 7.0.5 writes the scale points of a choice or switch parameter into dsp.ttl as normalised
# values (0, 0.5, 1 for "Clean", "Full", "Hi-Gain") although the parameter's range, and every
# value a host sends, is plain (0 to 2). A host offering the named choices would then set
# "Hi-Gain" as 1, which is "Full". This rewrites each scale point to its plain value,
# minimum + value * (maximum - minimum), and stops the build if one is not a whole number.
#   awk -f lv2-plain-scale-points.awk dsp.ttl > fixed.ttl

# Every parameter's description starts at the left margin and gives its range before its points.
/^[^ \t]/                    { minimum = ""; maximum = "" }
/^\tlv2:minimum /            { minimum = $2 }
/^\tlv2:maximum /            { maximum = $2 }
/^\t\trdf:value / && maximum != "" {
    plain = minimum + $2 * (maximum - minimum)
    whole = int (plain + 0.5)

    if (plain - whole > 0.001 || whole - plain > 0.001)
    {
        print "scale point " $2 " of a parameter from " minimum " to " maximum " has no whole plain value" > "/dev/stderr"
        exit 1
    }

    sub (/rdf:value [^ ;]+/, "rdf:value " whole)
}
{ print }
