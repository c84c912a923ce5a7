/*
 * Checks how the kernel's routing table is turned into a yes or no about the network. Parsing is
 * tested alone on literal text, then the probe is run on a missing file, on a prepared table and
 * on the machine's own. Only a table that cannot be read may leave a line in the log.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "backends/network_probe/kernel_network_probe.h"
#include "platform/null/recording_log.h"
#include "support/temp_dir.h"

namespace br {
namespace {

TEST(NetworkProbe, RoutedInterfacesAreThoseWithARouteThatIsUp) {
    // Flags is a hexadecimal column whose lowest bit means the route is up: 0003 and 0001 have it,
    // while wlan0's 0000 does not and is left out.
    const std::string table =
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
        "eth0\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
        "wlan0\t0001A8C0\t00000000\t0000\t0\t0\t600\t00FFFFFF\t0\t0\t0\n"
        "docker0\t000011AC\t00000000\t0001\t0\t0\t0\t0000FFFF\t0\t0\t0\n";
    std::vector<std::string> routed;
    ASSERT_TRUE(routedInterfaces(table, routed));
    EXPECT_EQ(routed, (std::vector<std::string>{"eth0", "docker0"}));

    routed.clear();
    // A header without routes is a valid table with no interfaces, unlike the texts below, which
    // lack the header or have flags that are not hexadecimal.
    EXPECT_TRUE(routedInterfaces("Iface\tDestination\tGateway \tFlags\n", routed));
    EXPECT_TRUE(routed.empty());
    for (const char* bad : {"", "not a table\n", "Iface\tDestination\tGateway\tFlags\neth0\t0\t0\tzz\n"})
        EXPECT_FALSE(routedInterfaces(bad, routed)) << bad;
}

TEST(NetworkProbe, AProbeThatCannotReadTheRoutesAnswersNoNetworkWithOneLine) {
    test::TempDir dir;
    RecordingLog log;
    KernelNetworkProbe probe(log, dir.path() / "no-such-table");
    EXPECT_FALSE(probe.isNetworkAvailable());
    // The second call meets the same failure but must not add a second line.
    EXPECT_FALSE(probe.isNetworkAvailable());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("network probe: cannot read"), std::string::npos);
    EXPECT_NE(log.lines()[0].find("answering no network"), std::string::npos);
}

TEST(NetworkProbe, ATableWithOnlyTheLoopbackOrUnknownInterfacesMeansNoNetwork) {
    test::TempDir dir;
    const auto file = dir.path() / "route";
    // Both routes are up, so the flags alone would not rule them out; lo is the loopback and
    // nosuchif0 is meant to match no interface on the machine.
    std::ofstream(file) << "Iface\tDestination\tGateway \tFlags\n"
                           "lo\t00000000\t00000000\t0001\n"
                           "nosuchif0\t00000000\t00000000\t0003\n";
    RecordingLog log;
    KernelNetworkProbe probe(log, file);
    EXPECT_FALSE(probe.isNetworkAvailable());
    EXPECT_TRUE(log.lines().empty());
}

TEST(NetworkProbe, TheMachinesOwnAnswerIsReadAfreshEachTime) {
    // Whatever this machine's state is, two reads agree and neither writes a line.
    RecordingLog log;
    KernelNetworkProbe probe(log);
    EXPECT_EQ(probe.isNetworkAvailable(), probe.isNetworkAvailable());
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace br
