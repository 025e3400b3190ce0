#pragma once

#include <complex>
#include <vector>

/** An in-place radix-2 transform in double precision, written out here rather than taken from
    an FFT library so that every build and every machine rounds it the same way: a cabinet design
    renders the same samples on Linux and Windows. Not for the audio thread (the constructor
    allocates its tables). */
class ComplexFourierTransform final
{
public:
    /** size: a power of two. */
    explicit ComplexFourierTransform (int size);

    /** X[k] = sum x[n] e^(-2 pi i k n / N). */
    void forward (std::vector<std::complex<double>>& data) const;

    /** x[n] = (1/N) sum X[k] e^(+2 pi i k n / N). */
    void inverse (std::vector<std::complex<double>>& data) const;

    int getSize() const noexcept { return size; }

private:
    void transform (std::vector<std::complex<double>>& data, bool isInverse) const;

    int size;
    std::vector<int> bitReversed;
    std::vector<std::complex<double>> twiddles;   // e^(-2 pi i k / N) for k < N/2
};
