#include "platform/bmp/bmp_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/unprivileged.h"

namespace {

// A 3 x 2 picture: its rows are 9 bytes in the file, padded to 12.
constexpr int kWidth = 3;
constexpr int kHeight = 2;
constexpr QRgb kPixels[kHeight][kWidth] = {
    {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)},
    {qRgb(10, 20, 30), qRgb(40, 50, 60), qRgb(70, 80, 90)},
};

std::vector<std::uint8_t> pictureBytes() {
    std::vector<std::uint8_t> bytes;
    for (const auto& row : kPixels) {
        for (QRgb pixel : row) {
            bytes.insert(bytes.end(), {static_cast<std::uint8_t>(qBlue(pixel)),
                                       static_cast<std::uint8_t>(qGreen(pixel)),
                                       static_cast<std::uint8_t>(qRed(pixel)), 0xEE});
        }
    }
    return bytes;
}

std::error_code writePicture(const QString& fileName) {
    const std::vector<std::uint8_t> bytes = pictureBytes();
    return platform::writeNewBmpFileAt(AT_FDCWD, QFile::encodeName(fileName).constData(),
                                       bytes.data(), kWidth, kHeight, kWidth * 4);
}

QByteArray contentOf(const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::uint32_t fieldAt(const QByteArray& bytes, int offset, int size) {
    std::uint32_t value = 0;
    for (int byte = size - 1; byte >= 0; --byte) {
        value = value << 8 | static_cast<std::uint8_t>(bytes[offset + byte]);
    }
    return value;
}

QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

class BmpFileTest : public ::testing::Test {
  protected:
    QTemporaryDir folder;
    QString target = folder.filePath("xx1.jpg");
};

TEST_F(BmpFileTest, WritesA24BitBottomUpBitmapUnderAnyEnding) {
    ASSERT_FALSE(writePicture(target));

    EXPECT_EQ(entriesOf(folder.path()), QStringList{"xx1.jpg"});
    const QByteArray bytes = contentOf(target);
    const int rowBytes = 12;
    ASSERT_EQ(bytes.size(), 54 + rowBytes * kHeight);
    EXPECT_EQ(bytes.left(2), "BM");
    EXPECT_EQ(fieldAt(bytes, 2, 4), 54u + rowBytes * kHeight);
    EXPECT_EQ(fieldAt(bytes, 10, 4), 54u);
    EXPECT_EQ(fieldAt(bytes, 14, 4), 40u);
    EXPECT_EQ(fieldAt(bytes, 18, 4), static_cast<std::uint32_t>(kWidth));
    EXPECT_EQ(fieldAt(bytes, 22, 4), static_cast<std::uint32_t>(kHeight));
    EXPECT_EQ(fieldAt(bytes, 26, 2), 1u);
    EXPECT_EQ(fieldAt(bytes, 28, 2), 24u);
    EXPECT_EQ(fieldAt(bytes, 30, 4), 0u);
    EXPECT_EQ(fieldAt(bytes, 34, 4), static_cast<std::uint32_t>(rowBytes * kHeight));

    // The file's first row is the picture's bottom row.
    const char bottomRow[rowBytes] = {30, 20, 10, 60, 50, 40, 90, 80, 70, 0, 0, 0};
    EXPECT_EQ(bytes.mid(54, rowBytes), QByteArray(bottomRow, rowBytes));

    const QImage decoded = QImage::fromData(bytes, "BMP");
    ASSERT_EQ(decoded.size(), QSize(kWidth, kHeight));
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            EXPECT_EQ(decoded.pixel(x, y), kPixels[y][x]) << "at " << x << ", " << y;
        }
    }
}

TEST_F(BmpFileTest, NewFileNeverReplacesATakenName) {
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older snapshot");
    old.close();

    EXPECT_EQ(writePicture(target), std::errc::file_exists);

    EXPECT_EQ(contentOf(target), "an older snapshot");
    EXPECT_EQ(entriesOf(folder.path()), QStringList{"xx1.jpg"});
}

// Each case makes the save fail in its own way, then undoes that.
struct FailureCase {
    const char* name;
    // Returns the folder to save into.
    QString (*prepare)(const QString& folder);
    void (*undo)();
    // The save is made by an unprivileged user, whom permissions bind.
    bool byWorker = false;
};

void nothingToUndo() {}

QString missingFolder(const QString& folder) {
    return folder + "/missing";
}

QString folderThatIsAFile(const QString& folder) {
    QFile file(folder + "/plain");
    file.open(QIODevice::WriteOnly);
    return file.fileName();
}

// Written into by the user nobody where the test runs as root.
QString readOnlyFolder(const QString& folder) {
    handToWorker(folder.toStdString());
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    return folder;
}

rlimit normalFileSizeLimit;

// The process may write files of a few bytes only, like a disk that is full
// after the first block. SIGXFSZ stays as a process starts with it, which
// ends the process unless the writer keeps it from doing so.
QString fullDisk(const QString& folder) {
    ::getrlimit(RLIMIT_FSIZE, &normalFileSizeLimit);
    std::signal(SIGXFSZ, SIG_DFL);
    rlimit tiny = normalFileSizeLimit;
    tiny.rlim_cur = 20;
    ::setrlimit(RLIMIT_FSIZE, &tiny);
    return folder;
}

void undoFullDisk() {
    ::setrlimit(RLIMIT_FSIZE, &normalFileSizeLimit);
}

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class FailedSaveTest : public BmpFileTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailedSaveTest, LeavesTheFolderAsItWas) {
    const FailureCase& failure = GetParam();
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older snapshot");
    old.close();

    const QString saveFolder = failure.prepare(folder.path());
    const QStringList before = entriesOf(folder.path());
    const QString fileName = saveFolder + "/xx2.jpg";
    const bool error = failure.byWorker
                           ? runAsWorker([&] { return writePicture(fileName) ? 1 : 0; }) == 1
                           : bool(writePicture(fileName));
    failure.undo();
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    EXPECT_TRUE(error);
    EXPECT_EQ(entriesOf(folder.path()), before);
    EXPECT_EQ(contentOf(target), "an older snapshot");
}

INSTANTIATE_TEST_SUITE_P(
    Failures, FailedSaveTest,
    ::testing::Values(FailureCase{"MissingFolder", missingFolder, nothingToUndo},
                      FailureCase{"FolderIsAFile", folderThatIsAFile, nothingToUndo},
                      FailureCase{"ReadOnlyFolder", readOnlyFolder, nothingToUndo, true},
                      FailureCase{"FullDisk", fullDisk, undoFullDisk}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

}  // namespace
