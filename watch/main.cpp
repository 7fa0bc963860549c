#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "messages/problem_line.h"
#include "messages/save_report.h"
#include "scan/csv_table.h"
#include "scan/snapshot_folder.h"
#include "source/live_source.h"
#include "source/source_name.h"
#include "watch/event_hooks.h"
#include "watch/mqtt_news.h"
#include "watch/outage_report.h"
#include "watch/running_hooks.h"
#include "watch/service_notice.h"
#include "watch/snapshot_events.h"
#include "watch/snapshot_hook.h"
#include "watch/snapshot_retention.h"
#include "watch/stop_signals.h"
#include "watch/watch.h"
#include "watch/watch_options.h"
#include "web/watch_page.h"

namespace {

constexpr int kCommandLineTrouble = cli::kCommandLineTrouble;

// A camera missing at the start, a USB one not plugged in yet, is looked for
// again like one that went away, so a service can start before it.
frame_source::SourceName watchedSource(const WatchOptions& options) {
    if (!options.sourceUri.empty()) {
        return frame_source::SourceName::uri(options.sourceUri);
    }
    if (options.camera.empty()) {
        return frame_source::SourceName::camera(0);
    }
    if (const std::optional<int> number = cameraNumber(options.camera)) {
        return frame_source::SourceName::camera(*number);
    }
    return frame_source::SourceName::deviceNode(options.camera);
}

// The table may not be written over the recording it is to list.
std::vector<std::string> watchedRecordings(const WatchOptions& options) {
    if (options.sourceUri.empty()) {
        return {};
    }
    return {options.sourceUri};
}

// Settings written before the source could be named in a file work on,
// but their password stands in the process list for every local user.
void warnOfPasswordInCommandLine(const WatchOptions& options,
                                 const frame_source::SourceName& name) {
    if (options.sourceInCommandLine &&
        !frame_source::credentialsOf(options.sourceUri).password.empty()) {
        sayProblem(stderr, "brelk-watch", name.forMessages(),
                   "the password given with --source can be read by every local user; "
                   "name the source with --source-file FILE instead");
    }
}

int watch(const WatchOptions& options) {
    const frame_source::SourceName name = watchedSource(options);
    if (const std::string problem = name.problem(); !problem.empty()) {
        return cli::refuse(kBrelkWatch, name.forMessages() + ": " + problem);
    }
    warnOfPasswordInCommandLine(options, name);
    std::string problem;
    const std::string folderName = options.outFolder.empty() ? "." : options.outFolder;
    SnapshotFolder folder(options.outFolder, options.snapshotFormat);
    if (!folder.prepare(&problem)) {
        sayProblem(stderr, "brelk-watch", folderName, problem);
        return kCommandLineTrouble;
    }
    SnapshotRetention retention(options.outFolder, options.retention, stderr);
    if (!retention.start(&problem)) {
        sayProblem(stderr, "brelk-watch", folderName, problem);
        return kCommandLineTrouble;
    }
    std::unique_ptr<CsvTable> table;
    if (!options.csvFile.empty()) {
        table = std::make_unique<CsvTable>(CsvKind::Watch);
        if (!table->open(options.csvFile, watchedRecordings(options), &problem)) {
            sayProblem(stderr, "brelk-watch", options.csvFile, problem);
            return kCommandLineTrouble;
        }
    }
    std::unique_ptr<web::WatchPage> page;
    if (options.listen) {
        page = web::WatchPage::start(*options.listen, options.listenTokenFile, name.forMessages(),
                                     &problem);
        if (!page) {
            return cli::refuse(kBrelkWatch, problem);
        }
        std::fprintf(stderr, "brelk-watch: the page is at %s\n", page->address().c_str());
    }
    RunningHooks runningHooks(options.hookLimit, stderr);
    SnapshotHook hook(options.onSnapshot, runningHooks, stderr);
    // Before the events, which tell it of their end as the watching stops.
    std::unique_ptr<MqttNews> mqttNews;
    if (options.mqtt) {
        mqttNews = std::make_unique<MqttNews>(options);
    }
    SnapshotEvents events(std::chrono::seconds(options.eventGap));
    EventHooks eventHooks(options.onEventStart, options.onEventEnd, runningHooks, stderr);
    events.addListener(eventHooks);
    if (mqttNews) {
        events.addListener(*mqttNews);
    }
    SaveReport saveReport("brelk-watch");
    OutageReport outages(stderr);
    // A recording is not tried again: the line at its end says why it ended.
    frame_source::LiveSource source(name, name.isLive() ? &outages : nullptr,
                                    std::chrono::seconds(options.stallSeconds));
    // Opening waits up to 5 s for the first frame, all of it on a camera
    // that hangs. A stop meanwhile ends the program at once: no snapshot is
    // under way yet, and the table is closed first.
    if (!doneUnlessStopped([&source] { source.open(); })) {
        if (table) {
            table->close(&problem);
        }
        std::_Exit(0);
    }
    web::WatchView* shown = page ? &page->view() : nullptr;
    Watch watch(source,
                {{options.threshold, options.filter},
                 options.fromBlack ? StartingBackground::Black : StartingBackground::FirstFrame,
                 folder,
                 &retention,
                 table.get(),
                 hook,
                 runningHooks,
                 events,
                 saveReport,
                 stderr,
                 shown},
                Watch::Clock::now());
    ServiceNotice notice;
    const int status = watchUntilStopped(watch, notice);
    if (table && !table->close(&problem)) {
        sayProblem(stderr, "brelk-watch", table->fileName(), problem);
    }
    return status;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Before any thread starts, so that every thread leaves the stop signals
    // to the watching.
    blockStopSignals();
    // A snapshot past the file-size limit, or a table on a closed pipe, must
    // fail with an error to report instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);

    const WatchCommandLine line =
        parseWatchCommandLine(argc, argv, std::getenv("CREDENTIALS_DIRECTORY"));
    if (const std::optional<int> status = cli::answer(kBrelkWatch, line.reading)) {
        return *status;
    }
    return watch(line.options);
}
