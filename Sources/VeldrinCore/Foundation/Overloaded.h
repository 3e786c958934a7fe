#pragma once

namespace veldrin {

// Builds one visitor for std::visit from several lambdas, one per alternative.
template <typename... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
template <typename... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

}  // namespace veldrin
