// What a snapshot of an HD camera costs: a 1920x1080 frame encoded as JPEG
// at a few qualities, and written as a snapshot file as JPEG and as BMP.
// The frame is BRELK_BENCH_FRAME, raw BGRx pixels of 1920x1080 (from
// gst-launch-1.0 ... ! video/x-raw,format=BGRx,width=1920,height=1080 !
// filesink), or else a shaded scene with a camera's noise on it.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "snapshot_file/jpeg_picture.h"
#include "snapshot_file/snapshot_file.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kRowBytes = kWidth * 4;

std::vector<std::uint8_t> shadedNoisyScene() {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kRowBytes) * kHeight);
    std::uint32_t noise = 12345;
    for (int row = 0; row < kHeight; ++row) {
        for (int column = 0; column < kWidth; ++column) {
            noise = noise * 1664525 + 1013904223;
            const int grain = static_cast<int>(noise >> 29) - 4;
            const bool block = column / 240 % 2 == row / 270 % 2;
            std::uint8_t* pixel = &pixels[static_cast<std::size_t>(row) * kRowBytes + column * 4];
            pixel[0] = static_cast<std::uint8_t>(60 + column / 16 + grain);
            pixel[1] = static_cast<std::uint8_t>(50 + row / 8 + (block ? 40 : 0) + grain);
            pixel[2] = static_cast<std::uint8_t>(90 + (block ? 30 : 0) + grain);
        }
    }
    return pixels;
}

const std::vector<std::uint8_t>& frame() {
    static const std::vector<std::uint8_t> pixels = [] {
        const char* path = std::getenv("BRELK_BENCH_FRAME");
        if (path == nullptr) {
            return shadedNoisyScene();
        }
        std::ifstream file(path, std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                        std::istreambuf_iterator<char>());
        bytes.resize(static_cast<std::size_t>(kRowBytes) * kHeight);
        return bytes;
    }();
    return pixels;
}

void BM_EncodeJpeg1080p(benchmark::State& state) {
    const int quality = static_cast<int>(state.range(0));
    std::vector<std::uint8_t> bytes;
    for (auto _ : state) {
        encodeJpeg(frame().data(), kWidth, kHeight, kRowBytes, quality, &bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_EncodeJpeg1080p)->Arg(75)->Arg(90)->Arg(95)->Unit(benchmark::kMillisecond);

// Into the temporary folder, the file removed again after each.
void BM_WriteSnapshot1080p(benchmark::State& state) {
    const SnapshotFormat format{state.range(0) == 0 ? PictureFormat::Bmp : PictureFormat::Jpeg};
    const std::string folder = std::filesystem::temp_directory_path().string();
    const int handle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const std::string name = "snapshot-bench-" + std::to_string(::getpid()) + ".jpg";
    for (auto _ : state) {
        if (writeNewSnapshotFileAt(handle, name.c_str(), frame().data(), kWidth, kHeight, kRowBytes,
                                   format)) {
            state.SkipWithError("the snapshot was not written");
            break;
        }
        ::unlinkat(handle, name.c_str(), 0);
    }
    ::close(handle);
    state.SetLabel(state.range(0) == 0 ? "bmp" : "jpeg 90");
}
BENCHMARK(BM_WriteSnapshot1080p)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
