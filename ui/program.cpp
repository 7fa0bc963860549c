#include "ui/program.h"

#include <QApplication>
#include <QStyle>
#include <memory>

#include "ui/brelk_dlg.h"
#include "ui/display_failure.h"

void useClassicLook() {
    QStyle* style = QApplication::setStyle(QStringLiteral("Windows"));
    if (style != nullptr) {
        QApplication::setPalette(style->standardPalette());
    }
}

int runProgram(int argc, char** argv, const frame_source::SourceName& source,
               const SnapshotFormat& format) {
    auto displayGuard = std::make_unique<DisplayFailureGuard>(argc > 0 ? argv[0] : "brelk");
    // Qt reads options of its own (-reverse, -style, -qwindowtitle, ...) that
    // would change what the windows lay down, so it is shown the program's
    // name alone.
    int qtArgumentCount = argc > 0 ? 1 : 0;
    QApplication application(qtArgumentCount, argv);
    displayGuard.reset();
    useClassicLook();
    CbrelkDlg mainWindow(source, format);
    mainWindow.OnInitDialog();
    mainWindow.show();
    QApplication::exec();
    return 0;
}
