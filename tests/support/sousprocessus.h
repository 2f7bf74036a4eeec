#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Some tests need a process of their own, set up before Qt's printing support
// first loads (its spooler address, for one). Such a test runs itself again in
// a child process of the same test program, with the environment it needs.
struct ResultatSousProcessus {
    int code = -1;
    QString sortie;  // standard output and error together
};

// True inside the child run by RelancerCeTest.
inline bool EnSousProcessus();

// Runs the current test again, alone, in a child process with these variables
// added to the environment.
inline ResultatSousProcessus RelancerCeTest(const QProcessEnvironment& ajouts, int delaiMs = 60000);

// Runs the current test again as RelancerCeTest does; a success when the
// child ran it and it passed, otherwise the child's output.
inline ::testing::AssertionResult ReussiEnSousProcessus(const QProcessEnvironment& ajouts = QProcessEnvironment());

// Runs a command and returns its exit code and output.
inline ResultatSousProcessus Executer(const QString& programme, const QStringList& arguments,
                                      const QProcessEnvironment& ajouts = QProcessEnvironment(),
                                      int delaiMs = 60000);

namespace sousprocessus_detail {
inline constexpr const char* MarqueEnfant = "ASSERV_TEST_ENFANT";

inline ResultatSousProcessus Lancer(const QString& programme, const QStringList& arguments,
                             const QProcessEnvironment& ajouts, int delaiMs) {
    QProcess processus;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(ajouts);
    processus.setProcessEnvironment(env);
    processus.setProcessChannelMode(QProcess::MergedChannels);
    processus.start(programme, arguments);
    ResultatSousProcessus resultat;
    if (!processus.waitForStarted(10000)) {
        resultat.sortie = QStringLiteral("impossible de lancer ") + programme;
        return resultat;
    }
    if (!processus.waitForFinished(delaiMs)) {
        processus.kill();
        processus.waitForFinished();
        resultat.sortie = QString::fromLocal8Bit(processus.readAll()) + QStringLiteral("\n(délai dépassé)");
        return resultat;
    }
    resultat.sortie = QString::fromLocal8Bit(processus.readAll());
    resultat.code = processus.exitStatus() == QProcess::NormalExit ? processus.exitCode() : -1;
    return resultat;
}
}  // namespace sousprocessus_detail

inline bool EnSousProcessus() { return qEnvironmentVariableIsSet(sousprocessus_detail::MarqueEnfant); }

inline ResultatSousProcessus RelancerCeTest(const QProcessEnvironment& ajouts, int delaiMs) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filtre = QStringLiteral("--gtest_filter=%1.%2")
                               .arg(QString::fromUtf8(info->test_suite_name()), QString::fromUtf8(info->name()));
    QProcessEnvironment env = ajouts;
    env.insert(QString::fromLatin1(sousprocessus_detail::MarqueEnfant), QStringLiteral("1"));
    return sousprocessus_detail::Lancer(QCoreApplication::applicationFilePath(), {filtre}, env, delaiMs);
}

inline ResultatSousProcessus Executer(const QString& programme, const QStringList& arguments,
                                      const QProcessEnvironment& ajouts, int delaiMs) {
    return sousprocessus_detail::Lancer(programme, arguments, ajouts, delaiMs);
}

inline ::testing::AssertionResult ReussiEnSousProcessus(const QProcessEnvironment& ajouts) {
    const ResultatSousProcessus r = RelancerCeTest(ajouts);
    if (r.code == 0 && r.sortie.contains(QStringLiteral("[  PASSED  ] 1 test"))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "code " << r.code << "\n" << r.sortie.toStdString();
}
