// The publisher in-process against a real broker that comes late.

#include "mqtt/publisher.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "mqtt/broker_address.h"
#include "tests/mqtt/test_broker.h"
#include "tests/mqtt/test_subscriber.h"
#include "tests/support/repeat_until.h"
#include "tests/support/text_files.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

TEST(Publisher, WhileTheBrokerIsAwayKeepsTheNewestStatesAndABoundedQueueCountingTheRest) {
    const std::string folder =
        (fs::temp_directory_path() / ("publisher-" + std::to_string(::getpid()))).string();
    fs::create_directories(folder);
    TestBroker broker(folder);
    const std::string said = folder + "/said";
    std::FILE* messages = std::fopen(said.c_str(), "w");
    ASSERT_NE(messages, nullptr);
    std::setvbuf(messages, nullptr, _IONBF, 0);

    mqtt::BrokerAddress address;
    address.host = "127.0.0.1";
    address.port = broker.port();
    auto publisher = std::make_unique<mqtt::Publisher>(
        mqtt::PublisherSettings{address, "publisher-test", "t/state", 3, messages, "test"});
    ASSERT_TRUE(pollUntil([&] { return !contentOf(said).empty(); }, seconds(5)));
    publisher->publish({"t/motion", "ON", true, false});
    for (const char* event : {"e1", "e2", "e3", "e4", "e5"}) {
        publisher->publish({"t/event", event, false, false});
    }
    publisher->publish({"t/motion", "OFF", true, false});
    publisher->publish({"t/snapshot", folder + "/gone.jpg", true, true});
    EXPECT_EQ(publisher->dropped(), 2);

    ASSERT_TRUE(broker.start());
    TestSubscriber subscriber(broker.port(), "t/#");
    ASSERT_TRUE(subscriber.subscribed(seconds(5)));
    ASSERT_TRUE(subscriber.awaitHeard(
        [](const auto& heard) { return under(heard, "t/").size() >= 5; }, seconds(10)));
    publisher.reset();
    std::fclose(messages);

    // The file of the snapshot is gone: there is nothing to send for it.
    EXPECT_EQ(under(subscriber.heard(), "t/"),
              (std::vector<std::pair<std::string, std::string>>{{"t/state", "online"},
                                                                {"t/event", "e1"},
                                                                {"t/event", "e2"},
                                                                {"t/event", "e3"},
                                                                {"t/motion", "OFF"},
                                                                {"t/state", "offline"}}));
    const std::string subject = "test: mqtt://127.0.0.1:" + std::to_string(broker.port());
    EXPECT_EQ(
        linesOf(contentOf(said)),
        (std::vector<std::string>{
            subject + ": connection refused; trying again in 1 s, then ever less often, up to "
                      "every 1 min",
            subject + ": back; 2 messages did not fit into the queue meanwhile and were "
                      "dropped",
            subject + ": 2 messages of this run could not be sent"}));
    fs::remove_all(folder);
}

struct AddressCase {
    const char* url;
    bool tls;
    const char* host;
    int port;
    const char* user;
    const char* password;
};

class BrokerAddresses : public ::testing::TestWithParam<AddressCase> {};

TEST_P(BrokerAddresses, AreTakenWithTheirDefaultPortsAndDecodedLogins) {
    std::string problem;
    const std::optional<mqtt::BrokerAddress> address =
        mqtt::parseBrokerAddress(GetParam().url, &problem);
    ASSERT_TRUE(address) << problem;
    EXPECT_EQ(address->tls, GetParam().tls);
    EXPECT_EQ(address->host, GetParam().host);
    EXPECT_EQ(address->port, GetParam().port);
    EXPECT_EQ(address->user, GetParam().user);
    EXPECT_EQ(address->password, GetParam().password);
    EXPECT_EQ(address->forMessages().find('@'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Urls, BrokerAddresses,
    ::testing::Values(AddressCase{"mqtt://broker.lan", false, "broker.lan", 1883, "", ""},
                      AddressCase{"mqtts://broker.lan/", true, "broker.lan", 8883, "", ""},
                      AddressCase{"MQTT://hub:p%3Ass@10.0.0.2:1884", false, "10.0.0.2", 1884, "hub",
                                  "p:ss"},
                      AddressCase{"mqtts://hub@[fd00::2]:8884", true, "fd00::2", 8884, "hub", ""}));

}  // namespace
