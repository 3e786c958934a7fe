#include "VeldrinCore/Web/WebEventFormat.h"

#include <gtest/gtest.h>

namespace veldrin::test::web_event_format_tests {
namespace {

TEST(WebEventFormat, EachLineOfThePayloadIsADataLineSoNoneCanStartAFieldOfItsOwn) {
    struct Case {
        const char* name;
        const char* data;
        const char* wire;
    };
    const Case cases[] = {
        {"update", R"({"a":1})", "event: update\ndata: {\"a\":1}\n\n"},
        {"update", "", "event: update\ndata: \n\n"},
        {"update", "one\ntwo", "event: update\ndata: one\ndata: two\n\n"},
        {"update", "one\r\nevent: forged\rthree",
         "event: update\ndata: one\ndata: event: forged\ndata: three\n\n"},
        {"up\ndate", "x", "event: up date\ndata: x\n\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WebEventFormat::event(c.name, c.data), c.wire) << c.data;
    }
    EXPECT_EQ(WebEventFormat::opening(1000), "retry: 1000\n\n");
    EXPECT_EQ(WebEventFormat::keepAlive(), "event: alive\ndata: 1\n\n");
}

}  // namespace
}  // namespace veldrin::test::web_event_format_tests
