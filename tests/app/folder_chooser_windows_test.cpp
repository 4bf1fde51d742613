// Where the folder chooser starts before the operator has chosen anything, on Windows:
// where DRUV.Serwis installs itself. Runs under Wine.
#include <QApplication>
#include <QFileDialog>
#include <QTest>
#include <QTimer>

#include "folder_chooser.h"

class FolderChooserTest : public QObject {
    Q_OBJECT

  private slots:
    void OpensWhereDruvInstallsItself() {
        fixora::FolderChooser chooser;
        QCOMPARE(chooser.InitialDir, QStringLiteral("C:\\Program Files (x86)\\"));
        QCOMPARE(chooser.FileName, QStringLiteral("C:\\Program Files (x86)\\druv_serwis"));
        // The dialog itself opens there, druv_serwis preset as the name; the operator cancels.
        QString shown;
        QString name;
        QTimer::singleShot(0, [&shown, &name] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            shown = dialog->directory().absolutePath();
            name = dialog->selectedFiles().value(0);
            dialog->reject();
        });
        QVERIFY(!chooser.Execute(nullptr));
        QCOMPARE(shown, QStringLiteral("C:/Program Files (x86)"));
        QCOMPARE(name, QStringLiteral("C:/Program Files (x86)/druv_serwis"));
        QCOMPARE(chooser.FileName, QStringLiteral("C:\\Program Files (x86)\\druv_serwis"));
    }
};

QTEST_MAIN(FolderChooserTest)
#include "folder_chooser_windows_test.moc"
