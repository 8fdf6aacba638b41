#pragma once
// Table rows print as their name: a failing row of a parameterised test reads
// "r=7 x0=2: two messages, r first" instead of a dump of its bytes.
//
// GoogleTest finds PrintTo by argument-dependent lookup in the row's own
// namespace. Rows live in their test file's unnamed namespace inside tarvel, so
// the template is declared in that same unnamed namespace: each file that
// includes this header gets it beside its rows.

#include <ostream>

namespace tarvel {
namespace {

template <class Row>
concept NamedRow = requires(const Row& row, std::ostream& out) {
    out << row.name;
};

template <NamedRow Row>
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

}  // namespace
}  // namespace tarvel
