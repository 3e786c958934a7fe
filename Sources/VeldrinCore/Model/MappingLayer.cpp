#include "VeldrinCore/Model/MappingLayer.h"

namespace veldrin {

MappingLayer::MappingLayer(std::vector<EncoderMapping> mappings)
    : entries_(std::make_shared<Entries>()) {
    entries_->reserve(mappings.size());
    for (auto& mapping : mappings) {
        entries_->push_back(std::make_shared<EncoderMapping>(std::move(mapping)));
    }
}

const MappingLayer::Entries& MappingLayer::entries() const {
    static const Entries none;
    return entries_ ? *entries_ : none;
}

MappingLayer::Entries& MappingLayer::ownEntries() {
    if (!entries_) {
        entries_ = std::make_shared<Entries>();
    } else if (entries_.use_count() > 1) {
        entries_ = std::make_shared<Entries>(*entries_);
    }
    return *entries_;
}

EncoderMapping& MappingLayer::ownEntry(Entries& entries, std::size_t index) {
    Entry& entry = entries[index];
    if (entry.use_count() > 1) entry = std::make_shared<EncoderMapping>(*entry);
    return *entry;
}

EncoderMapping& MappingLayer::operator[](std::size_t index) {
    return ownEntry(ownEntries(), index);
}

void MappingLayer::set(std::size_t index, EncoderMapping mapping) {
    ownEntries()[index] = std::make_shared<EncoderMapping>(std::move(mapping));
}

void MappingLayer::resize(std::size_t count) {
    Entries& entries = ownEntries();
    const std::size_t before = entries.size();
    entries.resize(count);
    for (std::size_t i = before; i < count; ++i) entries[i] = std::make_shared<EncoderMapping>();
}

MappingLayer::iterator MappingLayer::begin() {
    Entries& entries = ownEntries();
    for (std::size_t i = 0; i < entries.size(); ++i) ownEntry(entries, i);
    return iterator(std::as_const(entries).begin());
}

MappingLayer::iterator MappingLayer::end() {
    return iterator(std::as_const(ownEntries()).end());
}

bool MappingLayer::sharesEntry(const MappingLayer& other, std::size_t index) const {
    const Entries& mine = entries();
    const Entries& theirs = other.entries();
    return index < mine.size() && index < theirs.size() && mine[index] == theirs[index];
}

bool operator==(const MappingLayer& a, const MappingLayer& b) {
    if (a.entries_ == b.entries_) return true;
    const auto& left = a.entries();
    const auto& right = b.entries();
    if (left.size() != right.size()) return false;
    for (std::size_t i = 0; i < left.size(); ++i) {
        if (left[i] != right[i] && !(*left[i] == *right[i])) return false;
    }
    return true;
}

}  // namespace veldrin
