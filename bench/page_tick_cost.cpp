// brelk-watch's tick with its page served, timed tick by tick: the watching
// of brelk-watch (its source, snapshot folder, Watch and page), ticked every
// 40 ms as brelk-watch ticks, for as long as asked. Prints the page's address
// first, so that clients can be started on it, and at the end how late the
// ticks began against their schedule and how long they took.
// page_tick_cost URI SECONDS SNAPSHOT-FOLDER

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "messages/save_report.h"
#include "scan/snapshot_folder.h"
#include "source/live_source.h"
#include "watch/running_hooks.h"
#include "watch/snapshot_events.h"
#include "watch/snapshot_hook.h"
#include "watch/watch.h"
#include "web/watch_page.h"

namespace {

using Clock = std::chrono::steady_clock;

double milliseconds(Clock::duration span) {
    return std::chrono::duration<double, std::milli>(span).count();
}

void report(const char* what, std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const auto at = [&](double share) {
        return values[std::min(values.size() - 1, static_cast<std::size_t>(share * values.size()))];
    };
    std::printf("%-22s median %6.2f ms, 99th %6.2f ms, largest %6.2f ms\n", what, at(0.5), at(0.99),
                values.back());
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: page_tick_cost URI SECONDS SNAPSHOT-FOLDER\n");
        return 2;
    }
    const frame_source::SourceName name = frame_source::SourceName::uri(argv[1]);
    const auto span = std::chrono::seconds(std::atoi(argv[2]));
    std::string problem;
    // As brelk-watch saves them by default.
    SnapshotFolder folder(argv[3], SnapshotFormat{PictureFormat::Jpeg});
    const std::unique_ptr<web::WatchPage> page =
        web::WatchPage::start({"127.0.0.1", 0, true}, "", name.forMessages(), &problem);
    if (!folder.prepare(&problem) || !page) {
        std::fprintf(stderr, "page_tick_cost: %s\n", problem.c_str());
        return 1;
    }
    std::printf("page %s\n", page->address().c_str());
    std::fflush(stdout);

    frame_source::LiveSource source(name);
    source.open();
    RunningHooks runningHooks(1, stderr);
    SnapshotHook hook("", runningHooks, stderr);
    SnapshotEvents events(std::chrono::seconds(10));
    SaveReport saveReport("page_tick_cost");
    Watch watch(source,
                {{50000, 4},
                 StartingBackground::Black,
                 folder,
                 nullptr,
                 nullptr,
                 hook,
                 runningHooks,
                 events,
                 saveReport,
                 stderr,
                 &page->view()},
                Clock::now());

    std::vector<double> lateness;
    std::vector<double> durations;
    const Clock::time_point end = Clock::now() + span;
    for (Clock::time_point next = Clock::now(); next < end;) {
        std::this_thread::sleep_until(next);
        const Clock::time_point start = Clock::now();
        lateness.push_back(milliseconds(start - next));
        watch.tick(start);
        durations.push_back(milliseconds(Clock::now() - start));
        next = std::max(next + kTickInterval, Clock::now());
    }
    const long late =
        std::count_if(lateness.begin(), lateness.end(), [](double late) { return late > 10.0; });
    std::printf("ticks %zu, begun more than 10 ms late: %ld\n", lateness.size(), late);
    report("tick begun late by", lateness);
    report("tick took", durations);
    return 0;
}
