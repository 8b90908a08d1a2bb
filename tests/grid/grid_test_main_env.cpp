// Every grid test runs with a headless desktop platform installed and fixed random seeds.
#include "support/headless_platform_environment.h"

namespace {

const ::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new HeadlessPlatformEnvironment());

} // namespace
