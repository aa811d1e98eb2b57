#include <gtest/gtest.h>
#include "platform/world.h"
TEST(World, Builds) { engine::World w(std::make_unique<engine::SimulatedClock>()); w.Step(); EXPECT_EQ(engine::Time::frameCount(), 1); }
