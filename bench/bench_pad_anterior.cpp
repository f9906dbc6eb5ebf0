// The loader of previous-year files against the bare insert of the same rows:
// 100,000 records of a movement file and of a code-table file, each loaded
// into an empty table, and the same rows inserted in one transaction through
// one prepared statement with their values ready. Prints the best of N runs.
//
// Usage: bench_pad_anterior [N] [--servidor HOST/PORTA]
// (--servidor: the database opened through that Firebird server, which must
// reach the temporary folder's file)

#include "CargaArquivo.h"
#include "Banco.h"
#include "InstaladorEsquema.h"
#include "Win1252.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

using namespace qorva;

namespace {

// The loop index up to this count is also each row's code, so no two rows of a case share one.
constexpr int kRegistros = 100000;
const QString kCnpj = QStringLiteral("87612826000190");

// The time comes back only if f returns; an exception from f passes straight through, so a failed
// run never yields a figure.
double segundos(const std::function<void()> &f)
{
    QElapsedTimer t;
    t.start();
    f();
    return static_cast<double>(t.nsecsElapsed()) / 1e9;
}

// Pads on the left with zeros, so codigo(42, 5) gives "00042". A number longer than n is not cut
// and would shift the columns after it.
QString codigo(int i, int n) { return QString::number(i).rightJustified(n, QLatin1Char('0')); }

// Writes a header of 14 + 8 + 16 + 80 = 118 characters, the records, and a trailer with their
// count, which leaves out the header: 100,000 records give FINALIZADOR0000100000.
void grava(const QString &caminho, const QStringList &registros)
{
    QStringList l{kCnpj + QStringLiteral("01012023") + QStringLiteral("3112202331122023") +
                  QStringLiteral("PREFEITURA").leftJustified(80)};
    l += registros;
    l << QStringLiteral("FINALIZADOR") + codigo(static_cast<int>(registros.size()), 10);
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(paraWin1252(l.join(QStringLiteral("\r\n")))) < 0)
        throw std::runtime_error("cannot write " + caminho.toStdString());
}

// registros and linhas run in parallel: index i holds the same row as text and as values. tipo
// serves both as the file's name and as the loader's argument.
struct Caso {
    QString tipo, tabela, insercao;
    QStringList registros;
    std::vector<db::Valores> linhas; // the same rows as values
};

