// The program's resources: the two window templates, placed and sized in
// dialog units, and the application icon.

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QWidget>
#include <QWindow>
#include <string>

#include "platform/api/dialog_navigation.h"
#include "platform/api/icons.h"
#include "platform/api/window.h"
#include "platform/api/window_text.h"
#include "platform/framework/app.h"
#include "platform/framework/dialog.h"
#include "platform/testing/testing.h"
#include "platform/windows/window_registry.h"
#include "resources/resource.h"

namespace {

enum class Kind { Button, Field, Spin, Text };

struct ExpectedControl {
    int id;
    Kind kind;
    std::string text;
    QRect pixels;
};

Kind kindOf(const QWidget* control) {
    if (qobject_cast<const QPushButton*>(control) != nullptr) {
        return Kind::Button;
    }
    if (qobject_cast<const QLineEdit*>(control) != nullptr) {
        return Kind::Field;
    }
    if (qobject_cast<const QLabel*>(control) != nullptr) {
        return Kind::Text;
    }
    return Kind::Spin;
}

std::string textOf(HWND window) {
    char text[100] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

void expectFixedWindowWithCloseBoxOnly(const QWidget* window) {
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(window->parentWidget(), nullptr) << "a window of its own on the taskbar";
}

TEST(TemplatesTest, MainWindowHoldsTheCameraPicture) {
    CDialog main(IDD_BRELK_DIALOG);
    ASSERT_TRUE(main.Create(IDD_BRELK_DIALOG));
    const QWidget* window = platform::widgetOf(main.m_hWnd);

    RECT client;
    main.GetClientRect(&client);
    EXPECT_EQ(client.right, 600);
    EXPECT_EQ(client.bottom, 488);
    EXPECT_EQ(textOf(main.m_hWnd), "brelk Tesmarin");
    EXPECT_EQ(window->geometry().topLeft(), QPoint(600, 49)) << "from the screen's corner";
    expectFixedWindowWithCloseBoxOnly(window);
}

TEST(TemplatesTest, AnalysisWindowHasItsControlsBelowThePictureInTabOrder) {
    CDialog main(IDD_BRELK_DIALOG);
    ASSERT_TRUE(main.Create(IDD_BRELK_DIALOG));
    // Far enough right that the window to its left fits on the screen.
    platform::widgetOf(main.m_hWnd)->move(700, 40);
    CDialog analysis(IDD_WIN2_DIALOG);
    ASSERT_TRUE(analysis.Create(IDD_WIN2_DIALOG, &main));
    const QWidget* window = platform::widgetOf(analysis.m_hWnd);

    EXPECT_EQ(window->geometry().size(), QSize(600, 535));
    EXPECT_EQ(window->geometry().topLeft(),
              platform::widgetOf(main.m_hWnd)->mapToGlobal(QPoint(-630, -29)))
        << "-420, -18 dialog units from the owner's client area";
    EXPECT_EQ(textOf(analysis.m_hWnd), "RED-ADI2");
    expectFixedWindowWithCloseBoxOnly(window);

    const ExpectedControl expected[] = {
        {IDC_SAVE_BUTTON, Kind::Button, "save  jpg manually", QRect(489, 507, 99, 23)},
        {IDC_THRESHOLD, Kind::Field, "", QRect(303, 481, 60, 23)},
        {IDC_THRESHOLD_SPIN, Kind::Spin, "", QRect(371, 481, 15, 23)},
        {0, Kind::Text, "threshold to save image", QRect(398, 484, 125, 13)},
        {IDC_FILTER, Kind::Field, "", QRect(17, 507, 32, 23)},
        {IDC_FILTER_SPIN, Kind::Spin, "", QRect(53, 507, 15, 23)},
        {0, Kind::Text, "low pass filter value", QRect(15, 486, 113, 13)},
    };
    const QList<QWidget*> controls = window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(controls.size(), static_cast<qsizetype>(std::size(expected)));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const QWidget* control = controls[static_cast<qsizetype>(i)];
        const HWND handle = platform::handleOf(control);
        SCOPED_TRACE("control " + std::to_string(i));
        if (expected[i].id != 0) {
            EXPECT_EQ(platform::testing::controlIdOf(handle), expected[i].id);
        }
        EXPECT_EQ(kindOf(control), expected[i].kind);
        if (expected[i].kind != Kind::Spin) {
            EXPECT_EQ(textOf(handle), expected[i].text);
        }
        EXPECT_EQ(control->geometry(), expected[i].pixels);
    }

    std::vector<HWND> tabStops{GetNextDlgTabItem(analysis.m_hWnd, nullptr, FALSE)};
    for (int i = 0; i < 3; ++i) {
        tabStops.push_back(GetNextDlgTabItem(analysis.m_hWnd, tabStops.back(), FALSE));
    }
    EXPECT_EQ(tabStops, (std::vector<HWND>{GetDlgItem(analysis.m_hWnd, IDC_SAVE_BUTTON),
                                           GetDlgItem(analysis.m_hWnd, IDC_THRESHOLD),
                                           GetDlgItem(analysis.m_hWnd, IDC_FILTER),
                                           GetDlgItem(analysis.m_hWnd, IDC_SAVE_BUTTON)}));
}

TEST(TemplatesTest, AnalysisWindowWithNoRoomLeftOfTheMainWindowGoesRightOfIt) {
    CDialog main(IDD_BRELK_DIALOG);
    ASSERT_TRUE(main.Create(IDD_BRELK_DIALOG));
    CDialog analysis(IDD_WIN2_DIALOG);
    ASSERT_TRUE(analysis.Create(IDD_WIN2_DIALOG, &main));
    const QWidget* mainWindow = platform::widgetOf(main.m_hWnd);
    const QWidget* window = platform::widgetOf(analysis.m_hWnd);

    // 630 pixels left of the main window's client area at x 600 would be -30.
    const QRect mainFrame =
        mainWindow->geometry().marginsAdded(mainWindow->windowHandle()->frameMargins());
    const QMargins frame = window->windowHandle()->frameMargins();
    EXPECT_EQ(window->geometry().topLeft(), QPoint(mainFrame.right() + 1 + frame.left(), 49 - 29));
}

TEST(TemplatesTest, IconHasA32And16PixelImageIn16Colours) {
    const HICON icon = AfxGetApp()->LoadIcon(IDR_MAINFRAME);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(IDR_MAINFRAME)), icon) << "loaded once";
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
    EXPECT_EQ(GetSystemMetrics(SM_CYICON), 32);

    QImageReader reader(QStringLiteral(":/icons/128.ico"));
    QList<QSize> sizes;
    for (int i = 0; i < reader.imageCount(); ++i) {
        reader.jumpToImage(i);
        const QImage image = reader.read();
        sizes.push_back(image.size());
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                colours.insert(image.pixel(x, y));
            }
        }
        EXPECT_LE(colours.size(), 16);
    }
    EXPECT_EQ(sizes, (QList<QSize>{QSize(32, 32), QSize(16, 16)}));
}

TEST(TemplatesTest, MissingIconsAndTemplatesAreRefused) {
    EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(129)), nullptr);
    CDialog missing(4711);
    EXPECT_EQ(missing.DoModal(), -1);
    EXPECT_FALSE(missing.Create(4711));
}

}  // namespace
