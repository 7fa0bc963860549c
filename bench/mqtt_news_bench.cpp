// What brelk-watch's tick pays for a snapshot's news on MQTT: the event
// document made and the messages queued, the sending left to the
// publisher's thread. The broker is away (nothing listens on the port), so
// the queue fills and what follows is dropped: the tick's cost must not
// grow with a broker that does not take anything.

#include <benchmark/benchmark.h>

#include <string>

#include "watch/mqtt_news.h"
#include "watch/watch_options.h"

namespace {

void BM_SnapshotNewsWithTheBrokerAway(benchmark::State& state) {
    WatchOptions options;
    options.name = "bench";
    options.mqtt = mqtt::BrokerAddress{false, "127.0.0.1", 9, "", ""};
    MqttNews news(options);
    SavedSnapshot snapshot{"snaps/xx1.jpg", std::chrono::system_clock::now(), 3946800, {}};
    snapshot.zones.fill(157872);
    const Event event{1, 1};
    for (auto _ : state) {
        news.snapshotInEvent(event, snapshot);
    }
}
BENCHMARK(BM_SnapshotNewsWithTheBrokerAway)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
