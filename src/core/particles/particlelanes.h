#pragma once
// Loops over the operands of a batch (TParticleBatch): particle p's value of an operand
// starts at its pointer + p x its step, the step being 0 for a value shared by every
// particle, the value's size for one computed per particle, and the record stride for a
// member read from the records. The loops are instantiated for the usual widths (1, 2 and
// 4 floats) and steps, so that the compiler sees plain array loops it can vectorise.

#include <cstddef>
#include <type_traits>

namespace particlelanes {

template <unsigned N>
using Fixed = std::integral_constant<unsigned, N>;

// Calls f with the step as a constant when it is 0 or the width N, else as it is.
template <unsigned N, class F>
void WithStep(unsigned step, F&& f) {
    if (step == 0) return f(Fixed<0>{});
    if constexpr (N > 0)
        if (step == N) return f(Fixed<N>{});
    f(step);
}

// Calls f with the width as a constant for 1, 2 and 4 floats, else with Fixed<0> (the
// loop then takes the width n as it is).
template <class F>
void WithWidth(unsigned n, F&& f) {
    switch (n) {
    case 1: return f(Fixed<1>{});
    case 2: return f(Fixed<2>{});
    case 4: return f(Fixed<4>{});
    default: return f(Fixed<0>{});
    }
}

// r[p x n + i] = op(a's component i, b's component i) for every particle p and i < n;
// with scalarB, b's first component for every i. r may be a itself when a is laid out
// per particle (step n).
template <bool scalarB, class Op>
void Zip(float* r, unsigned n, const float* a, unsigned stepA, const float* b, unsigned stepB, unsigned count,
         Op op) {
    WithWidth(n, [&](auto width) {
        constexpr unsigned W = decltype(width)::value;
        const unsigned w = W ? W : n;
        WithStep<W>(stepA, [&](auto sa) {
            WithStep<scalarB ? 1 : W>(stepB, [&](auto sb) {
                for (unsigned p = 0; p < count; ++p)
                    for (unsigned i = 0; i < w; ++i)
                        r[p * w + i] = op(a[size_t(p) * sa + i], b[size_t(p) * sb + (scalarB ? 0 : i)]);
            });
        });
    });
}

// r[p x n + i] = op(a's component i).
template <class Op>
void Map(float* r, unsigned n, const float* a, unsigned stepA, unsigned count, Op op) {
    WithWidth(n, [&](auto width) {
        constexpr unsigned W = decltype(width)::value;
        const unsigned w = W ? W : n;
        const float* aEnd = a + size_t(count ? count - 1 : 0) * stepA + w;
        if (W && stepA != 0 && stepA != W && (aEnd <= r || a >= r + size_t(count) * w)) {
            // A member read from the records, apart from r: gathered into r first, so that
            // op runs over one plain run of floats (several at once) instead of one float
            // at a time between the gaps.
            for (size_t p = 0; p < count; ++p)
                for (unsigned i = 0; i < w; ++i) r[p * w + i] = a[p * stepA + i];
            for (size_t k = 0, end = size_t(count) * w; k < end; ++k) r[k] = op(r[k]);
            return;
        }
        WithStep<W>(stepA, [&](auto sa) {
            for (unsigned p = 0; p < count; ++p)
                for (unsigned i = 0; i < w; ++i) r[p * w + i] = op(a[size_t(p) * sa + i]);
        });
    });
}

}  // namespace particlelanes
