/*
 * Turns complex samples into their spectrum and back, in place. The constructor fills two tables,
 * bit-reversed positions and twiddles, which both directions then only read. Both hand the
 * caller's vector to one shared routine that reorders it, then merges ever longer halves; the
 * inverse conjugates the twiddles and divides by the size afterwards.
 */
#include "ComplexFourierTransform.h"

#include <cassert>
#include <cmath>
#include <utility>

ComplexFourierTransform::ComplexFourierTransform (int sizeToUse)
    : size (sizeToUse), bitReversed ((size_t) sizeToUse), twiddles ((size_t) sizeToUse / 2)
{
    assert (size > 1 && (size & (size - 1)) == 0);

    auto bits = 0;

    while ((1 << bits) < size)
        ++bits;

    for (int n = 0; n < size; ++n)
    {
        auto reversed = 0;

        // With size 8, so 3 bits, n = 3 (011) becomes 6 (110).
        for (int bit = 0; bit < bits; ++bit)
            reversed |= ((n >> bit) & 1) << (bits - 1 - bit);

        bitReversed[(size_t) n] = reversed;
    }

    // Each twiddle from its own angle, not by repeated multiplication, so that no rounding
    // builds up along the table.
    const auto pi = std::acos (-1.0);

    for (size_t k = 0; k < twiddles.size(); ++k)
    {
        const auto angle = -2.0 * pi * (double) k / (double) size;
        twiddles[k] = { std::cos (angle), std::sin (angle) };
    }
}

void ComplexFourierTransform::forward (std::vector<std::complex<double>>& data) const
{
    transform (data, false);
}

void ComplexFourierTransform::inverse (std::vector<std::complex<double>>& data) const
{
    transform (data, true);

    for (auto& x : data)
        x /= (double) size;
}

void ComplexFourierTransform::transform (std::vector<std::complex<double>>& data, bool isInverse) const
{
    assert ((int) data.size() == size);

    // Swapping only from the smaller index exchanges each pair once; a second swap would undo the
    // first.
    for (int n = 0; n < size; ++n)
        if (n < bitReversed[(size_t) n])
            std::swap (data[(size_t) n], data[(size_t) bitReversed[(size_t) n]]);

    for (int half = 1; half < size; half *= 2)
    {
        // One table serves every pass: at size 8, half = 1, 2, 4 gives strides 4, 2, 1, so k *
        // stride stays below size / 2.
        const auto stride = size / (2 * half);

        for (int start = 0; start < size; start += 2 * half)
        {
            for (int k = 0; k < half; ++k)
            {
                const auto& w = twiddles[(size_t) (k * stride)];
                const auto twiddle = isInverse ? std::conj (w) : w;
                auto& even = data[(size_t) (start + k)];
                auto& odd = data[(size_t) (start + k + half)];

                // Written out: std::complex's operator* checks for infinities on every call.
                const std::complex<double> product { odd.real() * twiddle.real() - odd.imag() * twiddle.imag(),
                                                     odd.real() * twiddle.imag() + odd.imag() * twiddle.real() };
                // Written before even, whose old value it still needs.
                odd = even - product;
                even += product;
            }
        }
    }
}