Caso movimento()
{
    Caso c{QStringLiteral("BVMOVANT_2023.TXT"), QStringLiteral("QORVA_BVMOVANT"),
           QStringLiteral("INSERT INTO QORVA_BVMOVANT (CODRECEITA, CODORGAO, MOVDEBPRIBIM, MOVCREPRIBIM, "
                          "MOVDEBSEGBIM, MOVCRESEGBIM, MOVDEBTERBIM, MOVCRETERBIM, MOVDEBQUABIM, MOVCREQUABIM, "
                          "MOVDEBQUIBIM, MOVCREQUIBIM, MOVDEBSEXBIM, MOVCRESEXBIM, TIPO, CODENTGRP) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
           {},
           {}};
    // Each record has 20 + 4 + 12 x 13 = 180 characters. The values add TIPO and CODENTGRP, which
    // the text lacks, to fill the 16 placeholders in column order.
    for (int i = 0; i < kRegistros; ++i) {
        QString s = codigo(i, 20) + QStringLiteral("0101");
        db::Valores p{codigo(i, 20), QStringLiteral("0101")};
        for (int k = 0; k < 12; ++k) {
            // Row 2 gets 26 to 37 cents, row 3 starts at 39. The largest amount is 99999 x 13 + 11
            // = 1299998, so the modulo changes nothing at this size; it keeps the cast to int in
            // range if kRegistros grows.
            const qint64 cents = static_cast<qint64>(i) * 13 + k;
            s += codigo(static_cast<int>(cents % 1000000000), 13);
            p.emplace_back(Decimal::deCentavos(cents % 1000000000));
        }
        p.emplace_back(QStringLiteral("E"));
        p.emplace_back(qint64(1));
        c.registros << s;
        c.linhas.push_back(std::move(p));
    }
    return c;
}

Caso rubricas()
{
    Caso c{QStringLiteral("RUBRICA.TXT"), QStringLiteral("QORVA_RUBRICA"),
           QStringLiteral("INSERT INTO QORVA_RUBRICA (RUBRANO, RUBRCOD, RUBRNOME, RUBRTPNIVEL, RUBRNUMNIVEL, RUBRTIPO, "
                          "RUBRCODENTGRP) VALUES (?, ?, ?, ?, ?, ?, ?)"),
           {},
           {}};
    for (int i = 0; i < kRegistros; ++i) {
        const QString nome = QStringLiteral("ELEMENTO DE DESPESA %1").arg(i);
        // The columns are 4 + 15 + 110 + 3 characters wide. The closing A06 becomes two values
        // below, "A" and "06", and the name goes there without its padding.
        c.registros << QStringLiteral("2023") + codigo(i, 15) + nome.leftJustified(110) + QStringLiteral("A06");
        c.linhas.push_back({qint64(2023), codigo(i, 15), nome, QStringLiteral("A"), QStringLiteral("06"),
                            QStringLiteral("E"), qint64(1)});
    }
    return c;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int repeticoes = 3;
    QString servidor;
    for (int i = 1; i < argc; ++i) {
        // Anything else is taken as the repetition count, the last one winning; text that is not a
        // number counts as 0 and is raised to 1.
        if (std::strcmp(argv[i], "--servidor") == 0 && i + 1 < argc)
            servidor = QString::fromLocal8Bit(argv[++i]);
        else
            repeticoes = std::max(1, std::atoi(argv[i]));
    }
    try {
        // Declared before db, so it is destroyed after it and the folder outlives the connection
        // to the file inside.
        QTemporaryDir dir;
        const QString base = dir.filePath(QStringLiteral("KVOL2024.FDB"));
        schema::instalaEsquemaSuite(base);
        db::Conexao db;
        // The schema is installed through the plain path; only this connection takes the server
        // prefix, as in HOST/PORTA:path.
        db.abre(servidor.isEmpty() ? base : servidor + QLatin1Char(':') + base);
        std::printf("%s\n", servidor.isEmpty() ? "Base embutida" : qPrintable(QStringLiteral("Servidor ") + servidor));

        // The exercise is 2024 because the files carry 2023 dates, and the CNPJ is the one grava
        // puts in the header.
        pad::ContextoCarga ctx;
        ctx.CaminhoTXTAnt = dir.path();
        ctx.escopo = {exportacao::TipoEscopo::Entidade, 1};
        ctx.CNPJ = kCnpj;
        ctx.exercicio = 2024;

        // Both cases are built in full before the first is measured, so generating rows stays
        // outside the timings.
        for (const Caso &c : {movimento(), rubricas()}) {
            grava(dir.filePath(c.tipo), c.registros);
            auto esvazia = [&] { db.executa(QStringLiteral("DELETE FROM ") + c.tabela); };
            double melhorCarga = 1e9, melhorInsercao = 1e9;
            for (int r = 0; r < repeticoes; ++r) {
                // Emptying happens before each timed part and outside it, so both sides start from
                // no rows.
                esvazia();
                melhorCarga = std::min(melhorCarga, segundos([&] {
                                           const pad::ResultadoAnt res = pad::CARGA_ARQUIVO(db, ctx, c.tipo);
                                           if (!res.ok)
                                               throw std::runtime_error(res.mensagem.toStdString());
                                       }));
                esvazia();
                // Opening the transaction, preparing the statement and committing all count in
                // this time; building the values does not.
                melhorInsercao = std::min(melhorInsercao, segundos([&] {
                                              db::Transacao tx(db);
                                              db::Comando insere(db, c.insercao);
                                              for (const db::Valores &p : c.linhas)
                                                  insere.executa(p);
                                              tx.confirma();
                                          }));
            }
            // The two best times may come from different repetitions. A load of 2.0 s against an
            // insert of 0.8 s prints 2.50.
            std::printf("%-18s %d registros: carga %.3f s, inserção preparada %.3f s, razão %.2f\n",
                        qPrintable(c.tipo), kRegistros, melhorCarga, melhorInsercao, melhorCarga / melhorInsercao);
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
