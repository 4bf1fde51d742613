// The wizard's windows on DRUV's database on the private MariaDB server.
#include <QPushButton>
#include <QTest>
#include <memory>

#include "expected_run.h"
#include "export_run.h"
#include "files.h"
#include "fixtures.h"
#include "mariadb_server.h"
#include "temporary_folder.h"
#include "wizard.h"

class WizardMysqlTest : public QObject {
    Q_OBJECT

  private slots:
    void StepsAlongAWholeRun();
};

void WizardMysqlTest::StepsAlongAWholeRun() {
    const fixora::test::MariadbServer server = fixora::test::LoadMariadbServer();
    fixora::test::TempDir druv;
    fixora::test::TempDir work;
    fixora::test::WriteFile(druv / "config.ini",
                            "[db_2]\ndescription=Serwer\ndatabase=" + server.database +
                                "\nengine=MySQL\nhostname=" + server.host +
                                "\nport=" + server.port + "\nusername=" + server.user +
                                "\npassword=" + server.password + "\n");
    fixora::test::WorkingDirectoryScope in_work(work.path());
    fixora::test::Wizard wizard;
    fixora::TForm1& form = wizard.form();

    wizard.Browse(druv.path());
    QCOMPARE(wizard.VisibleSteps(), QStringLiteral("12"));
    QVERIFY(!form.Button2->isEnabled());

    wizard.Choose(0);
    wizard.Connect();
    QCOMPARE(wizard.errors(), QStringList());
    QCOMPARE(wizard.VisibleSteps(), QStringLiteral("1234"));
    QVERIFY(form.Button2->isEnabled());
    QCOMPARE(wizard.DataRows(), 6);
    QCOMPARE(wizard.Cell(2, 1), QStringLiteral("Przyjęte"));

    wizard.Export();
    QCOMPARE(wizard.errors(), QStringList());
    QCOMPARE(wizard.Log(), fixora::test::Lines(
                               fixora::test::CompleteLog("db_2", "Serwer", "MySQL", work.path())));
    QCOMPARE(QByteArray::fromStdString(fixora::test::WithExportMoment(
                 fixora::test::ReadFile(work / fixora::kImportFileName))),
             QByteArray::fromStdString(fixora::test::ExpectedImport("druv_fixture.expected.xml")));
    QCOMPARE(wizard.VisibleSteps(), QStringLiteral("1234"));
    QVERIFY(form.Button2->isEnabled());
}

QTEST_MAIN(WizardMysqlTest)
#include "wizard_mysql_test.moc"
