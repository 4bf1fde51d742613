// Where the folder chooser starts before the operator has chosen anything, away from
// Windows: the home folder.
#include <QDir>
#include <QTest>

#include "folder_chooser.h"

class FolderChooserTest : public QObject {
    Q_OBJECT

  private slots:
    void OpensWhereDruvInstallsItself() {
        fixora::FolderChooser chooser;
        QCOMPARE(chooser.InitialDir, QDir::homePath());
        QCOMPARE(chooser.FileName, QDir::homePath());
    }
};

QTEST_MAIN(FolderChooserTest)
#include "folder_chooser_posix_test.moc"
