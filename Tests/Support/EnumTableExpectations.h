#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VeldrinCore/Foundation/EnumTable.h"
#include "VeldrinCore/Foundation/Json.h"

namespace veldrin::test {

// Walks a table of expected rows (each with at least `value`, `raw` and `label`) against an
// enumeration's own table: the cases in declaration order, their raw values and labels, the
// exact lookup by raw value and the JSON round trip through the raw-value string.
template <typename Row>
void expectCasesMatch(const std::vector<Row>& rows) {
    using E = decltype(Row::value);
    const std::vector<E> cases = allCases<E>();
    ASSERT_EQ(cases.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE("case " + std::to_string(i) + " \"" + std::string(row.raw) + "\"");
        EXPECT_EQ(cases[i], row.value);
        EXPECT_EQ(rawValue(row.value), row.raw);
        EXPECT_EQ(label(row.value), row.label);
        EXPECT_EQ(fromRawValue<E>(row.raw), row.value);
        const Json encoded = toJson(row.value);
        EXPECT_EQ(encoded, Json(std::string(row.raw)));
        EXPECT_EQ(fromJson<E>(encoded), row.value);
    }
}

}  // namespace veldrin::test
