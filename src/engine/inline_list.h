// A short list of plain values kept inside its owner up to a few, on the heap only beyond: the
// scene index's walks name one or two lists each, and are made many times a frame.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <type_traits>
#include <vector>

namespace br::engine {

template <class T, std::size_t N>
class InlineList {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    InlineList() = default;
    InlineList(std::initializer_list<T> items) {
        for (const T& t : items) push_back(t);
    }

    void push_back(const T& t) {
        if (size_ < N) {
            inline_[size_] = t;
        } else {
            if (size_ == N) heap_.assign(inline_.begin(), inline_.end());
            heap_.push_back(t);
        }
        ++size_;
    }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* begin() { return size_ > N ? heap_.data() : inline_.data(); }
    T* end() { return begin() + size_; }
    const T* begin() const { return size_ > N ? heap_.data() : inline_.data(); }
    const T* end() const { return begin() + size_; }
    T& operator[](std::size_t i) { return begin()[i]; }
    const T& operator[](std::size_t i) const { return begin()[i]; }

private:
    std::array<T, N> inline_{};
    std::vector<T> heap_;  // every item, once there are more than N
    std::size_t size_ = 0;
};

}  // namespace br::engine
