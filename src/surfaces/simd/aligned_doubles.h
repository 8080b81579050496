#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace surfaces {

// A table of doubles, all zero, starting on a cache line (64 bytes), so that
// no vector load from it straddles two lines.
class AlignedDoubles {
public:
    explicit AlignedDoubles(std::size_t count)
        : storage_(count + kLineDoubles)
    {
        void* data = storage_.data();
        std::size_t space = storage_.size() * sizeof(double);
        data_ = static_cast<double*>(std::align(kLineBytes, count * sizeof(double), data, space));
    }
    // A move keeps the storage, and so the aligned start in it.
    AlignedDoubles(AlignedDoubles&&) = default;
    AlignedDoubles& operator=(AlignedDoubles&&) = default;
    AlignedDoubles(const AlignedDoubles&) = delete;
    AlignedDoubles& operator=(const AlignedDoubles&) = delete;

    double* data() { return data_; }
    const double* data() const { return data_; }

private:
    static constexpr std::size_t kLineBytes = 64;
    static constexpr std::size_t kLineDoubles = kLineBytes / sizeof(double);
    std::vector<double> storage_;
    double* data_;
};

} // namespace surfaces
