#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

#include "VeldrinCore/Model/EncoderMapping.h"

namespace veldrin {

// One layer of a configuration's mappings: a row of `EncoderMapping` values with the
// behaviour of a `std::vector<EncoderMapping>`, whose copies share the row and every entry
// until one of them changes. A copy of a configuration (an undo step, the configuration an
// edit starts from) therefore costs two pointers per layer, and changing one entry costs the
// row of pointers and that one mapping.
//
// Reading through a const layer never copies. Writing through `operator[]` or the non-const
// iterators first gives this layer its own copy of the entries it hands out; a reference got
// that way is valid until the layer is next copied or assigned.
class MappingLayer {
    using Entry = std::shared_ptr<EncoderMapping>;
    using Entries = std::vector<Entry>;

  public:
    template <typename Value, typename Base>
    class Iterator {
      public:
        using iterator_category = std::random_access_iterator_tag;
        using iterator_concept = std::random_access_iterator_tag;
        using value_type = EncoderMapping;
        using difference_type = std::ptrdiff_t;
        using pointer = Value*;
        using reference = Value&;

        Iterator() = default;
        explicit Iterator(Base base) : base_(base) {}

        reference operator*() const { return **base_; }
        pointer operator->() const { return base_->get(); }
        reference operator[](difference_type n) const { return *base_[n]; }
        Iterator& operator++() {
            ++base_;
            return *this;
        }
        Iterator operator++(int) { return Iterator(base_++); }
        Iterator& operator--() {
            --base_;
            return *this;
        }
        Iterator operator--(int) { return Iterator(base_--); }
        Iterator& operator+=(difference_type n) {
            base_ += n;
            return *this;
        }
        Iterator& operator-=(difference_type n) {
            base_ -= n;
            return *this;
        }
        friend Iterator operator+(Iterator i, difference_type n) { return Iterator(i.base_ + n); }
        friend Iterator operator+(difference_type n, Iterator i) { return Iterator(i.base_ + n); }
        friend Iterator operator-(Iterator i, difference_type n) { return Iterator(i.base_ - n); }
        friend difference_type operator-(const Iterator& a, const Iterator& b) {
            return a.base_ - b.base_;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.base_ == b.base_; }
        friend auto operator<=>(const Iterator& a, const Iterator& b) {
            return a.base_ <=> b.base_;
        }

      private:
        Base base_{};
    };
    using iterator = Iterator<EncoderMapping, Entries::const_iterator>;
    using const_iterator = Iterator<const EncoderMapping, Entries::const_iterator>;
    using value_type = EncoderMapping;
    using size_type = std::size_t;

    MappingLayer() = default;
    // Takes the mappings as the layer's entries, in order.
    MappingLayer(std::vector<EncoderMapping> mappings);  // NOLINT: a layer is a list of mappings

    std::size_t size() const { return entries_ ? entries_->size() : 0; }
    bool empty() const { return size() == 0; }

    const EncoderMapping& operator[](std::size_t index) const { return *(*entries_)[index]; }
    // The entry, made this layer's own first.
    EncoderMapping& operator[](std::size_t index);
    // Replaces one entry without copying the one it replaces.
    void set(std::size_t index, EncoderMapping mapping);
    // As for a vector: entries past `count` go, new ones are default mappings.
    void resize(std::size_t count);
    void clear() { entries_.reset(); }

    const_iterator begin() const { return const_iterator(entries().begin()); }
    const_iterator end() const { return const_iterator(entries().end()); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    // Iteration that may write: every entry is made this layer's own first.
    iterator begin();
    iterator end();

    // Whether the entry at `index` is the very one `other` holds there, so that the two are
    // known to be equal without comparing them.
    bool sharesEntry(const MappingLayer& other, std::size_t index) const;

    // The mappings as a plain list.
    std::vector<EncoderMapping> toVector() const {
        return std::vector<EncoderMapping>(begin(), end());
    }
    operator std::vector<EncoderMapping>() const { return toVector(); }  // NOLINT

    // Entry by entry, shared entries without comparing; texts compare as Unicode text.
    friend bool operator==(const MappingLayer& a, const MappingLayer& b);

  private:
    const Entries& entries() const;
    // The row, made this layer's own first.
    Entries& ownEntries();
    EncoderMapping& ownEntry(Entries& entries, std::size_t index);

    std::shared_ptr<Entries> entries_;
};

}  // namespace veldrin
