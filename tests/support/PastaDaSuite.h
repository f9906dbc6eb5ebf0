#pragma once

#include "Banco.h"

#include <QString>
#include <QTemporaryDir>

namespace qorva::test {

// A program folder with a KVOL.INI in local mode, written in Windows-1252 as
// the suite writes it, and the suite databases below it
// (ARQ<ano>/KVOL<ano>.FDB), made the program folder for the test.
class PastaDaSuite {
public:
    struct Opcoes {
        int ano = 2024;
        bool anoAtual = true;
        bool anoAnterior = false;
        int nroScript = 13244;
        QString servidor; // empty: local databases
        // The program folder's name before its random ending (it may carry
        // accents); empty: the default temporary name.
        QString nome;
    };
    explicit PastaDaSuite(const Opcoes &o);
    PastaDaSuite() : PastaDaSuite(Opcoes{}) {}
    ~PastaDaSuite();

    QString pasta() const { return dir_.path() + QLatin1Char('/'); }
    QString caminhoDaBase(int ano) const;
    // Creates ARQ<ano>/KVOL<ano>.FDB with the schema and a minimal municipality.
    void criaBase(int ano, int nroScript = 13244);
    void gravaIni(const QString &linhasExtras = {});

    // A separate connection to run fixture statements.
    void executa(int ano, const QString &sql, const db::Valores &valores = {});

private:
    Opcoes o_;
    QTemporaryDir dir_;
};

} // namespace qorva::test
