/*
 * Feeds the command line parser tables of one option and one value each. A refused value must give
 * an error that contains the option's name, and values right on the limits must be accepted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/automation/CommandLine.h"

namespace lw::app {
namespace {

TEST(CommandLineTest, NumbersOutOfRangeAndEmptyValuesAreRefusedNamingTheOption) {
    // 4294967296 is 2^32, which would turn into 0 if cut to 32 bits, and 18446744073709551616 is
    // 2^64, one more than an unsigned 64-bit seed can hold.
    const std::vector<std::vector<std::string>> bad = {
        {"--autoplay", "4294967296"},
        {"--autoplay", "0"},
        {"--autoplay", "100001"},
        {"--autoplay", "1e3"},
        {"--autoplay", "-5"},
        {"--frame-time", "1e-30"},
        {"--frame-time", "0.0009"},
        {"--frame-time", "1.5"},
        {"--frame-time", "nan"},
        {"--max-seconds", "1e300"},
        {"--max-seconds", "-1"},
        {"--max-seconds", "inf"},
        {"--seed", "18446744073709551616"},
        {"--data-dir", ""},
        {"--assets", ""},
        {"--script", ""},
        {"--events", ""},
        {"--package", ""},
        {"--info-server", ""},
        {"--game", ""},
    };
    for (const auto& args : bad) {
        ParsedOptions p = parseCommandLine(args);
        EXPECT_FALSE(p.ok()) << args[0] << " " << args[1];
        EXPECT_NE(p.error.find(args[0]), std::string::npos) << p.error;
    }
    // The limits themselves are allowed: 0.001 passes where 0.0009 is refused, and 100000 where
    // 100001 is.
    const std::vector<std::vector<std::string>> good = {
        {"--autoplay", "100000"},     {"--frame-time", "0.001"},          {"--frame-time", "1"},
        {"--max-seconds", "1000000"}, {"--seed", "18446744073709551615"},
    };
    for (const auto& args : good)
        EXPECT_TRUE(parseCommandLine(args).ok()) << args[0] << " " << args[1];
    EXPECT_EQ(parseCommandLine({"--autoplay", "100000"}).options.autoplayCount, 100000);
}

}  // namespace
}  // namespace lw::app
