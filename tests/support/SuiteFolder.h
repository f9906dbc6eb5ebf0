#pragma once

#include "Banco.h"

#include <QString>
#include <QTemporaryDir>

namespace qorva::test {

// A program folder with a KVOL.INI in local mode, written in Windows-1252 as
// the suite writes it, and the suite databases below it
// (ARQ<year>/KVOL<year>.FDB), made the program folder for the test.
class SuiteFolder {
public:
    struct Options {
        int year = 2024;
        bool currentYear = true;
        bool previousYear = false;
        int nroScript = 13244;
        QString servidor; // empty: local databases
        // The program folder's name before its random ending (it may carry
        // accents); empty: the default temporary name.
        QString nome;
    };
    explicit SuiteFolder(const Options &o);
    SuiteFolder() : SuiteFolder(Options{}) {}
    ~SuiteFolder();

    QString folder() const { return dir_.path() + QLatin1Char('/'); }
    QString databasePath(int year) const;
    // Creates the database of a year with the schema and a minimal municipality.
    void createDatabase(int year, int nroScript = 13244);
    void writeIni(const QString &extraLines = {});

    // A separate connection to run fixture statements.
    void exec(int year, const QString &sql, const db::Valores &params = {});

private:
    Options o_;
    QTemporaryDir dir_;
};

} // namespace qorva::test
