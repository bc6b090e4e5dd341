#include <gtest/gtest.h>
#include "engine/core/Runtime.hpp"
TEST(RuntimeSmoke, Builds) { engine::Runtime rt; rt.advance(100); EXPECT_EQ(rt.now(), 100); }
