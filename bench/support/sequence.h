#pragma once

// A fixed pseudo-random sequence for the data the benchmarks generate, so that every run measures
// the same rows, documents and points. The seed gives a benchmark a sequence of its own.

#include <cstdint>

namespace bench {

class Sequence {
public:
    explicit Sequence(std::uint64_t seed = 1) : m_state(seed) {}

    /// The next number below `below`.
    std::uint32_t next(std::uint32_t below)
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(m_state >> 33) % below;
    }

private:
    std::uint64_t m_state;
};

} // namespace bench
